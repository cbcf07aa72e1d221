#include "tests/support/browser_program.h"

#include <regex>
#include <sstream>

#include "core/tabstrip/suite_message.h"
#include "platform/window_messages.h"
#include "tests/support/wait.h"
#include "tests/support/x11_inspector.h"

namespace zv::test {

namespace {

std::string DisplayOf(pid_t pid) {
  std::istringstream environ(ProcessFile(pid, "environ"));
  for (std::string entry; std::getline(environ, entry, '\0');)
    if (entry.rfind("DISPLAY=", 0) == 0) return entry.substr(8);
  return {};
}

}  // namespace

std::unique_ptr<ChildProcess> StartBrowserProgram(const std::string& address) {
  return std::make_unique<ChildProcess>(std::vector<std::string>{BuiltFile("zorvage").string(), address});
}

std::optional<Window> WaitForFrameWindow(Display* display, std::chrono::milliseconds timeout) {
  if (!WaitUntil([&] { return !VisibleWindowsOfClass(display, kFrameWindowClass).empty(); }, timeout))
    return std::nullopt;
  return VisibleWindowsOfClass(display, kFrameWindowClass).front();
}

bool WaitForWindowTitle(Display* display, Window window, const std::string& title,
                        std::chrono::milliseconds timeout) {
  return WaitUntil([&] { return WindowTitle(display, window) == title; }, timeout);
}

bool OpenTabWithSuiteMessage(Window frame, const std::string& address) {
  using namespace std::chrono_literals;
  return msg::SendWindowMessage(frame, msg::WindowMessage::CopyData(kCdNewWindow, 0, EncodeSuiteText(address)),
                                5s)
      .ok();
}

std::map<pid_t, Window> PageHostsOnDisplay(const std::string& display_name) {
  static const std::regex kWindowNumber("[0-9]+");
  std::map<pid_t, Window> hosts;
  for (const ProcessInfo& process : FindProcesses("zorvage"))
    if (process.argv.size() == 2 && std::regex_match(process.argv[1], kWindowNumber) &&
        DisplayOf(process.pid) == display_name)
      hosts[process.pid] = static_cast<Window>(std::stoul(process.argv[1]));
  return hosts;
}

std::optional<pid_t> ShownPageHost(Display* display, const std::string& display_name) {
  std::optional<pid_t> shown;
  for (const auto& [pid, tab_window] : PageHostsOnDisplay(display_name)) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, tab_window, &attributes) && attributes.map_state == IsViewable) {
      if (shown) return std::nullopt;
      shown = pid;
    }
  }
  return shown;
}

}  // namespace zv::test
