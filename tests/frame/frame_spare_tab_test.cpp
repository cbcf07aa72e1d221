// The browser keeps one page host ready for its next tab. The real program
// under Xvfb with openbox: a new tab shows its page from a page host that
// was already running before the tab was asked for, a new spare follows,
// the spare never counts as a tab, and closing the frame ends every page
// host.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <regex>
#include <set>
#include <sstream>

#include "core/tabstrip/suite_message.h"
#include "platform/window_messages.h"
#include "tests/support/child_process.h"
#include "tests/support/isolated_home.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/wait.h"
#include "tests/support/x11_inspector.h"
#include "tests/support/xvfb_session.h"

namespace zv {
namespace {

using namespace std::chrono_literals;

std::string Page(const std::string& title) {
  return "<html><head><meta charset='utf-8'><title>" + title + "</title></head><body><h1>" + title +
         "</h1></body></html>";
}

class FrameSpareTabTest : public ::testing::Test {
 protected:
  FrameSpareTabTest() : x_(1280, 800) {
    server_.ServeHtml("/first", Page("First page"));
    server_.ServeHtml("/second", Page("Second page"));
  }

  void StartBrowser() {
    browser_ = std::make_unique<test::ChildProcess>(
        std::vector<std::string>{test::BuiltFile("zorvage").string(), server_.Url("/first")});
    ASSERT_TRUE(test::WaitUntil([&] {
      return !test::VisibleWindowsOfClass(x_.display(), "Plexoge_brevaltuno").empty();
    })) << browser_->Output();
    frame_ = test::VisibleWindowsOfClass(x_.display(), "Plexoge_brevaltuno").front();
    ASSERT_TRUE(TitleBecomes("First page"));
  }

  bool TitleBecomes(const std::string& title) {
    return test::WaitUntil([&] { return test::WindowTitle(x_.display(), frame_) == title; }, 30s);
  }

  static std::string DisplayOf(pid_t pid) {
    std::istringstream environ(test::ProcessFile(pid, "environ"));
    std::string entry;
    while (std::getline(environ, entry, '\0'))
      if (entry.rfind("DISPLAY=", 0) == 0) return entry.substr(8);
    return {};
  }

  // Page hosts ("zorvage <tab window id>") on this test's display, by pid.
  std::map<pid_t, Window> PageHosts() {
    std::map<pid_t, Window> hosts;
    for (const test::ProcessInfo& p : test::FindProcesses("zorvage"))
      if (p.argv.size() == 2 && std::regex_match(p.argv[1], std::regex("[0-9]+")) &&
          DisplayOf(p.pid) == x_.display_name())
        hosts[p.pid] = static_cast<Window>(std::stoul(p.argv[1]));
    return hosts;
  }

  bool WaitForPageHosts(std::size_t count) {
    return test::WaitUntil([&] { return PageHosts().size() == count; }, 30s);
  }

  // The page host whose tab window is on screen (the active tab's).
  std::optional<pid_t> ShownPageHost() {
    std::optional<pid_t> shown;
    for (const auto& [pid, tab_window] : PageHosts()) {
      XWindowAttributes attributes;
      if (XGetWindowAttributes(x_.display(), tab_window, &attributes) && attributes.map_state == IsViewable) {
        if (shown) return std::nullopt;
        shown = pid;
      }
    }
    return shown;
  }

  void OpenWithSuiteMessage(const std::string& address) {
    const auto result = msg::SendWindowMessage(
        frame_, msg::WindowMessage::CopyData(kCdNewWindow, 0, EncodeSuiteText(address)), 5s);
    ASSERT_TRUE(result.ok());
  }

  test::IsolatedHome home_;
  test::XvfbSession x_;
  test::LoopbackHttpServer server_;
  std::unique_ptr<test::ChildProcess> browser_;
  Window frame_ = 0;
};

TEST_F(FrameSpareTabTest, NewTabShowsItsPageFromTheSparePageHost) {
  StartBrowser();
  // The first tab's host and the spare.
  ASSERT_TRUE(WaitForPageHosts(2)) << browser_->Output();
  std::map<pid_t, Window> before = PageHosts();
  std::optional<pid_t> first_host = ShownPageHost();
  ASSERT_TRUE(first_host);

  OpenWithSuiteMessage(server_.Url("/second"));
  ASSERT_TRUE(TitleBecomes("Second page"));
  std::optional<pid_t> second_host;
  ASSERT_TRUE(test::WaitUntil([&] { return (second_host = ShownPageHost()).has_value(); }));
  EXPECT_NE(*second_host, *first_host);
  EXPECT_TRUE(before.contains(*second_host)) << "the page came from a page host started for it";
  EXPECT_EQ(server_.RequestsFor("/second").size(), 1u);

  // Two tabs and the next spare.
  EXPECT_TRUE(WaitForPageHosts(3));

  // Two tabs ask before closing; the frame takes all its page hosts along.
  test::RequestClose(x_.display(), frame_);
  ASSERT_TRUE(test::WaitUntil([&] {
    for (const char* wm_class : {"Zorvage", "zorvage"})
      for (Window window : test::VisibleWindowsOfClass(x_.display(), wm_class))
        if (window != frame_ && test::WindowTitle(x_.display(), window) == "Qv浏览器") return true;
    return false;
  }));
  test::PressKey(x_.display(), "Return");
  EXPECT_EQ(browser_->WaitExit(30s), 0) << browser_->Output();
  EXPECT_TRUE(WaitForPageHosts(0));
}

TEST_F(FrameSpareTabTest, SpareIsNoTabAndEndsWithTheFrame) {
  StartBrowser();
  ASSERT_TRUE(WaitForPageHosts(2)) << browser_->Output();
  // One tab: the frame closes without asking, so the spare did not count.
  test::RequestClose(x_.display(), frame_);
  EXPECT_EQ(browser_->WaitExit(30s), 0) << browser_->Output();
  EXPECT_TRUE(WaitForPageHosts(0));
}

}  // namespace
}  // namespace zv
