// The real program's top panel under Xvfb with openbox: skinned buttons with
// their hover look, the caption strip's double click off the controls, and
// the login button's ring and head following message 4025.
#include <gtest/gtest.h>

#include "core/tabstrip/suite_message.h"
#include "platform/window_messages.h"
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
// Caption buttons are 28 pixels square, centred in the 34-pixel strip; the
// login ring is 30 pixels square, 2 pixels in from the left.
constexpr int kCaptionButton = 28;
constexpr test::Rect kLoginButton{2, 2, 30, 30};

// Share of pixels that differ between two captures of the same size.
double ShareChanged(const test::ScreenImage& a, const test::ScreenImage& b) {
  int changed = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) changed += a.Pixel(x, y) != b.Pixel(x, y);
  return static_cast<double>(changed) / (a.width() * a.height());
}

class TopPanelTest : public ::testing::Test {
 protected:
  TopPanelTest() : x_(kScreenWidth, kScreenHeight) {}

  void SetUp() override {
    browser_ = test::StartBrowserProgram("about:blank");
    const std::optional<Window> frame = test::WaitForFrameWindow(x_.display());
    ASSERT_TRUE(frame) << browser_->Output();
    frame_ = *frame;
    ASSERT_TRUE(FrameRectIs(0, 0, kScreenWidth, kScreenHeight));
  }

  void TearDown() override {
    if (!browser_ || !browser_->Running()) return;
    test::RequestClose(x_.display(), frame_);
    EXPECT_EQ(browser_->WaitExit(30s), 0) << browser_->Output();
  }

  bool FrameRectIs(int x, int y, int width, int height) {
    return test::WaitUntil([&] {
      const test::Rect r = test::WindowRect(x_.display(), frame_);
      return r.x == x && r.y == y && r.width == width && r.height == height;
    }, 10s);
  }

  // `area` of the frame, in frame coordinates.
  test::ScreenImage Capture(const test::Rect& area) {
    const test::Rect r = test::WindowRect(x_.display(), frame_);
    return test::CaptureScreen(x_.display(), {r.x + area.x, r.y + area.y, area.width, area.height});
  }

  // Waits until `area` has been the same in two captures in a row.
  test::ScreenImage Settled(const test::Rect& area) {
    test::ScreenImage last = Capture(area);
    test::WaitUntil([&] {
      test::ScreenImage again = Capture(area);
      const bool same = ShareChanged(last, again) == 0;
      last = std::move(again);
      return same;
    }, 10s, 200ms);
    return last;
  }

  // The login button once drawn: a head and a ring over the panel.
  test::ScreenImage DrawnLoginButton() {
    EXPECT_TRUE(test::WaitUntil([&] {
      const test::ScreenImage login = Capture(kLoginButton);
      return login.ShareDifferentFrom({0, 0, login.width(), login.height()}, login.Pixel(0, 0)) > 0.2;
    }));
    return Settled(kLoginButton);
  }

  void DoubleClickAt(int x, int y) {
    const test::Rect r = test::WindowRect(x_.display(), frame_);
    test::MovePointer(x_.display(), r.x + x, r.y + y);
    test::ClickButton(x_.display());
    test::ClickButton(x_.display());
  }

  void SendLoginState(bool loggedIn, std::uint32_t userId) {
    msg::WindowMessage message;
    message.message = kMsgLoginState;
    message.wparam = loggedIn ? 1 : 0;
    message.lparam = userId;
    ASSERT_TRUE(msg::SendWindowMessage(frame_, message, 5s).ok());
  }

  test::IsolatedHome home_;
  test::XvfbSession x_;
  std::unique_ptr<test::ChildProcess> browser_;
  Window frame_ = 0;
};

