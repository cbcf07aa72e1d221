// The toolkit in real windows: a GTK host on a private X server (Xvfb with
// openbox), driven by the real pointer through XTest and checked on screen.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <chrono>
#include <memory>

#include "tests/support/isolated_home.h"
#include "tests/support/x11_inspector.h"
#include "tests/support/xvfb_session.h"
#include "tests/toolkit/tree_fixtures.h"
#include "ui/skin/skin.h"
#include "ui/toolkit/lpopup_wnd_manger.h"
#include "ui/toolkit/lu_button.h"
#include "ui/toolkit/lu_menu_button.h"
#include "ui/toolkit/lu_tool_tip.h"
#include "ui/toolkit/my_top_tip.h"
#include "ui/toolkit/ui_host_area.h"

namespace zv {
namespace {

using namespace std::chrono_literals;

// Colours as the screen shows them (0xRRGGBB) and as frames hold them.
constexpr std::uint32_t kBlue = 0x0000FF;
constexpr std::uint32_t kGreen = 0x00FF00;
constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kYellow = 0xFFFF00;
// Three solid frames (normal, hover, pressed). With a frame width of 40 the tests expect kBlue,
// kGreen and kRed on screen.
ToolkitImage ThreeFrames() {
  return test::StripImage(40, 30, {0xFF0000FF, 0xFF00FF00, 0xFFFF0000});
}

// One X server and GTK for the whole program: GTK can be opened only once.
class XSessionEnvironment : public ::testing::Environment {
 public:
  // The isolated home and the Xvfb session are created before GTK starts, and the x11 backend is
  // chosen before gtk_init_check. A failed init fails the assertion here.
  void SetUp() override {
    home = std::make_unique<test::IsolatedHome>();
    session = std::make_unique<test::XvfbSession>(1024, 768);
    gdk_set_allowed_backends("x11");
    ASSERT_TRUE(gtk_init_check(nullptr, nullptr));
  }
  void TearDown() override {
    // Tears down in the reverse order of SetUp: the X session first, then the home.
    session.reset();
    home.reset();
  }

  static inline std::unique_ptr<test::IsolatedHome> home;
  static inline std::unique_ptr<test::XvfbSession> session;
};

// Display of the shared session, passed to the pointer and screen-capture helpers.
Display* X() { return XSessionEnvironment::session->display(); }

// Runs GTK until `done` holds or `timeout` passes.
template <class Predicate>
bool PumpUntil(Predicate done, std::chrono::milliseconds timeout = 10s) {
  auto end = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < end) {
    while (g_main_context_pending(nullptr)) g_main_context_iteration(nullptr, FALSE);
    if (done()) return true;
    g_usleep(5000);
  }
  return done();
}

// Reads one pixel from a capture of the real screen, so it reflects what was drawn, not what the
// toolkit thinks it drew.
std::uint32_t ScreenPixel(Point p) {
  return test::CaptureScreen(X(), test::Rect{p.x, p.y, 1, 1}).Pixel(0, 0);
}

// A top-level window hosting a horizontal root group.
class HostWindow {
 public:
  HostWindow(int width, int height) {
    // MakeColorRef(255, 255, 0) gives the background that ShowAndWait looks for as kYellow at host
    // point (1, 1).
    auto root = std::make_unique<LDUIGroup>(LDUISubGroup::Axis::kHorizontal, 10);
    root->SetBackground(MakeColorRef(255, 255, 0));
    root->Resize(width, height);
    host_ = std::make_unique<UIHostArea>(std::move(root));
    window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_move(GTK_WINDOW(window_), 100, 100);
    gtk_container_add(GTK_CONTAINER(window_), host_->Widget());
  }
  ~HostWindow() {
    // Closes any open popup first, releases the host before destroying the window that contains
    // its widget, then pumps briefly so the destruction is processed before the next test.
    LPopupWndManger::Instance().CloseCurrent();
    host_.reset();
    gtk_widget_destroy(window_);
    PumpUntil([] { return false; }, 100ms);
  }

