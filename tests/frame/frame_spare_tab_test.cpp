// The browser keeps one page host ready for its next tab. The real program
// under Xvfb with openbox: a new tab shows its page from a page host that
// was already running before the tab was asked for, a new spare follows,
// the spare never counts as a tab, and closing the frame ends every page
// host.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <set>

#include "tests/support/browser_program.h"
#include "tests/support/child_process.h"
#include "tests/support/isolated_home.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/wait.h"
#include "tests/support/x11_inspector.h"
#include "tests/support/xvfb_session.h"

namespace zv {
namespace {

using namespace std::chrono_literals;

class FrameSpareTabTest : public test::BrowserProgramTest {
 protected:
  FrameSpareTabTest() {
    server_.ServeHtml("/first", test::TitledPage("First page"));
    server_.ServeHtml("/second", test::TitledPage("Second page"));
  }

  void StartBrowser() { StartBrowserAt(server_.Url("/first"), "First page"); }

  bool WaitForPageHosts(std::size_t count) {
    return test::WaitUntil([&] { return PageHosts().size() == count; }, 30s);
  }

  void OpenWithSuiteMessage(const std::string& address) {
    ASSERT_TRUE(test::OpenTabWithSuiteMessage(frame_, address));
  }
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
  ASSERT_TRUE(test::WaitUntil([&] { return CloseQuestion().has_value(); }));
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
