// The browser with real pages under Xvfb with openbox: another suite
// window opens a tab with message 2031, closing two tabs asks first (unless
// "OnClose" says not to), a screenshot of the frame with two tabs, a
// dragged tab button and the order tabs close in, and a click into a page
// bringing the frame to the front.
#include <gtest/gtest.h>

#include "platform/registry.h"
#include "tests/support/browser_program.h"
#include "tests/support/child_process.h"
#include "tests/support/isolated_home.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/wait.h"
#include "tests/support/x11_inspector.h"
#include "tests/support/xvfb_session.h"

// After the others: Xlib's macros clash with gtest's names.
#include <X11/Xutil.h>

namespace zv {
namespace {

using namespace std::chrono_literals;

std::string Page(const std::string& title, const std::string& colour, const std::string& script = "") {
  return "<html><head><meta charset='utf-8'><title>" + title +
         "</title></head><body style='margin:0;background:" + colour +
         "'><h1>" + title + "</h1><script>" + script + "</script></body></html>";
}

// The middle of the caption strip that holds the tab buttons.
constexpr int kCaptionMiddle = 17;

class FrameTabsTest : public test::BrowserProgramTest {
 protected:
  FrameTabsTest() {
    server_.ServeHtml("/first", Page("First page", "#fff8e0"));
    server_.ServeHtml("/second", Page("Second page", "#e0f0ff"));
  }

  void StartBrowser(const std::string& path = "/first", const std::string& title = "First page") {
    StartBrowserAt(server_.Url(path), title);
  }

  // Another suite window asks the frame to open an address in a new tab.
  void OpenWithSuiteMessage(const std::string& address) {
    ASSERT_TRUE(test::OpenTabWithSuiteMessage(frame_, address));
  }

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

TEST_F(FrameTabsTest, DraggedTabButtonDecidesWhichNeighbourTakesOverOnClose) {
  // Pages that close themselves when clicked.
  for (const char* name : {"a", "b", "c"})
    server_.ServeHtml(std::string("/") + name,
                      Page(std::string("Tab ") + name, "#ffffff",
                           "document.addEventListener('mousedown', function(){ window.close(); });"));
  StartBrowser("/a", "Tab a");
  OpenWithSuiteMessage(server_.Url("/b"));
  ASSERT_TRUE(TitleBecomes("Tab b"));
  OpenWithSuiteMessage(server_.Url("/c"));
  ASSERT_TRUE(TitleBecomes("Tab c"));

  // Where the buttons are: the caption row changes only where the selected
  // look moves from the third button to the first.
  const test::Rect frame = test::WindowRect(x_.display(), frame_);
  const test::Rect row{frame.x, frame.y + kCaptionMiddle, frame.width, 1};
  const test::ScreenImage third_selected = test::CaptureScreen(x_.display(), row);
  test::PressKey(x_.display(), "Tab", {"Control_L"});  // wraps to the first tab
  ASSERT_TRUE(TitleBecomes("Tab a"));
  int left = -1, right = -1;
  ASSERT_TRUE(test::WaitUntil([&] {
    const test::ScreenImage first_selected = test::CaptureScreen(x_.display(), row);
    left = right = -1;
    for (int x = 0; x < row.width; ++x) {
      if (first_selected.Pixel(x, 0) == third_selected.Pixel(x, 0)) continue;
      if (left < 0) left = x;
      right = x;
    }
    return left >= 0 && right - left > 300;
  }));
  const int width = (right - left + 1) / 3;

  // Drag the first button past half of the second: the order is b a c.
  const int y = frame.y + kCaptionMiddle;
  int x = frame.x + left + width / 2;
  test::MovePointer(x_.display(), x, y);
  test::PressButton(x_.display(), 1, true);
  for (int step = 0; step < 10; ++step) test::MovePointer(x_.display(), x += width * 3 / 40, y);
  test::PressButton(x_.display(), 1, false);

  // Closing the active tab "a" hands over to its neighbour in the new
  // order, "c", not to "b" that followed it before the drag.
  test::MovePointer(x_.display(), frame.x + frame.width / 2, frame.y + frame.height / 2);
  test::ClickButton(x_.display());
  EXPECT_TRUE(TitleBecomes("Tab c"));
  test::PressKey(x_.display(), "Tab", {"Control_L"});
  EXPECT_TRUE(TitleBecomes("Tab b"));
}

TEST_F(FrameTabsTest, ClickIntoThePageBringsTheFrameToTheFront) {
  StartBrowser();
  // Another program's window over the left half of the screen, active.
  Display* display = x_.display();
  const Window other = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 640, 800, 0, 0,
                                           BlackPixel(display, DefaultScreen(display)));
  XSizeHints hints{};
  hints.flags = USPosition | USSize;
  hints.width = 640;
  hints.height = 800;
  XSetWMNormalHints(display, other, &hints);
  XStoreName(display, other, "Other program");
  XMapRaised(display, other);
  XFlush(display);
  ASSERT_TRUE(test::WaitUntil([&] { return test::ActiveWindow(display) == other; }));
  const auto covered = [&] {
    const test::ScreenImage shot = test::CaptureScreen(display, {100, 400, 200, 100});
    return shot.ShareDifferentFrom({0, 0, 200, 100}, 0x000000, 8) < 0.05;
  };
  ASSERT_TRUE(test::WaitUntil(covered));

  // A click into the page where the frame shows.
  test::MovePointer(display, 960, 450);
  test::ClickButton(display);
  EXPECT_TRUE(test::WaitUntil([&] { return test::ActiveWindow(display) == frame_; }))
      << std::hex << test::ActiveWindow(display);
  EXPECT_TRUE(test::WaitUntil([&] { return !covered(); })) << "the frame was not raised";
  XDestroyWindow(display, other);
  XFlush(display);
}

}  // namespace
}  // namespace zv
