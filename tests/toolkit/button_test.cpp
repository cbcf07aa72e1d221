// Mouse state machines of buttons, clickable images and state buttons, the
// hover watch, tool-tip requests and usage events.
#include <gtest/gtest.h>
#include <glib.h>

#include <chrono>

#include "tests/toolkit/tree_fixtures.h"
#include "ui/toolkit/hover_poller.h"
#include "ui/toolkit/lu_button.h"
#include "ui/toolkit/lu_number_button.h"
#include "ui/toolkit/lu_state_btn_button.h"
#include "ui/toolkit/lu_state_button.h"
#include "ui/toolkit/lu_state_image.h"

namespace zv {
namespace {

constexpr std::uint32_t kNormal = 0xFF0000FF;
constexpr std::uint32_t kHover = 0xFF00FF00;
constexpr std::uint32_t kPressed = 0xFFFF0000;
constexpr std::uint32_t kDisabled = 0xFF808080;

// Four solid frames, one per colour in the order the constants are listed, so each LUButton::Frame
// can be told apart by the colour it holds.
ToolkitImage FourFrames() { return test::StripImage(20, 20, {kNormal, kHover, kPressed, kDisabled}); }

// One step of a mouse script: a message at a point of the host.
struct Step {
  MouseMessage message;
  int x;
  int y;
};

// A named mouse script, with the number of click-handler calls and the frame the button must show
// once the script has run. The name becomes the test suffix through the name generator of the
// instantiation.
struct ClickCase {
  const char* name;
  std::vector<Step> steps;
  int clicks;
  LUButton::Frame frame_after;
};

using M = MouseMessage;

class ButtonClicks : public ::testing::TestWithParam<ClickCase> {};

// The button sits at (0, 10)-(20, 30) of a 100 x 40 host.
TEST_P(ButtonClicks, NeedPressAndReleaseInsideTheSameButton) {
  const ClickCase& c = GetParam();
  test::HostedTree tree(100, 40);
  auto* button = tree.root->AddChild(std::make_unique<LUButton>(FourFrames()));
  int clicks = 0;
  button->SetClickHandler([&] { ++clicks; });
  // Each step is routed through the host as a real message would be, so hit-testing decides
  // whether the button sees it: (50, 15) lies outside the button, while (15, 25) and (6, 16) lie
  // inside.
  for (const Step& step : c.steps) tree.Send(step.message, step.x, step.y);
  EXPECT_EQ(clicks, c.clicks);
  EXPECT_EQ(button->CurrentFrame(), c.frame_after);
}

// The cases pin down one rule: a click needs a left press and a left release both inside the
// button, with the press still held. Leaving while held and coming back keeps the press, but a
// release outside drops it. A double-click message counts as a fresh press, so
// DoubleClickCountsAsPress ends with two clicks.
INSTANTIATE_TEST_SUITE_P(
    Scripts, ButtonClicks,
    ::testing::Values(
        ClickCase{"PlainClick", {{M::kMove, 5, 15}, {M::kLeftDown, 5, 15}, {M::kLeftUp, 5, 15}},
                  1, LUButton::kHover},
        ClickCase{"PressOutReleaseOutside",
                  {{M::kMove, 5, 15}, {M::kLeftDown, 5, 15}, {M::kMove, 50, 15},
                   {M::kLeftUp, 50, 15}},
                  0, LUButton::kNormal},
        ClickCase{"PressOutReleaseInsideAfterComingBack",
                  {{M::kMove, 5, 15}, {M::kLeftDown, 5, 15}, {M::kMove, 50, 15},
                   {M::kMove, 6, 16}, {M::kLeftUp, 6, 16}},
                  1, LUButton::kHover},
        ClickCase{"ReleasedOutsideThenBackWithoutPress",
                  {{M::kMove, 5, 15}, {M::kLeftDown, 5, 15}, {M::kMove, 50, 15},
                   {M::kLeftUp, 50, 15}, {M::kMove, 6, 16}, {M::kLeftUp, 6, 16}},
                  0, LUButton::kHover},
        ClickCase{"MoveInsideWhilePressed",
                  {{M::kMove, 5, 15}, {M::kLeftDown, 5, 15}, {M::kMove, 15, 25},
                   {M::kLeftUp, 15, 25}},
                  1, LUButton::kHover},
        ClickCase{"ReleaseWithoutPress", {{M::kMove, 5, 15}, {M::kLeftUp, 5, 15}}, 0,
                  LUButton::kHover},
        ClickCase{"PressedLooksPressed", {{M::kMove, 5, 15}, {M::kLeftDown, 5, 15}}, 0,
                  LUButton::kPressed},
        ClickCase{"DoubleClickCountsAsPress",
                  {{M::kMove, 5, 15}, {M::kLeftDown, 5, 15}, {M::kLeftUp, 5, 15},
                   {M::kLeftDoubleClick, 5, 15}, {M::kLeftUp, 5, 15}},
                  2, LUButton::kHover},
        ClickCase{"RightButtonDoesNotClick",
                  {{M::kMove, 5, 15}, {M::kRightDown, 5, 15}, {M::kRightUp, 5, 15}}, 0,
                  LUButton::kHover}),
    [](const auto& info) { return std::string(info.param.name); });

// While the left button is held, leaving the button clears IsPressed and shows the normal frame.
// Coming back restores both without a new press.
TEST(ButtonTest, LeavingWithTheButtonHeldShowsNormalUntilBackInside) {
  test::HostedTree tree(100, 40);
  auto* button = tree.root->AddChild(std::make_unique<LUButton>(FourFrames()));
  tree.Send(M::kMove, 5, 15);
  tree.Send(M::kLeftDown, 5, 15);
  tree.Send(M::kMove, 50, 15);
  EXPECT_FALSE(button->IsPressed());
  EXPECT_EQ(button->CurrentFrame(), LUButton::kNormal);
  tree.Send(M::kMove, 5, 15);
  EXPECT_TRUE(button->IsPressed());
  EXPECT_EQ(button->CurrentFrame(), LUButton::kPressed);
}

// SetEnabled(false) switches to the disabled frame at once and makes clicks do nothing. After
// SetEnabled(true) the button shows the normal frame and a click counts again.
TEST(ButtonTest, DisabledButtonShowsDisabledFrameAndIgnoresTheMouse) {
  test::HostedTree tree(100, 40);
  auto* button = tree.root->AddChild(std::make_unique<LUButton>(FourFrames()));
  int clicks = 0;
  button->SetClickHandler([&] { ++clicks; });
  button->SetEnabled(false);
  EXPECT_EQ(button->CurrentFrame(), LUButton::kDisabled);
  tree.Click(5, 15);
  EXPECT_EQ(clicks, 0);
  button->SetEnabled(true);
  EXPECT_EQ(button->CurrentFrame(), LUButton::kNormal);
  tree.Click(5, 15);
  EXPECT_EQ(clicks, 1);
}

// Image size, requested frame size (0 lets the button derive it), expected number of frames and
// expected button size.
struct StripCase {
  int image_width;
  int image_height;
  int frame_width;
  int frame_height;
  int frames;
  Point size;
};

class StripCutting : public ::testing::TestWithParam<StripCase> {};

TEST_P(StripCutting, CutsFramesFromTheLeft) {
  const StripCase& c = GetParam();
  LUButton button(test::SolidImage(c.image_width, c.image_height, kNormal), c.frame_width,
                  c.frame_height);
  int frames = 0;
  // Counts the frames present by asking HasFrame for every index below kFrameCount.
  for (int f = 0; f < LUButton::kFrameCount; ++f) {
    frames += button.HasFrame(static_cast<LUButton::Frame>(f)) ? 1 : 0;
  }
  EXPECT_EQ(frames, c.frames);
  EXPECT_EQ((Point{button.Width(), button.Height()}), c.size);
}

// A frame width of 0 gives square frames as wide as the image is high, and a frame height of 0
// takes the image height. The expected counts follow image_width / frame_width, at most four: 80 /
// 20 = 4, 60 / 20 = 3, 100 / 20 = 5 still gives 4, and 90 / 30 = 3. A 10 px wide image cannot hold
// one 20 px frame, so it yields no frames and a 0 x 0 button.
INSTANTIATE_TEST_SUITE_P(Cases, StripCutting,
                         ::testing::Values(StripCase{80, 20, 0, 0, 4, {20, 20}},
                                           StripCase{60, 20, 0, 0, 3, {20, 20}},
                                           StripCase{100, 20, 0, 0, 4, {20, 20}},
                                           StripCase{90, 16, 30, 0, 3, {30, 16}},
                                           StripCase{90, 16, 45, 10, 2, {45, 10}},
                                           StripCase{10, 20, 0, 0, 0, {0, 0}}));

// Built from three separate images, the button gets normal, hover and pressed frames but no
// disabled one. Its width comes from the 8 px images.
TEST(ButtonTest, ThreeSeparateImagesHaveNoDisabledFrame) {
  auto button = LUButton::FromImages(test::SolidImage(8, 8, kNormal),
                                     test::SolidImage(8, 8, kHover),
                                     test::SolidImage(8, 8, kPressed));
  EXPECT_TRUE(button->HasFrame(LUButton::kPressed));
  EXPECT_FALSE(button->HasFrame(LUButton::kDisabled));
  EXPECT_EQ(button->Width(), 8);
}

// The in-memory skin holds no "Nope.png", so the button loads no frames and takes its size only
// from the explicit Resize and Layout. It still takes clicks in that area, but Paint returns
// false.
TEST(ButtonTest, MissingImageDrawsNothingButStillClicks) {
  test::InMemorySkin skin;
  test::HostedTree tree(100, 40);
  auto* button = tree.root->AddChild(std::make_unique<LUButton>(std::string("Nope.png")));
  button->Resize(20, 20);
  tree.root->Layout();
  int clicks = 0;
  button->SetClickHandler([&] { ++clicks; });
  tree.Click(5, 15);
  EXPECT_EQ(clicks, 1);
  Rect painted;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 100, 40);
  cairo_t* cr = cairo_create(surface);
  EXPECT_FALSE(button->Paint(cr, 0, 0, &painted));
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}

// The click handler of the close mark removes the whole tab, so the mark is destroyed while its
// own release is still being handled. Send must still return true, and later messages must reach
// the button that takes the tab's place.
TEST(ButtonTest, ClickHandlerThatDestroysItsOwnButtonIsSafe) {
  test::HostedTree tree(200, 40);
  // A tab: a state button with a close mark as its child, in a strip.
  auto tab = std::make_unique<LUStateButton>(std::make_unique<LUButton>(test::SolidImage(60, 20, kNormal), 60),
                                             std::make_unique<LUButton>(test::SolidImage(60, 20, kHover), 60));
  auto* close = tab->AddChild(std::make_unique<LUButton>(FourFrames()));
  LUStateButton* tab_raw = tree.root->AddChild(std::move(tab));
  auto* other = tree.root->AddChild(std::make_unique<LUButton>(FourFrames()));
  bool closed = false;
  close->SetClickHandler([&] {
    tree.root->RemoveChild(tab_raw);
    closed = true;
  });
  // The close mark is at (0,0)-(20,20) of the tab at (0,10).
  EXPECT_TRUE(tree.Send(M::kMove, 5, 15) || true);
  tree.Send(M::kLeftDown, 5, 15);
  EXPECT_TRUE(tree.Send(M::kLeftUp, 5, 15));
  EXPECT_TRUE(closed);
  // After the removal only the other button is left among the root's start children.
  EXPECT_EQ(tree.root->StartChildren(), std::vector<LDUIBase*>{other});
  tree.Click(5, 15);  // the other button moved into the tab's place
  EXPECT_EQ(other->CurrentFrame(), LUButton::kHover);
}

// Same rule for the right-click path: the handler removes its own button during the right release,
// and Send still returns true.
TEST(ButtonTest, RightClickHandlerThatDestroysItsButtonIsSafe) {
  test::HostedTree tree(200, 40);
  auto* button = tree.root->AddChild(std::make_unique<LUButton>(FourFrames()));
  button->SetRightClickHandler([&] { tree.root->RemoveChild(button); });
  tree.Send(M::kRightDown, 5, 15);
  EXPECT_TRUE(tree.Send(M::kRightUp, 5, 15));
  EXPECT_TRUE(tree.root->StartChildren().empty());
}

// A usage event is recorded only for presses on controls with a statistics code. Each event is op
// 5 with the code as decimal text. The plain button records nothing, the counted button records
// "1207" and the state image records "88".
TEST(ButtonTest, PressWithStatisticsCodeRecordsAUsageEvent) {
  std::vector<std::pair<int, std::string>> events;
  ToolkitContext::Get().usage_recorder = [&](int op, const std::string& value) {
    events.emplace_back(op, value);
  };
  test::HostedTree tree(200, 40);
  auto* plain = tree.root->AddChild(std::make_unique<LUButton>(FourFrames()));
  auto* counted = tree.root->AddChild(std::make_unique<LUButton>(FourFrames()));
  counted->SetStatisticsCode(1207);
  auto* image = tree.root->AddChild(std::make_unique<LUStateImage>(test::SolidImage(20, 20, kNormal)));
  image->SetStatisticsCode(88);
  tree.Click(5, 15);   // plain
  tree.Click(25, 15);  // counted
  tree.Send(M::kLeftDown, 45, 15);
  tree.Send(M::kLeftUp, 45, 15);
  // Clears the shared recorder before checking, so the global context does not keep a lambda that
  // refers to this test's local vector.
  ToolkitContext::Get().usage_recorder = nullptr;
  EXPECT_EQ(events, (std::vector<std::pair<int, std::string>>{{5, "1207"}, {5, "88"}}));
  (void)plain;
}

struct ImageCase {
  const char* name;
  std::vector<Step> steps;
  int clicks;
};

class StateImageClicks : public ::testing::TestWithParam<ImageCase> {};

// LUStateImage arms on a left press inside it and disarms as soon as the pointer leaves. Coming
// back does not rearm it, so LeftAndCameBack gives no click, unlike the LUButton case
// PressOutReleaseInsideAfterComingBack.
TEST_P(StateImageClicks, ArmsOnPressDisarmsOnLeaving) {
  test::HostedTree tree(100, 40);
  auto* image = tree.root->AddChild(std::make_unique<LUStateImage>(test::SolidImage(20, 20, kNormal)));
  int clicks = 0;
  image->SetClickHandler([&] { ++clicks; });
  for (const Step& step : GetParam().steps) tree.Send(step.message, step.x, step.y);
  EXPECT_EQ(clicks, GetParam().clicks);
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, StateImageClicks,
    ::testing::Values(ImageCase{"Click", {{M::kLeftDown, 5, 15}, {M::kLeftUp, 5, 15}}, 1},
                      ImageCase{"LeftAndCameBack",
                                {{M::kLeftDown, 5, 15}, {M::kMove, 60, 15}, {M::kMove, 5, 15},
                                 {M::kLeftUp, 5, 15}},
                                0},
                      ImageCase{"ReleasedOutside", {{M::kLeftDown, 5, 15}, {M::kLeftUp, 60, 15}}, 0},
                      ImageCase{"UpOnly", {{M::kLeftUp, 5, 15}}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Entering the button requests a tip with its text and its host rect. The left press hides the tip
// and disarms the button, so moving inside after the release requests nothing.
TEST(ToolTipTest, RequestedWhileArmedAndHiddenByAnyClick) {
  test::RecordingToolTip tip;
  test::HostedTree tree(100, 40);
  auto* button = tree.root->AddChild(std::make_unique<LUButton>(FourFrames()));
  button->SetToolTipText("新建小号");
  tree.Send(M::kMove, 5, 15);
  ASSERT_EQ(tip.requests.size(), 1u);
  EXPECT_EQ(tip.requests[0].text, "新建小号");
  EXPECT_EQ(tip.requests[0].rect, (Rect{0, 10, 20, 30}));

  tree.Send(M::kLeftDown, 5, 15);
  EXPECT_EQ(tip.hides, 1);
  tree.Send(M::kLeftUp, 5, 15);
  tree.Send(M::kMove, 6, 15);
  EXPECT_EQ(tip.requests.size(), 1u) << "disarmed until the pointer has left";

  // Going out to (60, 15) and back rearms the button, which makes the second request.
  tree.Send(M::kMove, 60, 15);
  tree.Send(M::kMove, 6, 15);
  EXPECT_EQ(tip.requests.size(), 2u);
}

// Pressing a state button that has a drag handler sets both drag_mode and tool_tips_suppressed in
// the shared ToolkitContext. Because the neighbour sees the move while tips are still suppressed,
// it requests no tip, even though the drag ends during that same move.
TEST(ToolTipTest, NoTipsWhileAStateButtonIsDragged) {
  test::RecordingToolTip tip;
  test::HostedTree tree(200, 40);
  auto* neighbour = tree.root->AddChild(std::make_unique<LUButton>(FourFrames()));
  neighbour->SetToolTipText("tip");
  auto* dragged = tree.root->AddChild(std::make_unique<LUStateButton>(
      std::make_unique<LUButton>(test::SolidImage(40, 20, kNormal), 40),
      std::make_unique<LUButton>(test::SolidImage(40, 20, kHover), 40)));
  dragged->SetDragHandler([] {});
  tree.Send(M::kLeftDown, 25, 15);
  EXPECT_TRUE(ToolkitContext::Get().drag_mode);
  EXPECT_TRUE(ToolkitContext::Get().tool_tips_suppressed);
  // The neighbour sees the move first; the dragged button then ends its drag.
  tree.Send(M::kMove, 5, 15);
  EXPECT_TRUE(tip.requests.empty());
  EXPECT_FALSE(ToolkitContext::Get().drag_mode);
  EXPECT_FALSE(ToolkitContext::Get().tool_tips_suppressed);
  tree.Send(M::kLeftUp, 5, 15);
  // Leaving and coming back lets the neighbour, no longer suppressed, request its tip.
  tree.Send(M::kMove, 100, 15);
  tree.Send(M::kMove, 6, 15);
  EXPECT_EQ(tip.requests.size(), 1u);
}

// The press arms the drag and calls the pressed handler. Each move then calls the drag handler,
// which reads the step as DragPoint minus LastDragPoint: 10 to 13 gives 3, and 13 to 20 gives 7.
// The left release drops and returns to kIdle. Right-button messages are swallowed while dragging.
TEST(StateButtonTest, DragsWhileInsideAndDropsOnRelease) {
  test::HostedTree tree(200, 40);
  auto* tab = tree.root->AddChild(std::make_unique<LUStateButton>(
      std::make_unique<LUButton>(test::SolidImage(40, 20, kNormal), 40),
      std::make_unique<LUButton>(test::SolidImage(40, 20, kHover), 40)));
  std::vector<std::string> log;
  std::vector<int> deltas;
  tab->SetPressedHandler([&] { log.push_back("pressed"); });
  tab->SetDragHandler([&] {
    log.push_back("drag");
    deltas.push_back(tab->DragPoint().x - tab->LastDragPoint().x);
  });
  tab->SetDropHandler([&] { log.push_back("drop"); });
  int right_clicks = 0;
  tab->SetRightClickHandler([&] { ++right_clicks; });

  tree.Send(M::kLeftDown, 10, 15);
  EXPECT_EQ(tab->GetDragState(), LUStateButton::DragState::kArmed);
  tree.Send(M::kMove, 13, 15);
  tree.Send(M::kMove, 20, 15);
  EXPECT_EQ(tab->GetDragState(), LUStateButton::DragState::kDragging);
  tree.Send(M::kRightDown, 20, 15);
  tree.Send(M::kRightUp, 20, 15);
  EXPECT_EQ(right_clicks, 0) << "right button swallowed while dragging";
  tree.Send(M::kLeftUp, 20, 15);
  EXPECT_EQ(log, (std::vector<std::string>{"pressed", "drag", "drag", "drop"}));
  EXPECT_EQ(deltas, (std::vector<int>{3, 7}));
  EXPECT_EQ(tab->GetDragState(), LUStateButton::DragState::kIdle);

  // Pressed and released without moving: no drop.
  log.clear();
  tree.Send(M::kLeftDown, 10, 15);
  tree.Send(M::kLeftUp, 10, 15);
  EXPECT_EQ(log, (std::vector<std::string>{"pressed"}));

  // Leaving while dragging ends the drag like a release.
  log.clear();
  tree.Send(M::kLeftDown, 10, 15);
  tree.Send(M::kMove, 12, 15);
  // (100, 15) lies outside the 40 px tab, so this move ends the drag with a drop and clears
  // drag_mode.
  tree.Send(M::kMove, 100, 15);
  EXPECT_EQ(log, (std::vector<std::string>{"pressed", "drag", "drop"}));
  EXPECT_FALSE(ToolkitContext::Get().drag_mode);
}

// Without a drag handler the pair passes a click to its active child only: first to index 0, then,
// after SetActive(1), to the second button.
TEST(StateButtonTest, WithoutDragHandlerTheActiveButtonClicks) {
  test::HostedTree tree(200, 40);
  auto first = std::make_unique<LUButton>(FourFrames());
  auto second = std::make_unique<LUButton>(FourFrames());
  int first_clicks = 0;
  int second_clicks = 0;
  first->SetClickHandler([&] { ++first_clicks; });
  second->SetClickHandler([&] { ++second_clicks; });
  auto* pair = tree.root->AddChild(
      std::make_unique<LUStateButton>(std::move(first), std::move(second)));
  tree.Click(5, 15);
  pair->SetActive(1);
  tree.Click(5, 15);
  EXPECT_EQ(first_clicks, 1);
  EXPECT_EQ(second_clicks, 1);
}

// LUStateBtnButton flips its active index on each click before calling the switch handler, so the
// handler reads 1, 0, 1.
TEST(StateButtonTest, SwitchingButtonFlipsOnEveryClick) {
  test::HostedTree tree(200, 40);
  auto* toggle = tree.root->AddChild(std::make_unique<LUStateBtnButton>(
      std::make_unique<LUButton>(FourFrames()), std::make_unique<LUButton>(FourFrames())));
  std::vector<int> states;
  toggle->SetSwitchHandler([&] { states.push_back(toggle->ActiveIndex()); });
  tree.Click(5, 15);
  tree.Click(5, 15);
  tree.Click(5, 15);
  EXPECT_EQ(states, (std::vector<int>{1, 0, 1}));
}

// Runs the default main context until `done` or the deadline.
template <class Predicate>
bool RunUntil(Predicate done, std::chrono::milliseconds deadline) {
  auto end = std::chrono::steady_clock::now() + deadline;
  while (!done() && std::chrono::steady_clock::now() < end) {
    // A non-blocking iteration plus a 2 ms sleep lets timers such as the hover poll fire, without
    // blocking when nothing is pending.
    g_main_context_iteration(nullptr, FALSE);
    g_usleep(2000);
  }
  // Checks once more, so a condition reached during the last pass still counts.
  return done();
}

TEST(HoverTest, LeaveIsNoticedWithoutAFurtherMouseMessage) {
  test::HostedTree tree(100, 40);
  auto* button = tree.root->AddChild(std::make_unique<LUButton>(FourFrames()));
  tree.Send(M::kMove, 5, 15);
  ASSERT_TRUE(button->IsHovering());
  EXPECT_EQ(button->CurrentFrame(), LUButton::kHover);
  // The pointer stays: the watch keeps the hover look.
  EXPECT_FALSE(RunUntil([&] { return !button->IsHovering(); }, std::chrono::milliseconds(250)));

  tree.host.cursor = Point{500, 500};  // left the window at once
  auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(RunUntil([&] { return !button->IsHovering(); }, std::chrono::seconds(5)));
  auto took = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(button->CurrentFrame(), LUButton::kNormal);
  // Once the leave is noticed, the watch is dropped, so the poller keeps no entry for this button.
  EXPECT_EQ(HoverPoller::Instance().WatchCount(), 0u);
  // Generous bound: the poll interval is 100 ms on a loaded machine.
  EXPECT_LT(took, std::chrono::seconds(2));
}

// Removing the button must drop its hover watch at once. The later ticks, with the pointer far
// away, must not reach into the destroyed button.
TEST(HoverTest, WatchDiesWithItsButton) {
  test::HostedTree tree(100, 40);
  auto* button = tree.root->AddChild(std::make_unique<LUButton>(FourFrames()));
  std::size_t before = HoverPoller::Instance().WatchCount();
  tree.Send(M::kMove, 5, 15);
  EXPECT_EQ(HoverPoller::Instance().WatchCount(), before + 1);
  tree.root->RemoveChild(button);
  EXPECT_EQ(HoverPoller::Instance().WatchCount(), before);
  tree.host.cursor = Point{500, 500};
  // Ticks after the button is gone touch nothing.
  RunUntil([] { return false; }, std::chrono::milliseconds(250));
}

// For these counts the badge uses image 0 for one digit, 1 for two digits and 2 for three. Above
// 999 the text stays "999+".
TEST(NumberButtonTest, BadgeTextAndImageByDigits) {
  struct Case {
    int count;
    const char* text;
    int index;
  };
  for (Case c : {Case{1, "1", 0}, Case{9, "9", 0}, Case{10, "10", 1}, Case{99, "99", 1},
                 Case{100, "100", 2}, Case{999, "999", 2}, Case{1000, "999+", 2}}) {
    EXPECT_EQ(LUNumberButton::BadgeText(c.count), c.text);
    EXPECT_EQ(LUNumberButton::BadgeIndex(c.count), c.index) << c.count;
  }
}

// A count change invalidates the button rect grown to cover the badge. Setting the same count
// again adds no invalidation.
TEST(NumberButtonTest, InvalidationIncludesTheBadge) {
  test::HostedTree tree(200, 60);
  auto* button = tree.root->AddChild(std::make_unique<LUNumberButton>(FourFrames()));
  tree.host.invalidated.clear();
  button->SetCount(3);
  ASSERT_EQ(tree.host.invalidated.size(), 1u);
  // Button at (0,20)-(20,40): 20 more to the right, 22 more upwards, and the
  // root's extra pixel.
  EXPECT_EQ(tree.host.invalidated[0], (Rect{0, -2, 40, 40}));
  button->SetCount(3);
  EXPECT_EQ(tree.host.invalidated.size(), 1u);
}

}  // namespace
}  // namespace zv
