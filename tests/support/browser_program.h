// The real zorvage program under a test's X server: starting it, finding its
// frame window, waiting for its title, asking it for a tab the way another
// suite window does, and finding its page-host processes.
#pragma once

#include <X11/Xlib.h>
#include <sys/types.h>

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/child_process.h"

namespace zv::test {

// Window class of the browser's frame.
inline constexpr const char* kFrameWindowClass = "Plexoge_brevaltuno";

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

// Process names of the browser's helpers.
inline constexpr const char* kPageHostProcessName = "zorvage-page";
inline constexpr const char* kForkerProcessName = "zorvage-forker";

// Processes of this user named `name` (in /proc/<pid>/comm) on the X display
// `display_name`.
std::vector<pid_t> HelpersOnDisplay(const std::string& name, const std::string& display_name);

// Page hosts on the X display `display_name`, by process id, with the tab
// windows their pages are embedded in (0 for a host that has no page
// window yet).
std::map<pid_t, Window> PageHostsOnDisplay(Display* display, const std::string& display_name);

// The page host whose tab window is viewable (the active tab's); nullopt
// when there is none or more than one.
std::optional<pid_t> ShownPageHost(Display* display, const std::string& display_name);

}  // namespace zv::test
