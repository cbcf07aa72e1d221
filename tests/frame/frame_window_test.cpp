// The browser frame under Xvfb with openbox, run as the real program in an
// isolated home: placement saved and restored, full screen in and out, the
// window class other suite programs look for.
#include <gtest/gtest.h>

#include "core/tabstrip/window_position.h"
#include "platform/registry.h"
#include "tests/support/browser_program.h"
#include "tests/support/child_process.h"
#include "tests/support/isolated_home.h"
#include "tests/support/wait.h"
#include "tests/support/x11_inspector.h"
#include "tests/support/xvfb_session.h"

namespace zv {
namespace {

using namespace std::chrono_literals;

constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 800;
constexpr uint32_t kFrameBackground = 0xf6f8fc;

class FrameWindowTest : public ::testing::Test {
 protected:
  FrameWindowTest() : x_(kScreenWidth, kScreenHeight) {}

  void StartBrowser() {
    browser_ = test::StartBrowserProgram("about:blank");
    const std::optional<Window> frame = test::WaitForFrameWindow(x_.display());
    ASSERT_TRUE(frame) << browser_->Output();
    frame_ = *frame;
    // Keys reach the frame only once the window manager has given it the focus.
    ASSERT_TRUE(test::WaitUntil([&] { return test::ActiveWindow(x_.display()) == frame_; }))
        << browser_->Output();
  }

  test::Rect FrameRect() { return test::WindowRect(x_.display(), frame_); }

  bool FrameRectIs(int x, int y, int width, int height) {
    return test::WaitUntil([&] {
      const test::Rect r = FrameRect();
      return r.x == x && r.y == y && r.width == width && r.height == height;
    }, 10s);
  }

  void CloseBrowser() {
    test::RequestClose(x_.display(), frame_);
    ASSERT_EQ(browser_->WaitExit(), 0) << browser_->Output();
  }

  static void SavePosition(const WindowPosition& position) {
    auto key = reg::RegistryKey::Create(reg::Root::CurrentUser, "Software\\Zorvage");
    ASSERT_TRUE(key);
    ASSERT_TRUE(key->WriteBinary("Position", EncodeWindowPosition(position)));
  }

  static std::optional<WindowPosition> SavedPosition() {
    auto key = reg::RegistryKey::Open(reg::Root::CurrentUser, "Software\\Zorvage");
    if (!key) return std::nullopt;
    auto bytes = key->ReadBinary("Position");
    if (!bytes) return std::nullopt;
    return DecodeWindowPosition(*bytes);
  }

  // Whether the top rows of the frame show the top panel's controls.
  bool TopPanelShown() {
    const test::Rect r = FrameRect();
    const test::ScreenImage image = test::CaptureScreen(x_.display(), {r.x, r.y, r.width, 100});
    return image.ShareDifferentFrom({0, 34, image.width(), 60}, kFrameBackground, 24) > 0.005;
  }

  // The frame lies under the top centre of the screen in this test, so dark
  // pixels there are the notice.
  bool NoticeShown() {
    const test::ScreenImage image =
        test::CaptureScreen(x_.display(), {kScreenWidth / 2 - 10, 0, 20, 2});
    return image.ShareDifferentFrom({0, 0, 20, 2}, 0x000000, 40) < 0.1;
  }

  test::IsolatedHome home_;
  test::XvfbSession x_;
  std::unique_ptr<test::ChildProcess> browser_;
  Window frame_ = 0;
};

TEST_F(FrameWindowTest, StartsMaximisedWithoutSavedPlacementAndSavesIt) {
  StartBrowser();
  EXPECT_TRUE(FrameRectIs(0, 0, kScreenWidth, kScreenHeight));
  CloseBrowser();
  const auto saved = SavedPosition();
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->showState, kShowMaximized);
  EXPECT_GE(saved->normal.Width(), 816);
  EXPECT_GE(saved->normal.Height(), 500);
}

TEST_F(FrameWindowTest, NormalPlacementIsRestoredAndSavedAgain) {
  const WindowPosition position{kShowNormal, {100, 120, 1000, 720}};
  SavePosition(position);
  StartBrowser();
  EXPECT_TRUE(FrameRectIs(100, 120, 900, 600)) << FrameRect().x << "," << FrameRect().y << " "
                                               << FrameRect().width << "x" << FrameRect().height;
  // The 2-pixel border ring is drawn in its own colour.
  EXPECT_TRUE(test::WaitUntil([&] {
    const test::ScreenImage image = test::CaptureScreen(x_.display(), {100, 120, 900, 600});
    return image.Pixel(0, 300) == 0xa0b5d2u && image.Pixel(899, 300) == 0xa0b5d2u &&
           image.Pixel(1, 599) == 0xa0b5d2u;
  }));
  CloseBrowser();
  EXPECT_EQ(SavedPosition(), position);
}

TEST_F(FrameWindowTest, MaximisedPlacementReopensMaximisedOverTheSameNormalRectangle) {
  const WindowPosition position{kShowMaximized, {50, 60, 950, 660}};
  SavePosition(position);
  StartBrowser();
  EXPECT_TRUE(FrameRectIs(0, 0, kScreenWidth, kScreenHeight));
  CloseBrowser();
  EXPECT_EQ(SavedPosition(), position);
}

TEST_F(FrameWindowTest, PlacementOffEveryMonitorOpensOnScreen) {
  SavePosition({kShowNormal, {3000, 2000, 3900, 2600}});
  StartBrowser();
  EXPECT_TRUE(FrameRectIs(kScreenWidth - 900, kScreenHeight - 600, 900, 600));
  CloseBrowser();
}

TEST_F(FrameWindowTest, FullScreenHidesPanelsAndLeavingRestoresThem) {
  SavePosition({kShowNormal, {0, 0, 900, 600}});
  StartBrowser();
  ASSERT_TRUE(FrameRectIs(0, 0, 900, 600));
  ASSERT_TRUE(test::WaitUntil([&] { return TopPanelShown(); }));

  test::PressKey(x_.display(), "F11");
  EXPECT_TRUE(FrameRectIs(0, 0, kScreenWidth, kScreenHeight));
  EXPECT_TRUE(test::WaitUntil([&] { return !TopPanelShown(); }));
  // The notice "退出全屏模式(F11)" sits dark at the top centre of the screen.
  EXPECT_TRUE(test::WaitUntil([&] { return NoticeShown(); }));

  test::PressKey(x_.display(), "F11");
  EXPECT_TRUE(FrameRectIs(0, 0, 900, 600));
  EXPECT_TRUE(test::WaitUntil([&] { return TopPanelShown(); }));
  EXPECT_TRUE(test::WaitUntil([&] { return !NoticeShown(); }));

  // Closing in full screen keeps the placement from before it.
  test::PressKey(x_.display(), "F11");
  ASSERT_TRUE(FrameRectIs(0, 0, kScreenWidth, kScreenHeight));
  CloseBrowser();
  EXPECT_EQ(SavedPosition(), (WindowPosition{kShowNormal, {0, 0, 900, 600}}));
}

}  // namespace
}  // namespace zv