  // Shows the window and waits until the root's background is on screen.
  void ShowAndWait() {
    gtk_widget_show_all(window_);
    ASSERT_TRUE(PumpUntil([&] {
      // Waits for both the host's own visibility and the background pixel on screen, because a
      // mapped window may not be painted yet.
      return host_->IsHostVisible() && ScreenPixel(host_->HostToScreen(Point{1, 1})) == kYellow;
    })) << "host window never appeared";
  }

  LDUIGroup& Root() { return host_->Root(); }
  UIHostArea& Host() { return *host_; }
  // The screen point at the centre of a control, in whichever window holds
  // it (this one or a popup).
  static Point CentreOf(const LDUIBase& control) {
    // Maps through the control's own Host, so a control that was moved into a popup maps through
    // the popup window. For a rect (0, 0)-(40, 30) the centre is host point (20, 15).
    Rect r = control.RectInHost();
    return control.Host()->HostToScreen(Point{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
  }

 private:
  std::unique_ptr<UIHostArea> host_;
  GtkWidget* window_;
};

TEST(HostWindowTest, RealPointerHoversPressesAndClicks) {
  HostWindow window(300, 60);
  auto* first = window.Root().AddChild(std::make_unique<LUButton>(ThreeFrames(), 40));
  auto* second = window.Root().AddChild(std::make_unique<LUButton>(ThreeFrames(), 40));
  int first_clicks = 0;
  int second_clicks = 0;
  first->SetClickHandler([&] { ++first_clicks; });
  second->SetClickHandler([&] { ++second_clicks; });
  window.ShowAndWait();
  const Point a = window.CentreOf(*first);
  const Point b = window.CentreOf(*second);
  EXPECT_EQ(ScreenPixel(a), kBlue);

  test::MovePointer(X(), a.x, a.y);
  ASSERT_TRUE(PumpUntil([&] { return ScreenPixel(a) == kGreen; })) << "no hover frame";
  test::PressButton(X(), 1, true);
  ASSERT_TRUE(PumpUntil([&] { return ScreenPixel(a) == kRed; })) << "no pressed frame";
  test::PressButton(X(), 1, false);
  ASSERT_TRUE(PumpUntil([&] { return first_clicks == 1; }));
  EXPECT_TRUE(PumpUntil([&] { return ScreenPixel(a) == kGreen; }));

  // Pressed on one button, released on the other: neither clicks.
  test::PressButton(X(), 1, true);
  test::MovePointer(X(), b.x, b.y);
  // With the button held, moving onto the second button turns the first one back to normal.
  PumpUntil([&] { return ScreenPixel(a) == kBlue; });
  test::PressButton(X(), 1, false);
  // Nothing should happen here, so a fixed wait gives any stray click time to show up.
  PumpUntil([&] { return false; }, 300ms);
  EXPECT_EQ(first_clicks, 1);
  EXPECT_EQ(second_clicks, 0);

  // Leaving the window quickly: the hover look goes without a mouse message
  // inside the host.
  test::MovePointer(X(), a.x, a.y);
  ASSERT_TRUE(PumpUntil([&] { return first->IsHovering(); }));
  // (900, 700) lies far outside the 300 x 60 window at (100, 100), and the host gets no further
  // message, so only the hover poll can notice the leave.
  test::MovePointer(X(), 900, 700);
  EXPECT_TRUE(PumpUntil([&] { return !first->IsHovering() && ScreenPixel(a) == kBlue; }));
}

// Two quick real clicks reach the host as down, up, double-click, up. The observer keeps every
// message except moves, and the double-click handler runs exactly once.
TEST(HostWindowTest, DoubleClickArrivesAsDownUpDoubleClickUp) {
  HostWindow window(300, 60);
  auto* button = window.Root().AddChild(std::make_unique<LUButton>(ThreeFrames(), 40));
  int double_clicks = 0;
  button->SetDoubleClickHandler([&] { ++double_clicks; });
  std::vector<MouseMessage> presses;
  window.Host().SetMessageObserver([&](MouseMessage message, Point, bool, const GdkEvent*) {
    if (message != MouseMessage::kMove) presses.push_back(message);
  });
  window.ShowAndWait();
  const Point a = window.CentreOf(*button);
  test::MovePointer(X(), a.x, a.y);
  test::ClickButton(X(), 1);
  test::ClickButton(X(), 1);
  ASSERT_TRUE(PumpUntil([&] { return presses.size() >= 4; }));
  // After four messages have arrived, waits a little longer so any extra message would make the
  // comparison fail.
  PumpUntil([] { return false; }, 200ms);
  EXPECT_EQ(presses, (std::vector<MouseMessage>{MouseMessage::kLeftDown, MouseMessage::kLeftUp,
                                                MouseMessage::kLeftDoubleClick,
                                                MouseMessage::kLeftUp}));
  EXPECT_EQ(double_clicks, 1);
}

TEST(HostWindowTest, ToolTipAppearsAfterARestAndGoesWhenThePointerLeaves) {
  HostWindow window(300, 60);
  auto* button = window.Root().AddChild(std::make_unique<LUButton>(ThreeFrames(), 40));
  button->SetToolTipText("搜索：点击搜索");
  window.ShowAndWait();
  const Point a = window.CentreOf(*button);
  LUToolTip& tip = LUToolTip::Instance();

  auto entered = std::chrono::steady_clock::now();
  test::MovePointer(X(), a.x, a.y);
  ASSERT_TRUE(PumpUntil([&] { return tip.IsShowing(); })) << "tool tip never shown";
  // Timed from before the move, so this sets a lower bound of 350 ms on the rest delay.
  EXPECT_GE(std::chrono::steady_clock::now() - entered, 350ms);
  EXPECT_EQ(tip.Text(), "搜索：点击搜索");
  // Drawn below the pointer on the tip colour RGB(255, 255, 225).
  int x = 0;
  int y = 0;
  gtk_window_get_position(GTK_WINDOW(tip.Window()), &x, &y);
  // The tip window is placed 20 px below the pointer's y.
  EXPECT_EQ(y, a.y + 20);
  EXPECT_TRUE(PumpUntil([&] { return ScreenPixel(Point{x + 2, y + 2}) == 0xFFFFE1; }));

  test::MovePointer(X(), 900, 700);
  EXPECT_TRUE(PumpUntil([&] { return !tip.IsShowing(); }));

  // A click hides it until the pointer has left and come back.
  test::MovePointer(X(), a.x, a.y);
  ASSERT_TRUE(PumpUntil([&] { return tip.IsShowing(); }));
  test::ClickButton(X(), 1);
  EXPECT_TRUE(PumpUntil([&] { return !tip.IsShowing(); }));
  test::MovePointer(X(), a.x + 1, a.y);
  // 700 ms is longer than the rest delay measured above, so a tip that had rearmed would be
  // showing by now.
  PumpUntil([&] { return false; }, 700ms);
  EXPECT_FALSE(tip.IsShowing());
}

// In a 150 px root with overflow on, five 40 px buttons cannot all fit, so the root shows a more
// button and lists three children as overflow.
TEST(HostWindowTest, OverflowListOpensAndClosesOnAClickInside) {
  test::InMemorySkin skin;
  skin.Add("BtnMore.png", test::SolidImage(20, 20, 0xFF000000));
  HostWindow window(150, 60);
  window.Root().SetOverflow(true);
  std::vector<LUButton*> buttons;
  std::vector<int> clicked;
  for (int i = 0; i < 5; ++i) {
    auto* button = window.Root().AddChild(std::make_unique<LUButton>(ThreeFrames(), 40));
    button->SetClickHandler([&clicked, i] { clicked.push_back(i); });
    buttons.push_back(button);
  }
  window.ShowAndWait();
  ASSERT_NE(window.Root().MoreButton(), nullptr);
  ASSERT_EQ(window.Root().OverflowChildren().size(), 3u);

  const Point more = window.CentreOf(*window.Root().MoreButton());
  test::MovePointer(X(), more.x, more.y);
  test::ClickButton(X(), 1);
  // Clicking the more button opens a popup that LPopupWndManger reports as current.
  ASSERT_TRUE(PumpUntil([&] { return LPopupWndManger::Instance().Current() != nullptr; }));
  // The list shows buttons 2, 3 and 4 stacked below the more button.
  const Point fourth = window.CentreOf(*buttons[3]);
  EXPECT_TRUE(PumpUntil([&] { return ScreenPixel(fourth) == kBlue; }));
  test::MovePointer(X(), fourth.x, fourth.y);
  EXPECT_TRUE(PumpUntil([&] { return ScreenPixel(fourth) == kGreen; }));
  test::ClickButton(X(), 1);
  // Clicking an item in the list runs that button's handler and closes the popup. The button stays
  // a child of the root rather than of the popup.
  ASSERT_TRUE(PumpUntil([&] { return clicked == std::vector<int>{3}; }));
  EXPECT_EQ(LPopupWndManger::Instance().Current(), nullptr);
  EXPECT_EQ(buttons[3]->Parent(), &window.Root());

  // Open again and press the more button once more: the list just closes.
  test::MovePointer(X(), more.x, more.y);
  test::ClickButton(X(), 1);
  ASSERT_TRUE(PumpUntil([&] { return LPopupWndManger::Instance().Current() != nullptr; }));
  // A press on the more button while the list is open only closes it.
  test::ClickButton(X(), 1);
  EXPECT_TRUE(PumpUntil([&] { return LPopupWndManger::Instance().Current() == nullptr; }));
  // The extra wait catches a reopen triggered by the same click.
  PumpUntil([] { return false; }, 300ms);
  EXPECT_EQ(LPopupWndManger::Instance().Current(), nullptr);

  // Open again, then click on the empty desktop: the list closes.
  test::MovePointer(X(), more.x, more.y);
  test::ClickButton(X(), 1);
  ASSERT_TRUE(PumpUntil([&] { return LPopupWndManger::Instance().Current() != nullptr; }));
  test::MovePointer(X(), 900, 700);
  test::ClickButton(X(), 1);
  EXPECT_TRUE(PumpUntil([&] { return LPopupWndManger::Instance().Current() == nullptr; }));
  // Closing by a click outside runs no handler and leaves the overflow set as it was.
  EXPECT_EQ(clicked, std::vector<int>{3});
  EXPECT_EQ(window.Root().OverflowChildren().size(), 3u);
}

TEST(HostWindowTest, DrawsTheBuiltSkinPackage) {
  // Loads artwork from the skin package next to the test binary. The frames are expected to
  // survive CloseSkin right after the buttons are built.
  ASSERT_TRUE(skin::OpenSkin(skin::DefaultSkinPath(ZV_TEST_BIN_DIR)))
      << "no skin package in " << ZV_TEST_BIN_DIR;
  HostWindow window(300, 60);
  std::vector<LUButton*> buttons;
  for (const char* name : {"SysButton/SysMin.png", "SysButton/SysMax.png",
                           "SysButton/SysClose.png", "BtnBack.png"}) {
    buttons.push_back(window.Root().AddChild(std::make_unique<LUButton>(std::string(name))));
  }
  skin::CloseSkin();
  for (LUButton* button : buttons) {
    ASSERT_TRUE(button->HasFrame(LUButton::kNormal));
    ASSERT_TRUE(button->HasFrame(LUButton::kHover));
  }
  window.ShowAndWait();
  // Each button draws its artwork over the yellow background (the window
  // buttons are mostly transparent glyphs).
  for (LUButton* button : buttons) {
    Rect r = button->RectInHost();
    Point corner = window.Host().HostToScreen(Point{r.left, r.top});
    test::ScreenImage shot =
        test::CaptureScreen(X(), test::Rect{corner.x, corner.y, r.Width(), r.Height()});
    // More than 2 % of each button's pixels must differ from the yellow background.
    EXPECT_GT(shot.ShareDifferentFrom(test::Rect{0, 0, r.Width(), r.Height()}, kYellow), 0.02);
  }
  // Hovering the close button changes what it shows.
  const Point close = window.CentreOf(*buttons[2]);
  Rect r = buttons[2]->RectInHost();
  Point corner = window.Host().HostToScreen(Point{r.left, r.top});
  test::Rect area{corner.x, corner.y, r.Width(), r.Height()};
  test::ScreenImage before = test::CaptureScreen(X(), area);
  test::MovePointer(X(), close.x, close.y);
  ASSERT_TRUE(PumpUntil([&] { return buttons[2]->CurrentFrame() == LUButton::kHover; }));
  // Compares the capture with the one taken before hovering, pixel by pixel; any difference counts
  // as a change.
  EXPECT_TRUE(PumpUntil([&] {
    test::ScreenImage after = test::CaptureScreen(X(), area);
    for (int y = 0; y < area.height; ++y) {
      for (int x = 0; x < area.width; ++x) {
        if (after.Pixel(x, y) != before.Pixel(x, y)) return true;
      }
    }
    return false;
  }));
  // Moves the pointer away so the next test does not start with a hovered control.
  test::MovePointer(X(), 900, 700);
}

// The notice appears centred at the top with y = -1, then slides up until only 2 px remain (y = 2
// - height). The pointer at the top edge brings it back, and a click runs its handler. The handler
// is reset at the end because the notice is a singleton shared by later tests.
TEST(HostWindowTest, FullScreenNoticeSlidesUpAndComesBack) {
  MyTopTip& notice = MyTopTip::Instance();
  int clicks = 0;
  notice.SetClickHandler([&] { ++clicks; });
  test::MovePointer(X(), 900, 700);
  notice.Show();
  int x = 0;
  int y = 0;
  ASSERT_TRUE(PumpUntil([&] { return notice.IsShowing(); }));
  gtk_window_get_position(GTK_WINDOW(notice.Window()), &x, &y);
  EXPECT_EQ(y, -1);
  // On the 1024 px wide screen a notice 400 px wide would sit at x = 312.
  EXPECT_EQ(x, (1024 - notice.Width()) / 2);
  const Point centre{x + notice.Width() / 2, notice.Height() / 2};
  EXPECT_TRUE(PumpUntil([&] { return ScreenPixel(centre) == 0x000000 || ScreenPixel(centre) == 0xFFFFFF; }));

  ASSERT_TRUE(PumpUntil([&] { return notice.IsSlidUp(); }, 10s));
  gtk_window_get_position(GTK_WINDOW(notice.Window()), &x, &y);
  EXPECT_EQ(y, 2 - notice.Height());

  // Touching y = 0 above the notice makes it come back down.
  test::MovePointer(X(), centre.x, 0);
  ASSERT_TRUE(PumpUntil([&] { return !notice.IsSlidUp(); }));
  test::MovePointer(X(), centre.x, centre.y);
  test::ClickButton(X(), 1);
  EXPECT_TRUE(PumpUntil([&] { return clicks == 1; }));
  notice.Hide();
  notice.SetClickHandler(nullptr);
}

}  // namespace
}  // namespace zv

// The environment is registered after InitGoogleTest. gtest owns it and runs its SetUp once,
// before any test.
int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new zv::XSessionEnvironment());
  return RUN_ALL_TESTS();
}
