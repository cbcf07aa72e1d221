/*
 * Drives the real zorvage program on the test's X server. StartBrowserProgram runs it as a
 * ChildProcess, and the frame is found by window class and then awaited until its title matches. A
 * new tab is requested with a copy-data window message. Page-host helpers are found by joining
 * /proc data (process name and DISPLAY in the environment) with the X window tree's parent links.
 * The fixture methods pass in its own display and frame_, so StartBrowserAt must run before
 * TitleBecomes or CloseQuestion.
 */
#include "tests/support/browser_program.h"

#include <sstream>

#include "core/app/alarm_clock_signal.h"
#include "core/tabs/page_host_module.h"
#include "core/tabstrip/suite_message.h"
#include "platform/window_messages.h"
#include "tests/support/wait.h"
#include "tests/support/x11_inspector.h"

namespace zv::test {

namespace {

// The environ file holds NUL-separated NAME=value entries: "DISPLAY=:5" gives ":5". A missing
// variable or a vanished process gives an empty string.
std::string DisplayOf(pid_t pid) {
  std::istringstream environ(ProcessFile(pid, "environ"));
  for (std::string entry; std::getline(environ, entry, '\0');)
    if (entry.rfind("DISPLAY=", 0) == 0) return entry.substr(8);
  return {};
}

}  // namespace

std::unique_ptr<ChildProcess> StartBrowserProgram(const std::string& address) {
  // The child inherits this process's environment, including DISPLAY and any isolated-home
  // variables already set.
  return std::make_unique<ChildProcess>(std::vector<std::string>{BuiltFile("zorvage").string(), address});
}

std::optional<Window> WaitForFrameWindow(Display* display, std::chrono::milliseconds timeout) {
  if (!WaitUntil([&] { return !VisibleWindowsOfClass(display, app::kMainWindowClass).empty(); }, timeout))
    return std::nullopt;
  // After the wait, the first visible window of the class is taken as the frame.
  return VisibleWindowsOfClass(display, app::kMainWindowClass).front();
}

bool WaitForWindowTitle(Display* display, Window window, const std::string& title,
                        std::chrono::milliseconds timeout) {
  return WaitUntil([&] { return WindowTitle(display, window) == title; }, timeout);
}

bool OpenTabWithSuiteMessage(Window frame, const std::string& address) {
  using namespace std::chrono_literals;
  // Sends kCdNewWindow with the address encoded by EncodeSuiteText and waits up to five seconds;
  // true only when the send reports ok.
  return msg::SendWindowMessage(frame, msg::WindowMessage::CopyData(kCdNewWindow, 0, EncodeSuiteText(address)),
                                5s)
      .ok();
}

std::vector<pid_t> HelpersOnDisplay(const std::string& name, const std::string& display_name) {
  std::vector<pid_t> found;
  for (const ProcessInfo& process : FindProcesses("zorvage")) {
    std::string comm = ProcessFile(process.pid, "comm");
    // The comm file ends in a newline, which would otherwise keep the name from matching.
    if (!comm.empty() && comm.back() == '\n') comm.pop_back();
    // Both tests are needed: FindProcesses matches by argv[0], while helpers are told apart by
    // comm, and browsers of other tests may run on other displays under the same user.
    if (comm == name && DisplayOf(process.pid) == display_name) found.push_back(process.pid);
  }
  return found;
}

std::map<pid_t, Window> PageHostsOnDisplay(Display* display, const std::string& display_name) {
  std::map<pid_t, Window> hosts;
  // Every host starts at 0, so a host without an embedded page window still appears.
  for (pid_t pid : HelpersOnDisplay(tabs::kPageHostProcessName, display_name)) hosts[pid] = 0;
  // A page window is a window of its host embedded in the tab window.
  for (const auto& [window, parent] : WindowsWithParents(display)) {
    std::optional<pid_t> owner = WindowPid(display, window);
    // A host-owned window whose parent is not the root is treated as embedded, and its parent is
    // recorded as the tab window; if a host owns several, the last one listed wins.
    if (owner && hosts.count(*owner) && parent != DefaultRootWindow(display)) hosts[*owner] = parent;
  }
  return hosts;
}

std::optional<pid_t> ShownPageHost(Display* display, const std::string& display_name) {
  std::optional<pid_t> shown;
  for (const auto& [pid, tab_window] : PageHostsOnDisplay(display, display_name)) {
    XWindowAttributes attributes;
    if (tab_window && XGetWindowAttributes(display, tab_window, &attributes) &&
        attributes.map_state == IsViewable) {
      // A second viewable tab window returns nullopt at once, so the result is set only when
      // exactly one is viewable.
      if (shown) return std::nullopt;
      shown = pid;
    }
  }
  return shown;
}

void BrowserProgramTest::StartBrowserAt(const std::string& address, const std::string& title) {
  browser_ = StartBrowserProgram(address);
  const std::optional<Window> frame = WaitForFrameWindow(x_.display(), std::chrono::seconds(30));
  // ASSERT in a void function returns early on failure, and the browser's captured output goes
  // into the message.
  ASSERT_TRUE(frame) << browser_->Output();
  // frame_ must be set before TitleBecomes, which reads it.
  frame_ = *frame;
  ASSERT_TRUE(TitleBecomes(title)) << WindowTitle(x_.display(), frame_) << "\n" << browser_->Output();
}

bool BrowserProgramTest::TitleBecomes(const std::string& title) {
  return WaitForWindowTitle(x_.display(), frame_, title);
}

std::map<pid_t, Window> BrowserProgramTest::PageHosts() { return PageHostsOnDisplay(x_.display(), x_.display_name()); }

std::optional<pid_t> BrowserProgramTest::ShownPageHost() { return test::ShownPageHost(x_.display(), x_.display_name()); }

std::optional<Window> BrowserProgramTest::CloseQuestion() {
  // Both class spellings are searched; the frame is excluded and the title must match exactly.
  for (const char* wm_class : {"Zorvage", "zorvage"})
    for (Window window : VisibleWindowsOfClass(x_.display(), wm_class))
      if (window != frame_ && WindowTitle(x_.display(), window) == "Qv浏览器") return window;
  return std::nullopt;
}

}  // namespace zv::test
