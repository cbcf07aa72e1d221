/*
 * Checks HitTestFrameBorder, which puts a point of a 1000 by 600 window into a border zone or the
 * inside, and CursorNameForZone, which names the resize cursor for a zone.
 */
#include <gtest/gtest.h>

#include "core/tabstrip/frame_hit_test.h"

namespace zv {
namespace {

// The border is two pixels wide: coordinates 0 and 1 are edge and 2 is inside, so (1,1) is still
// the corner and (2,2) is inside. With the last argument false, even (0,0) is inside.
TEST(FrameHitTest, TwoPixelBorderZones) {
  struct Case {
    int x, y;
    FrameZone zone;
  } cases[] = {
      {0, 0, FrameZone::kTopLeft},      {1, 1, FrameZone::kTopLeft},
      {999, 0, FrameZone::kTopRight},   {0, 599, FrameZone::kBottomLeft},
      {998, 598, FrameZone::kBottomRight},
      {0, 300, FrameZone::kLeft},       {999, 300, FrameZone::kRight},
      {500, 1, FrameZone::kTop},        {500, 598, FrameZone::kBottom},
      {2, 2, FrameZone::kInside},       {997, 597, FrameZone::kInside},
  };
  for (const Case& c : cases)
    EXPECT_EQ(HitTestFrameBorder(c.x, c.y, 1000, 600, true), c.zone) << c.x << "," << c.y;
  EXPECT_EQ(HitTestFrameBorder(0, 0, 1000, 600, false), FrameZone::kInside);
}

TEST(FrameHitTest, CursorsFollowTheEdges) {
  EXPECT_STREQ(CursorNameForZone(FrameZone::kLeft), "ew-resize");
  EXPECT_STREQ(CursorNameForZone(FrameZone::kBottom), "ns-resize");
  EXPECT_STREQ(CursorNameForZone(FrameZone::kBottomRight), "nwse-resize");
  EXPECT_STREQ(CursorNameForZone(FrameZone::kTopRight), "nesw-resize");
  EXPECT_EQ(CursorNameForZone(FrameZone::kInside), nullptr);
}

}  // namespace
}  // namespace zv