TEST_F(TopPanelTest, SkinnedButtonsShowTheirHoverLook) {
  const test::Rect close{kScreenWidth - kCaptionButton, 3, kCaptionButton, kCaptionButton};
  const test::Rect panel{0, 0, kScreenWidth, 92};
  // The panel is drawn from the skin: the close button and the login head
  // stand out from the panel background around them.
  ASSERT_TRUE(test::WaitUntil([&] {
    return Capture(close).ShareDifferentFrom({0, 0, close.width, close.height},
                                             Capture({close.x, 0, 1, 1}).Pixel(0, 0), 8) > 0.05;
  }));
  DrawnLoginButton();
  EXPECT_TRUE(Capture(panel).SavePng(test::BuiltFile("top_panel.png")));

  // Hovering the close button turns it red; leaving brings the normal look back.
  const test::ScreenImage normal = Settled(close);
  test::MovePointer(x_.display(), close.x + close.width / 2, close.y + close.height / 2);
  ASSERT_TRUE(test::WaitUntil([&] {
    const test::ScreenImage hover = Capture(close);
    const uint32_t centre = hover.Pixel(3, close.height / 2);
    return (centre >> 16) > 0xb0 && ((centre >> 8) & 0xff) < 0x80;
  }));
  test::MovePointer(x_.display(), kScreenWidth / 2, kScreenHeight / 2);
  EXPECT_TRUE(test::WaitUntil([&] { return ShareChanged(Capture(close), normal) == 0; }));

  // The new-tab button right after the one tab (login strip 34, tab 236).
  const test::Rect add{34 + 236, 4, 26, 26};
  const test::ScreenImage addNormal = Settled(add);
  test::MovePointer(x_.display(), add.x + add.width / 2, add.y + add.height / 2);
  EXPECT_TRUE(test::WaitUntil([&] { return ShareChanged(Capture(add), addNormal) > 0.1; }));
  test::MovePointer(x_.display(), kScreenWidth / 2, kScreenHeight / 2);
  EXPECT_TRUE(test::WaitUntil([&] { return ShareChanged(Capture(add), addNormal) == 0; }));
}

TEST_F(TopPanelTest, DoubleClickOnTheCaptionOffTheControlsRestoresAndMaximises) {
  // The first press of a double click starts a move through the window
  // manager; now and then the manager still holds the pointer when XTest's
  // instant second press comes, so a pair that went unseen is given again.
  auto doubleClickUntil = [&](int x, int y, const std::function<bool()>& done) {
    for (int attempt = 0; attempt < 3; ++attempt) {
      DoubleClickAt(x, y);
      if (test::WaitUntil(done, 4s)) return true;
    }
    return false;
  };
  auto maximised = [&] {
    const test::Rect r = test::WindowRect(x_.display(), frame_);
    return r.x == 0 && r.y == 0 && r.width == kScreenWidth && r.height == kScreenHeight;
  };
  // The empty tab strip, right of the new-tab button.
  ASSERT_TRUE(doubleClickUntil(kScreenWidth / 2, 12, [&] { return !maximised(); }));
  // Just below the minimise button, still inside the panel's top 34 pixels
  // (the frame now has its 2-pixel border).
  const test::Rect r = test::WindowRect(x_.display(), frame_);
  EXPECT_TRUE(doubleClickUntil(r.width - 2 - 2 * kCaptionButton - kCaptionButton / 2, 2 + 32,
                               maximised));
}

TEST_F(TopPanelTest, LoginStateSwitchesTheLoginRing) {
  const test::ScreenImage loggedOut = DrawnLoginButton();
  SendLoginState(true, 42);
  // The ring gains its online dot; the head stays (no avatar cached for 42).
  test::ScreenImage loggedIn = Settled(kLoginButton);
  ASSERT_TRUE(test::WaitUntil([&] {
    loggedIn = Capture(kLoginButton);
    return ShareChanged(loggedIn, loggedOut) > 0.01;
  }));
  const test::Rect head{12, 12, 10, 10};  // the middle of the head, inside the ring
  for (int y = head.y; y < head.y + head.height; ++y)
    for (int x = head.x; x < head.x + head.width; ++x)
      EXPECT_EQ(loggedIn.Pixel(x, y), loggedOut.Pixel(x, y)) << x << "," << y;

  // Showing an avatar that is not cached changes nothing.
  msg::WindowMessage showAvatar;
  showAvatar.message = kMsgShowAvatar;
  showAvatar.wparam = 42;
  ASSERT_TRUE(msg::SendWindowMessage(frame_, showAvatar, 5s).ok());
  EXPECT_EQ(ShareChanged(Settled(kLoginButton), loggedIn), 0);

  SendLoginState(false, 0);
  EXPECT_TRUE(test::WaitUntil([&] { return ShareChanged(Capture(kLoginButton), loggedOut) == 0; }));
}

}  // namespace
}  // namespace zv
