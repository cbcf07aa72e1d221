// A page host in the test process for extension tests: an X server with a
// window manager, an isolated home, a WebKit web context joined to an
// ExtensionHost, and one web view in a window. Helpers run the main loop
// until a condition holds, so tests never sleep blindly.
#pragma once

#include <webkit2/webkit2.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/webext/extension_host.h"
#include "tests/support/isolated_home.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/xvfb_session.h"

namespace zv::test {

class PageViewFixture {
 public:
  explicit PageViewFixture(webext::ExtensionHost::Callbacks callbacks);
  ~PageViewFixture();

  WebKitWebView* view() const { return view_; }
  WebKitWebContext* context() const { return context_; }
  webext::ExtensionHost& host() const { return *host_; }
  LoopbackHttpServer& server() { return server_; }
  std::uint64_t page_id() const { return webkit_web_view_get_page_id(view_); }

  // Loads `url` and waits for the load to finish.
  bool Load(const std::string& url);
  // Runs `script` in the page's main frame (page world) and returns its
  // result as text, or nothing on a script error or time-out.
  std::optional<std::string> Evaluate(const std::string& script);
  // Runs the main loop until `done` or the time-out; returns `done()`.
  static bool Spin(const std::function<bool()>& done,
                   std::chrono::milliseconds timeout = std::chrono::seconds(20));

 private:
  IsolatedHome home_;
  XvfbSession x_;
  LoopbackHttpServer server_;
  WebKitWebContext* context_ = nullptr;
  std::unique_ptr<webext::ExtensionHost> host_;
  GtkWidget* window_ = nullptr;
  WebKitWebView* view_ = nullptr;
};

}  // namespace zv::test
