// The real zorvage program under a test's X server: starting it, finding its
// frame window, waiting for its title, asking it for a tab the way another
// suite window does, and finding its page-host processes; and a fixture that
// brings all of that together for one browser.
#pragma once

// Before Xlib, whose macros break it.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <sys/types.h>

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/isolated_home.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/xvfb_session.h"

namespace zv::test {

// Starts `zorvage <address>` on the display of the calling test.
std::unique_ptr<ChildProcess> StartBrowserProgram(const std::string& address);

// The browser's frame once it is on screen; nullopt when none showed in time.
std::optional<Window> WaitForFrameWindow(Display* display,
                                         std::chrono::milliseconds timeout = std::chrono::seconds(20));

// Whether the window's title became `title` in time.
bool WaitForWindowTitle(Display* display, Window window, const std::string& title,
                        std::chrono::milliseconds timeout = std::chrono::seconds(30));

// Asks the frame for a new tab with `address` (suite message 2031).
bool OpenTabWithSuiteMessage(Window frame, const std::string& address);

// Processes of this user named `name` (in /proc/<pid>/comm: e.g.
// tabs::kPageHostProcessName, app::kPageHostForkerName) on the X display
// `display_name`.
std::vector<pid_t> HelpersOnDisplay(const std::string& name, const std::string& display_name);

// Page hosts on the X display `display_name`, by process id, with the tab
// windows their pages are embedded in (0 for a host that has no page
// window yet).
std::map<pid_t, Window> PageHostsOnDisplay(Display* display, const std::string& display_name);

// The page host whose tab window is viewable (the active tab's); nullopt
// when there is none or more than one.
std::optional<pid_t> ShownPageHost(Display* display, const std::string& display_name);

// A test of the real browser: an isolated home, a private X server with
// openbox, a loopback web server for its pages, and the browser itself.
class BrowserProgramTest : public ::testing::Test {
protected:
  explicit BrowserProgramTest(int screen_width = 1280, int screen_height = 800)
      : x_(screen_width, screen_height) {}

  // Starts the browser at `address`, then waits for its frame and for the
  // frame's title to become `title`.
  void StartBrowserAt(const std::string& address, const std::string& title);
  bool TitleBecomes(const std::string& title);
  std::map<pid_t, Window> PageHosts();
  // The page host whose tab window is on screen: the active tab's (the
  // browser also keeps a hidden spare page host for its next tab).
  std::optional<pid_t> ShownPageHost();
  // The close question: a window other than the frame titled with the
  // product caption.
  std::optional<Window> CloseQuestion();

  IsolatedHome home_;
  XvfbSession x_;
  LoopbackHttpServer server_;
  std::unique_ptr<ChildProcess> browser_;
  Window frame_ = 0;
};

}  // namespace zv::test
