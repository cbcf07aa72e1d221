// The account picture record and what the frame's login button shows for
// messages 4029 and 4025: the record alone in plain C++, then a frame made
// in this process on a private X server, whose avatar cache the test fills
// as the account login would.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "core/frame/account_pictures.h"
#include "core/frame/main_frame.h"
#include "core/tabstrip/suite_message.h"
#include "ui/skin/skin.h"
#include "tests/support/isolated_home.h"
#include "tests/support/wait.h"
#include "tests/support/x11_inspector.h"
#include "tests/support/xvfb_session.h"

namespace zv {
namespace {

ToolkitImage Solid(double red, double green, double blue) {
  ToolkitImage image = ToolkitImage::Create(26, 26);
  cairo_t* cr = cairo_create(image.Surface());
  cairo_set_source_rgb(cr, red, green, blue);
  cairo_paint(cr);
  cairo_destroy(cr);
  return image;
}

class AccountPicturesTest : public ::testing::Test {
 protected:
  AccountPictures pictures_{[this](const std::string& path) {
    loads_.push_back(path);
    return Solid(0, 0, 1);
  }};
  std::vector<std::string> loads_;
};

TEST_F(AccountPicturesTest, AccountWithoutAvatarGetsTheIdZeroPictureLoadedOnce) {
  const ToolkitImage first = pictures_.PictureForAccount(42);
  const ToolkitImage second = pictures_.PictureForAccount(43);
  EXPECT_EQ(loads_, std::vector<std::string>{"UserHead.png"});
  EXPECT_EQ(first.Surface(), second.Surface());
  // The id-0 picture is now in the cache, as the account login sees it.
  ASSERT_TRUE(pictures_.Cached(0));
  EXPECT_EQ(pictures_.Cached(0)->Surface(), first.Surface());
}

TEST_F(AccountPicturesTest, CachedAvatarWinsAndOnlyCachedOnesAreShown) {
  const ToolkitImage own = Solid(1, 0, 0);
  pictures_.Avatars()[7] = own;
  EXPECT_EQ(pictures_.PictureForAccount(7).Surface(), own.Surface());
  EXPECT_EQ(pictures_.Cached(7)->Surface(), own.Surface());
  EXPECT_FALSE(pictures_.Cached(8));
  EXPECT_TRUE(loads_.empty());
  // An empty entry counts as none.
  pictures_.Avatars()[9] = ToolkitImage();
  EXPECT_FALSE(pictures_.Cached(9));
}

TEST_F(AccountPicturesTest, DefaultHeadIsLoadedOnceAndKeptApartFromTheCache) {
  pictures_.Avatars()[0] = Solid(0, 1, 0);
  const ToolkitImage head = pictures_.DefaultHead();
  EXPECT_EQ(pictures_.DefaultHead().Surface(), head.Surface());
  EXPECT_NE(pictures_.Cached(0)->Surface(), head.Surface());
  EXPECT_EQ(loads_, std::vector<std::string>{"UserHead.png"});
  EXPECT_EQ(pictures_.CurrentUserId(), 0u);
  pictures_.SetCurrentUserId(5);
  EXPECT_EQ(pictures_.CurrentUserId(), 5u);
}

void Pump() {
  while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
}

TEST(LoginButtonOnScreen, ShowAvatarAndLoginStateChangeTheHead) {
  test::IsolatedHome home;
  test::XvfbSession server;
  gdk_set_allowed_backends("x11");
  ASSERT_TRUE(gtk_init_check(nullptr, nullptr));
  ASSERT_TRUE(skin::OpenSkin(skin::DefaultSkinPath(ZV_TEST_BIN_DIR)));

  CMainFrame frame(CMainFrame::Options{});
  frame.Show();
  frame.accountPictures().Avatars()[7] = Solid(1, 0, 0);

  // The middle of the head inside the login ring (2 pixels in from the
  // frame's top left corner, 30 pixels square).
  auto head = [&] {
    Pump();
    gdk_display_sync(gdk_display_get_default());
    int x = 0, y = 0;
    gdk_window_get_origin(gtk_widget_get_window(GTK_WIDGET(frame.window())), &x, &y);
    return test::CaptureScreen(server.display(), {x + 15, y + 15, 4, 4}).Pixel(2, 2);
  };
  auto send = [&](int number, std::int64_t wParam, std::int64_t lParam) {
    SuiteMessage message;
    message.number = number;
    message.wParam = wParam;
    message.lParam = lParam;
    frame.HandleSuiteMessage(message, SuiteSender::kThisProcess);
  };
  auto headBecomes = [&](std::uint32_t wanted) {
    return test::WaitUntil([&] { return head() == wanted; });
  };
  constexpr std::uint32_t kRed = 0xff0000;

  // The default head is drawn and stays.
  std::uint32_t defaultHead = 0;
  ASSERT_TRUE(test::WaitUntil([&] {
    const std::uint32_t first = head();
    const std::uint32_t again = head();
    defaultHead = again;
    return first == again && again != 0 && again != kRed;
  }));

  send(kMsgShowAvatar, 9, 0);  // nothing cached for 9
  Pump();
  EXPECT_EQ(head(), defaultHead);
  send(kMsgShowAvatar, 7, 0);
  EXPECT_TRUE(headBecomes(kRed));
  send(kMsgLoginState, 1, 8);  // no avatar for 8: the id-0 picture, "UserHead.png"
  EXPECT_TRUE(headBecomes(defaultHead));
  send(kMsgLoginState, 1, 7);
  EXPECT_TRUE(headBecomes(kRed));
  EXPECT_EQ(frame.accountPictures().CurrentUserId(), 7u);
  send(kMsgLoginState, 0, 0);
  EXPECT_TRUE(headBecomes(defaultHead));
  EXPECT_EQ(frame.accountPictures().CurrentUserId(), 0u);
  skin::CloseSkin();
}

}  // namespace
}  // namespace zv
