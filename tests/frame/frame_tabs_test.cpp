// The browser with real pages under Xvfb with openbox: another suite
// window opens a tab with message 2031, closing two tabs asks first (unless
// "OnClose" says not to), and a screenshot of the frame with two tabs.
#include <gtest/gtest.h>

#include "core/tabstrip/suite_message.h"
#include "platform/registry.h"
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

std::string Page(const std::string& title, const std::string& colour) {
  return "<html><head><meta charset='utf-8'><title>" + title +
         "</title></head><body style='margin:0;background:" + colour +
         "'><h1>" + title + "</h1></body></html>";
}

class FrameTabsTest : public ::testing::Test {
 protected:
  FrameTabsTest() : x_(1280, 800) {
    // Windows come and go while the test looks at them (page hosts, the
    // dialog); a window gone between listing and reading is no failure.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    server_.ServeHtml("/first", Page("First page", "#fff8e0"));
    server_.ServeHtml("/second", Page("Second page", "#e0f0ff"));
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

  // Another suite window asks the frame to open an address in a new tab.
  void OpenWithSuiteMessage(const std::string& address) {
    const auto result = msg::SendWindowMessage(
        frame_, msg::WindowMessage::CopyData(kCdNewWindow, 0, EncodeSuiteText(address)), 5s);
    ASSERT_TRUE(result.ok());
  }

  // The close question: the only window titled with the product caption.
  std::optional<Window> CloseQuestion() {
    for (Window window : test::VisibleWindowsOfClass(x_.display(), "Zorvage"))
      if (window != frame_ && test::WindowTitle(x_.display(), window) == "Qv浏览器") return window;
    for (Window window : test::VisibleWindowsOfClass(x_.display(), "zorvage"))
      if (window != frame_ && test::WindowTitle(x_.display(), window) == "Qv浏览器") return window;
    return std::nullopt;
  }

  test::IsolatedHome home_;
  test::XvfbSession x_;
  test::LoopbackHttpServer server_;
  std::unique_ptr<test::ChildProcess> browser_;
  Window frame_ = 0;
};

TEST_F(FrameTabsTest, SuiteMessageOpensATabAndClosingTwoTabsAsks) {
  StartBrowser();
  OpenWithSuiteMessage(server_.Url("/second"));
  EXPECT_TRUE(TitleBecomes("Second page"));
  EXPECT_FALSE(server_.RequestsFor("/second").empty());
  // An address outside the web schemes is refused.
  OpenWithSuiteMessage("file:///etc/passwd");

  // Two tabs: closing asks; "取消" (Escape) keeps the frame.
  test::RequestClose(x_.display(), frame_);
  ASSERT_TRUE(test::WaitUntil([&] { return CloseQuestion().has_value(); }));
  test::PressKey(x_.display(), "Escape");
  ASSERT_TRUE(test::WaitUntil([&] { return !CloseQuestion().has_value(); }));
  EXPECT_TRUE(browser_->Running());
  EXPECT_EQ(test::WindowTitle(x_.display(), frame_), "Second page");

  // "确定" (the default button) closes it.
  test::RequestClose(x_.display(), frame_);
  ASSERT_TRUE(test::WaitUntil([&] { return CloseQuestion().has_value(); }));
  test::PressKey(x_.display(), "Return");
  EXPECT_EQ(browser_->WaitExit(30s), 0) << browser_->Output();
}

TEST_F(FrameTabsTest, OnCloseSkipsTheQuestion) {
  auto key = reg::RegistryKey::Create(reg::Root::CurrentUser, "Software\\Zorvage");
  ASSERT_TRUE(key && key->WriteDword("OnClose", 1));
  StartBrowser();
  OpenWithSuiteMessage(server_.Url("/second"));
  ASSERT_TRUE(TitleBecomes("Second page"));
  test::RequestClose(x_.display(), frame_);
  EXPECT_EQ(browser_->WaitExit(30s), 0) << browser_->Output();
}

TEST_F(FrameTabsTest, ScreenshotOfTwoTabsWithALocalPage) {
  StartBrowser();
  OpenWithSuiteMessage(server_.Url("/second"));
  ASSERT_TRUE(TitleBecomes("Second page"));
  // The page fills the client area below the top panel with its colour.
  ASSERT_TRUE(test::WaitUntil([&] {
    const test::ScreenImage shot = test::CaptureScreen(x_.display());
    return shot.ShareDifferentFrom({0, 300, 1280, 400}, 0xe0f0ff, 4) < 0.05;
  }, 30s));
  const test::ScreenImage shot = test::CaptureScreen(x_.display());
  const auto path = test::BuiltFile("frame_two_tabs.png");
  EXPECT_TRUE(shot.SavePng(path)) << path;
  // The top panel above the page is not page colour.
  EXPECT_GT(shot.ShareDifferentFrom({0, 0, 1280, 90}, 0xe0f0ff, 4), 0.5);
  test::RequestClose(x_.display(), frame_);
  if (test::WaitUntil([&] { return CloseQuestion().has_value(); }, 10s))
    test::PressKey(x_.display(), "Return");
  EXPECT_EQ(browser_->WaitExit(30s), 0);
}

}  // namespace
}  // namespace zv
