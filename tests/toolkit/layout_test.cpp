// Layout of groups, coordinate conversion and hit-testing.
#include <gtest/gtest.h>

#include "tests/toolkit/tree_fixtures.h"
#include "ui/toolkit/lu_blank.h"
#include "ui/toolkit/lu_button.h"
#include "ui/toolkit/lu_menu_button.h"

namespace zv {
namespace {

using Axis = LDUISubGroup::Axis;

// Builds a fixed-size LUBlank and sets its cross-axis alignment; the default centres it, which the
// coordinate and invalidation tests rely on.
std::unique_ptr<LUBlank> Blank(int width, int height, int align = kAlignCenter) {
  auto blank = std::make_unique<LUBlank>(width, height);
  blank->SetAlign(align);
  return blank;
}

// One table row: sizes and aligns are parallel vectors and expected holds one rectangle per child
// in the same order, so all three must have the same length.
struct LayoutCase {
  const char* name;
  Axis axis;
  int spacing;
  std::vector<std::pair<int, int>> sizes;  // width, height
  std::vector<int> aligns;
  std::vector<Rect> expected;
};

class GroupLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(GroupLayout, PlacesChildrenAlongTheAxis) {
  const LayoutCase& c = GetParam();
  LDUISubGroup group(c.axis, c.spacing);
  // The group is sized before children are added, so each AddChild is laid out against the 200 x
  // 40 area the expected rectangles assume.
  group.Resize(200, 40);
  std::vector<LDUIBase*> children;
  for (std::size_t i = 0; i < c.sizes.size(); ++i) {
    children.push_back(
        group.AddChild(Blank(c.sizes[i].first, c.sizes[i].second, c.aligns[i])));
  }
  for (std::size_t i = 0; i < children.size(); ++i) {
    EXPECT_EQ(children[i]->GetRect(), c.expected[i]) << c.name << " child " << i;
  }
}

// In "spacing before each", spacing 5 comes before every child, the first included, so the 10-wide
// child spans 5..15 and the next starts at 15 + 5 = 20. In "vertical right and centre", the
// 20-wide child centres at (200 - 20) / 2 = 90, and starts at the first child's end 12 plus
// spacing 2, which is 14.
INSTANTIATE_TEST_SUITE_P(
    Cases, GroupLayout,
    ::testing::Values(
        LayoutCase{"centred", Axis::kHorizontal, 0, {{10, 10}, {20, 20}}, {0, 0},
                   {Rect{0, 15, 10, 25}, Rect{10, 10, 30, 30}}},
        LayoutCase{"spacing before each", Axis::kHorizontal, 5, {{10, 10}, {20, 20}}, {0, 0},
                   {Rect{5, 15, 15, 25}, Rect{20, 10, 40, 30}}},
        LayoutCase{"bottom and top", Axis::kHorizontal, 0, {{10, 10}, {10, 10}, {10, 10}},
                   {kAlignBottom, kAlignTopOrLeft, kAlignRight},
                   {Rect{0, 30, 10, 40}, Rect{10, 0, 20, 10}, Rect{20, 0, 30, 10}}},
        LayoutCase{"vertical right and centre", Axis::kVertical, 2, {{10, 10}, {20, 6}},
                   {kAlignRight, kAlignCenter}, {Rect{190, 2, 200, 12}, Rect{90, 14, 110, 20}}},
        LayoutCase{"vertical bottom code is left", Axis::kVertical, 0, {{10, 10}}, {kAlignBottom},
                   {Rect{0, 0, 10, 10}}}),
    [](const auto& info) {
      // Parameter names may hold only letters, digits and underscores, so every other character
      // becomes '_'; the cast keeps isalnum from receiving a negative char.
      std::string name = info.param.name;
      for (char& ch : name) {
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      }
      return name;
    });

TEST(GroupLayoutTest, EndListHugsTheFarEdgeFirstAddedOutermost) {
  LDUISubGroup group(Axis::kHorizontal, 4);
  group.Resize(100, 20);
  LDUIBase* first = group.AddEndChild(Blank(10, 20));
  LDUIBase* second = group.AddEndChild(Blank(20, 20));
  // With spacing 4 in a 100-wide group, the first end child ends at 100 - 4 = 96 and spans 86..96;
  // the second ends 4 before that, at 82, and spans 62..82.
  EXPECT_EQ(first->GetRect(), (Rect{86, 0, 96, 20}));
  EXPECT_EQ(second->GetRect(), (Rect{62, 0, 82, 20}));
}

TEST(GroupLayoutTest, FlexibleSubGroupTakesWhatIsLeftAndFillFillsTheCross) {
  LDUISubGroup group(Axis::kHorizontal, 0);
  group.Resize(300, 30);
  group.AddChild(Blank(50, 30));
  auto* middle = group.AddChild(std::make_unique<LDUISubGroup>(Axis::kHorizontal));
  middle->SetFill(true);
  auto* fixed = group.AddChild(std::make_unique<LDUISubGroup>(Axis::kHorizontal));
  fixed->SetFixedSize(40, 10);
  group.AddEndChild(Blank(60, 30));
  // The flexible middle group gets 300 - 50 - 40 - 60 = 150, so it spans 50..200 and, filling,
  // takes the full 30 height; the 40 x 10 group follows at 200 and is centred to 10..20.
  EXPECT_EQ(middle->GetRect(), (Rect{50, 0, 200, 30}));
  EXPECT_EQ(fixed->GetRect(), (Rect{200, 10, 240, 20}));

  group.Resize(400, 30);
  // Only the flexible group grows: 400 - 50 - 40 - 60 = 250.
  EXPECT_EQ(middle->Width(), 250);
  // UsedLength is expected to be 50 + 250 + 40 = 340, the start-side children only, without the
  // 60-pixel end child.
  EXPECT_EQ(group.UsedLength(), 340);
}

TEST(GroupLayoutTest, FixedSizeWinsOverTheParentsSize) {
  LDUISubGroup group(Axis::kHorizontal);
  // A zero in the fixed size leaves that dimension to Resize, so the height follows the 30 passed
  // below while the width stays 120.
  group.SetFixedSize(120, 0);
  group.Resize(500, 30);
  EXPECT_EQ(group.Width(), 120);
  EXPECT_EQ(group.Height(), 30);
}

TEST(GroupLayoutTest, TopChildIsNeverMovedByTheLayout) {
  LDUISubGroup group(Axis::kHorizontal);
  group.Resize(100, 20);
  auto* a = group.AddChild(Blank(10, 20));
  auto* b = group.AddChild(Blank(10, 20));
  group.SetTopChild(a);
  a->MoveTo(55, 0);
  // The expectations show b placed at 0 by the layout while a, as top child, keeps the 55 set by
  // MoveTo.
  group.MoveChild(b, 0);
  EXPECT_EQ(a->GetRect().left, 55);
  EXPECT_EQ(b->GetRect().left, 0);
}

TEST(CoordinatesTest, ConvertsThroughNestedGroups) {
  test::HostedTree tree(300, 100);
  auto* outer = tree.root->AddChild(std::make_unique<LDUISubGroup>(Axis::kVertical));
  outer->SetFixedSize(100, 80);
  auto* inner = outer->AddChild(std::make_unique<LDUISubGroup>(Axis::kHorizontal, 3));
  inner->SetFixedSize(60, 30);
  auto* leaf = inner->AddChild(Blank(10, 10));
  // outer at (0,10); inner centred across: x = 20, y = 0; leaf at (3, 10).
  EXPECT_EQ(outer->GetRect(), (Rect{0, 10, 100, 90}));
  EXPECT_EQ(inner->GetRect(), (Rect{20, 0, 80, 30}));
  // The host rectangle adds every ancestor's offset: x = 0 + 20 + 3 = 23, y = 10 + 0 + 10 = 20.
  EXPECT_EQ(leaf->RectInHost(), (Rect{23, 20, 33, 30}));
  // (25, 21) minus the leaf's host origin (23, 20) gives (2, 1); PointToHost reverses it.
  EXPECT_EQ(leaf->PointToLocal(Point{25, 21}), (Point{2, 1}));
  EXPECT_EQ(leaf->PointToHost(Point{2, 1}), (Point{25, 21}));
  EXPECT_EQ(leaf->RectToLocal(Rect{23, 20, 33, 30}), (Rect{0, 0, 10, 10}));
  EXPECT_EQ(leaf->RectToHost(Rect{0, 0, 1, 1}), (Rect{23, 20, 24, 21}));

  struct Probe {
    Point point;
    bool inside;
  };
  // The probes show that hit-testing includes the left and top edges and excludes the right and
  // bottom ones: 23..32 and 20..29 are inside, while 33, 30 and 22 are not.
  for (Probe probe : {Probe{{23, 20}, true}, Probe{{32, 29}, true}, Probe{{33, 25}, false},
                      Probe{{25, 30}, false}, Probe{{22, 25}, false}}) {
    EXPECT_EQ(leaf->HitTest(probe.point), probe.inside) << probe.point.x << "," << probe.point.y;
  }
}

TEST(InvalidateTest, RootGrowsOnePixelUpAndStaysQuietWhileHidden) {
  test::HostedTree tree(200, 40);
  auto* leaf = tree.root->AddChild(Blank(10, 10));
  tree.host.invalidated.clear();
  leaf->Invalidate();
  ASSERT_EQ(tree.host.invalidated.size(), 1u);
  // The 10 x 10 leaf is centred at 15..25 in the 40-high root; the rectangle sent to the host
  // starts one pixel higher, at 14.
  EXPECT_EQ(tree.host.invalidated[0], (Rect{0, 14, 10, 25}));
  leaf->Invalidate(Rect{0, -15, 2, 2});  // top at 0 in the host: not grown
  // The local top -15 plus the leaf's top 15 gives 0, and the bottom 2 + 15 gives 17.
  EXPECT_EQ(tree.host.invalidated[1], (Rect{0, 0, 2, 17}));

  tree.host.visible = false;
  leaf->Invalidate();
  // With the host reporting itself hidden, Invalidate sends nothing, so the list keeps its two
  // entries.
  EXPECT_EQ(tree.host.invalidated.size(), 2u);
}

// A 200 x 20 root with overflow on and six 30-wide buttons, each recording its index when clicked;
// their 6 x 30 = 180 pixels fit until the root shrinks.
class OverflowTest : public ::testing::Test {
 protected:
  OverflowTest() {
    // The more button's 12 x 12 image is served under this path; its 12 pixels are what the more
    // button takes from the narrowed root below.
    skin.Add("BtnMore.png", test::SolidImage(12, 12, 0xFF000000));
    tree.root->SetOverflow(true);
    for (int i = 0; i < 6; ++i) {
      auto button = std::make_unique<LUButton>(test::SolidImage(30, 20, 0xFF0000FF), 30);
      button->SetClickHandler([this, i] { clicked.push_back(i); });
      buttons.push_back(tree.root->AddChild(std::move(button)));
    }
  }

