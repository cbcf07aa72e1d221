// Sending and posting window messages to windows of any of the user's
// processes (see WindowMessageEndpoint for the receiving side).
//
// A send connects to the window's socket, checks that the listener runs as
// this user, writes the message and waits for the handler's result. While
// it waits, the calling thread keeps handling messages *sent* to its own
// endpoints (those whose main context it runs), as a window procedure would:
// a send from the interface thread to a process that sends back to us does
// not deadlock. Posted messages and other sources are not run meanwhile.
//
// A window without a listening socket fails at once (NoWindow). A send to
// a window of this very thread works only while this thread runs the
// endpoint's context (inside a handler or a callback of that loop).
//
// Thread-safe: any thread may send or post.
#pragma once

#include "platform/window_message.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

namespace zv::msg {

enum class SendStatus {
  Ok,           // the handler ran; value is its result
  TimedOut,     // no answer within the time-out (a hung receiver)
  NoWindow,     // no such window: no socket, or nobody listens any more
  PeerRefused,  // the socket belongs to another user's process
  Failed,       // the connection broke before the answer came
};

struct SendResult {
  SendStatus status = SendStatus::Failed;
  int64_t value = 0;
  bool ok() const { return status == SendStatus::Ok; }
};

// Sends and waits for the result; without a time-out it waits as long as
// the receiver lives.
SendResult SendWindowMessage(uint64_t window_id, const WindowMessage& message,
                             std::optional<std::chrono::milliseconds> timeout = std::nullopt);

// Queues the message for the window and returns at once. Messages posted by
// one process to one window arrive in order. False when the window does not
// exist or its queue is full (a receiver that stopped reading).
bool PostWindowMessage(uint64_t window_id, const WindowMessage& message);

// Sends on a worker thread and calls `on_result` on the main context that
// was the calling thread's thread-default context at the call.
void SendWindowMessageAsync(uint64_t window_id, WindowMessage message,
                            std::optional<std::chrono::milliseconds> timeout,
                            std::function<void(SendResult)> on_result);

}  // namespace zv::msg
