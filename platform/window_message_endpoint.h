// Receives the suite's window messages for one window.
//
// The endpoint listens on a Unix stream socket named after the window id in
// the user's runtime folder for this X display (window ids repeat across
// displays) and calls the handler on the given GLib main
// context (the interface thread). Only peers of the same user are accepted.
// For a sent message the handler's result goes back to the sender; posted
// messages are handled in the order each sender posted them.
//
// While a thread that runs an endpoint's context waits in
// SendWindowMessage, that endpoint keeps handling incoming *sent* messages
// (posted ones wait until the loop runs again). So two interface threads
// that send to each other at the same time do not deadlock.
//
// Create, use and destroy on the thread that runs the context. Destroying
// the endpoint closes all connections and removes the socket; a handler may
// destroy its own endpoint.
#pragma once

#include "platform/window_message.h"

#include <glib.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace zv::msg {

class EndpointState;

// Path of the socket of window `window_id` on this process's display
// ("" without a runtime folder).
std::string WindowSocketPath(uint64_t window_id);

class WindowMessageEndpoint {
 public:
  using Handler = std::function<int64_t(const WindowMessage&)>;

  // Starts listening; nullptr when the socket cannot be made or another live
  // process already listens for this window. `context` nullptr means the
  // global default context.
  static std::unique_ptr<WindowMessageEndpoint> Listen(uint64_t window_id, Handler handler,
                                                       GMainContext* context = nullptr);
  ~WindowMessageEndpoint();
  WindowMessageEndpoint(const WindowMessageEndpoint&) = delete;
  WindowMessageEndpoint& operator=(const WindowMessageEndpoint&) = delete;

  uint64_t window_id() const { return window_id_; }

 private:
  WindowMessageEndpoint(uint64_t window_id, std::shared_ptr<EndpointState> state)
      : window_id_(window_id), state_(std::move(state)) {}

  uint64_t window_id_;
  std::shared_ptr<EndpointState> state_;
};

}  // namespace zv::msg