  // skin and popups are declared before tree, so they are built first and destroyed last; the
  // tree's destructor then closes the current popup while the factory is still registered.
  test::InMemorySkin skin;
  test::ObjectPopupFactory popups;
  test::HostedTree tree{200, 20};
  std::vector<LUButton*> buttons;
  std::vector<int> clicked;
};

TEST_F(OverflowTest, EverythingFitsWithoutMoreButton) {
  EXPECT_EQ(tree.root->MoreButton(), nullptr);
  EXPECT_TRUE(tree.root->OverflowChildren().empty());
  EXPECT_EQ(tree.root->UsedLength(), 180);
}

TEST_F(OverflowTest, HiddenChildrenComeBackWhenTheGroupGrows) {
  tree.root->Resize(100, 20);
  // 100 - 12 for the more button leaves room for two 30-pixel buttons.
  ASSERT_NE(tree.root->MoreButton(), nullptr);
  EXPECT_EQ(tree.root->StartChildren().size(), 2u);
  EXPECT_EQ(tree.root->OverflowChildren(),
            (std::vector<LDUIBase*>{buttons[2], buttons[3], buttons[4], buttons[5]}));
  // The more button follows the two visible buttons at x 60 and is centred across: (20 - 12) / 2 =
  // 4, giving 4..16.
  EXPECT_EQ(tree.root->MoreButton()->GetRect(), (Rect{60, 4, 72, 16}));

  tree.Click(100, 10);  // where button 3 would be: nothing there now
  EXPECT_TRUE(clicked.empty());

  tree.root->Resize(300, 20);
  EXPECT_EQ(tree.root->MoreButton(), nullptr);
  EXPECT_EQ(tree.root->StartChildren().size(), 6u);
  // With all six shown, x 100 falls in button 3's span, 90..120.
  tree.Click(100, 10);
  EXPECT_EQ(clicked, std::vector<int>{3});
}

TEST_F(OverflowTest, MoreButtonListsHiddenChildrenAndAClickInsideClosesTheList) {
  tree.root->Resize(100, 20);
  // x 65 is inside the more button's span, 60..72.
  tree.Click(65, 10);
  ASSERT_EQ(popups.popups.size(), 1u);
  test::ObjectPopup& popup = *popups.popups[0];
  ASSERT_TRUE(popup.IsOpen());
  EXPECT_EQ(popup.Content().StartChildren(),
            (std::vector<LDUIBase*>{buttons[2], buttons[3], buttons[4], buttons[5]}));
  // The list stacks the four 30 x 20 buttons, so it is 30 wide and 4 x 20 = 80 high; placed below
  // the more button, its screen rectangle starts at the button's host bottom-left (60, 16) plus
  // the origin.
  EXPECT_EQ(popup.Content().Width(), 30);
  EXPECT_EQ(popup.Content().Height(), 80);
  EXPECT_EQ(popup.Content().Background(), LDUISubGroup::kOverflowBackground);
  // Below the more button, in screen coordinates (host origin 100, 50).
  EXPECT_EQ(popup.ScreenRect(), (Rect{160, 66, 190, 146}));
  EXPECT_TRUE(tree.root->MoreButton()->IsPopupOpen());
  EXPECT_EQ(tree.root->MoreButton()->CurrentFrame(), LUButton::kNormal);

  // Button 4 is the third row of the popup.
  LDUIGroup& list = popup.Content();
  // Rows are 20 high, so y 45 lies in 40..60; the move before the press matches what a pointer
  // sends.
  list.HandleMessage(MouseMessage::kMove, 0, Point{5, 45});
  list.HandleMessage(MouseMessage::kLeftDown, 0, Point{5, 45});
  list.HandleMessage(MouseMessage::kLeftUp, 0, Point{5, 45});
  EXPECT_EQ(clicked, std::vector<int>{4});
  // The click closes the popup, yet the button stays in the overflow list with the root as its
  // parent again.
  EXPECT_FALSE(popup.IsOpen());
  EXPECT_FALSE(tree.root->MoreButton()->IsPopupOpen());
  EXPECT_EQ(tree.root->OverflowChildren().size(), 4u);
  EXPECT_EQ(buttons[4]->Parent(), tree.root.get());
}

TEST_F(OverflowTest, RemovingAnOverflowedChildWhileItsListIsOpen) {
  tree.root->Resize(100, 20);
  tree.Click(65, 10);
  ASSERT_EQ(popups.popups.size(), 1u);
  // Removing a button shown in the open list closes that list; at width 400 the five remaining
  // buttons (150 pixels) all fit.
  tree.root->RemoveChild(buttons[5]);
  EXPECT_FALSE(popups.popups[0]->IsOpen());
  EXPECT_EQ(tree.root->OverflowChildren().size(), 3u);
  tree.root->Resize(400, 20);
  EXPECT_EQ(tree.root->StartChildren().size(), 5u);
}

}  // namespace
}  // namespace zv
