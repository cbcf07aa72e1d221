// Slider arithmetic and its mouse state machine.
#include <gtest/gtest.h>

#include "tests/toolkit/tree_fixtures.h"
#include "ui/toolkit/lu_slider.h"

namespace zv {
namespace {

using M = MouseMessage;

// A slider of the speed group: range 100..2000, 120 wide (track 97 long),
// thumb 10 x 10, at (0, 0) of a host that holds nothing else.
struct SliderTree {
  // The track image is width wide and the thumb 10 x 10; top-left alignment plus Layout put the
  // slider at (0, 0), so host and slider coordinates agree.
  explicit SliderTree(int width = 120, int minimum = 100, int maximum = 2000)
      : tree(300, 20) {
    slider = tree.root->AddChild(std::make_unique<LUSlider>(
        test::SolidImage(width, 6, 0xFF808080), test::SolidImage(10, 10, 0xFF0000FF), minimum,
        maximum));
    slider->SetAlign(kAlignTopOrLeft);
    tree.root->Layout();
    // Both handlers record every value they are given, in order, for the tests to compare.
    slider->SetTrackingHandler([this](int v) { tracked.push_back(v); });
    slider->SetChangeHandler([this](int v) { changed.push_back(v); });
  }

  test::HostedTree tree;
  LUSlider* slider;
  std::vector<int> tracked;
  std::vector<int> changed;
};

struct JumpCase {
  int x;
  int value;
};

class SliderJump : public ::testing::TestWithParam<JumpCase> {};

TEST_P(SliderJump, ClickOffTheThumbJumpsToAMultipleOfTen) {
  SliderTree t;
  // At 2000 the thumb covers 97..107, so every click x here, up to 95, is off the thumb.
  t.slider->SetValue(2000);  // thumb at the far end, out of the way
  t.tree.Send(M::kLeftDown, GetParam().x, 5);
  t.tree.Send(M::kLeftUp, GetParam().x, 5);
  EXPECT_EQ(t.slider->Value(), GetParam().value);
  // All listed values differ from 2000, so a change is expected in every case.
  if (GetParam().value != 2000) {
    EXPECT_EQ(t.changed, std::vector<int>{GetParam().value});
  }
  // A click off the thumb reports only the final value, never a tracking one.
  EXPECT_TRUE(t.tracked.empty());
}

// v = 100 + (x - 11) * 1900 / 97, then rounded down to a multiple of 10.
INSTANTIATE_TEST_SUITE_P(Cases, SliderJump,
                         ::testing::Values(JumpCase{0, 100}, JumpCase{11, 100},
                                           JumpCase{12, 110},  // 119.58 -> 110
                                           JumpCase{20, 270},  // 276.29 -> 270
                                           JumpCase{59, 1040},  // 1040.2 -> 1040
                                           JumpCase{60, 1050},  // 1059.8 -> 1050
                                           JumpCase{95, 1740}));

TEST(SliderTest, ThumbPositionFollowsTheValue) {
  SliderTree t;
  struct Case {
    int value;
    int left;
  };
  // Thumb left is (value - 100) x 97 / 1900, so 1050 gives 48.5, cut to 48; 50 and 25600 are
  // clamped to the ends, 0 and 97.
  for (Case c : {Case{100, 0}, Case{2000, 97}, Case{1050, 48}, Case{50, 0}, Case{25600, 97}}) {
    t.slider->SetValue(c.value);
    EXPECT_EQ(t.slider->ThumbRect().left, c.left) << c.value;
    EXPECT_EQ(t.slider->ThumbRect().top, 0);
  }
}

TEST(SliderTest, DraggingTracksThenReportsTheChoice) {
  SliderTree t;
  // At value 100 the thumb spans 0..10, so x 3 grabs it.
  t.tree.Send(M::kLeftDown, 3, 5);  // on the thumb at value 100
  EXPECT_TRUE(t.slider->IsDragging());
  t.tree.Send(M::kMove, 20, 5);
  t.tree.Send(M::kMove, 20, 15);  // same column: no change
  t.tree.Send(M::kMove, 250, 5);  // far beyond the end: clamped
  t.tree.Send(M::kLeftUp, 250, 5);
  EXPECT_FALSE(t.slider->IsDragging());
  // The move to 20 gives 100 + 9 x 1900 / 97, about 276, rounded down to 270; the same-column move
  // adds nothing; x 250 clamps to 2000.
  EXPECT_EQ(t.tracked, (std::vector<int>{270, 2000}));
  EXPECT_EQ(t.changed, std::vector<int>{2000});
}

TEST(SliderTest, SetValueClampsAndReportsChanges) {
  SliderTree t;
  // SetValue returns whether the stored value changed and calls neither handler.
  EXPECT_FALSE(t.slider->SetValue(50));  // clamps to 100, already there
  EXPECT_TRUE(t.slider->SetValue(500));
  EXPECT_FALSE(t.slider->SetValue(500));
  EXPECT_TRUE(t.tracked.empty());
  EXPECT_TRUE(t.changed.empty());
}

struct DegenerateCase {
  const char* name;
  int width;
  int minimum;
  int maximum;
};

class DegenerateSlider : public ::testing::TestWithParam<DegenerateCase> {};

TEST_P(DegenerateSlider, DividesByNothingAndStaysAtTheMinimum) {
  const DegenerateCase& c = GetParam();
  // A 120-wide slider with a 97-pixel track means the track is the width minus 23. Narrow23 leaves
  // a zero track and Narrow10 a negative one, while OneValue and Inverted leave no range; each
  // must keep the thumb at 0 and the value at the minimum.
  SliderTree t(c.width, c.minimum, c.maximum);
  EXPECT_EQ(t.slider->ThumbRect().left, 0);
  // Press, move one pixel and release at the left, the middle and the right.
  for (int x : {0, c.width / 2, c.width - 1}) {
    t.tree.Send(M::kLeftDown, x, 5);
    t.tree.Send(M::kMove, x + 1, 5);
    t.tree.Send(M::kLeftUp, x + 1, 5);
    EXPECT_EQ(t.slider->Value(), c.minimum);
  }
  EXPECT_EQ(t.slider->ValueAt(c.width), c.minimum);
}

INSTANTIATE_TEST_SUITE_P(Cases, DegenerateSlider,
                         ::testing::Values(DegenerateCase{"Narrow23", 23, 100, 2000},
                                           DegenerateCase{"Narrow10", 10, 100, 2000},
                                           DegenerateCase{"OneValue", 120, 500, 500},
                                           DegenerateCase{"Inverted", 120, 500, 100}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zv
