/*
 * Checks the stacking list of window handles: Shown puts a new handle on top and returns whether
 * the list changed, Hidden removes one, and TopDown lists the newest first. Once kCapacity handles
 * are listed, further ones are refused until one is hidden.
 */
#include <gtest/gtest.h>

#include "core/tabstrip/window_stacking_list.h"

namespace zv {
namespace {

using Handles = std::vector<WindowStackingList::Handle>;

TEST(WindowStackingList, NewestOnTopAndHiddenWindowsLeave) {
  WindowStackingList list;
  EXPECT_TRUE(list.Shown(1));
  EXPECT_TRUE(list.Shown(2));
  EXPECT_FALSE(list.Shown(1));  // already listed: no restack
  EXPECT_TRUE(list.Shown(3));
  EXPECT_EQ(list.TopDown(), (Handles{3, 2, 1}));
  EXPECT_TRUE(list.Hidden(2));
  EXPECT_FALSE(list.Hidden(2));
  EXPECT_EQ(list.TopDown(), (Handles{3, 1}));
  EXPECT_TRUE(list.Shown(2));
  EXPECT_EQ(list.TopDown(), (Handles{2, 3, 1}));
}

TEST(WindowStackingList, AHundredAndFirstWindowIsNotTracked) {
  WindowStackingList list;
  for (WindowStackingList::Handle h = 1; h <= WindowStackingList::kCapacity; ++h)
    ASSERT_TRUE(list.Shown(h));
  EXPECT_FALSE(list.Shown(1000));
  EXPECT_EQ(list.TopDown().size(), WindowStackingList::kCapacity);
  // Hiding one handle frees a slot, so the handle that was refused before now goes in, on top.
  list.Hidden(50);
  EXPECT_TRUE(list.Shown(1000));
  EXPECT_EQ(list.TopDown().front(), 1000u);
}

}  // namespace
}  // namespace zv
