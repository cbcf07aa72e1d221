/*
 * Classifies a point against the frame's border strips and maps each zone to a CSS cursor name.
 * Corners are tested before edges, so a point lying in two strips gets a diagonal zone.
 */
#include "core/tabstrip/frame_hit_test.h"

namespace zv {

FrameZone HitTestFrameBorder(int x, int y, int width, int height, bool resizable) {
  if (!resizable) return FrameZone::kInside;
  const bool left = x < kFrameBorderWidth;
  // With a width of 816 and a 2-pixel border, x values 0 and 1 are left, and 814 and 815 are
  // right.
  const bool right = x >= width - kFrameBorderWidth;
  const bool top = y < kFrameBorderWidth;
  const bool bottom = y >= height - kFrameBorderWidth;
  if (left && top) return FrameZone::kTopLeft;
  if (right && top) return FrameZone::kTopRight;
  if (left && bottom) return FrameZone::kBottomLeft;
  if (right && bottom) return FrameZone::kBottomRight;
  if (left) return FrameZone::kLeft;
  if (right) return FrameZone::kRight;
  if (top) return FrameZone::kTop;
  if (bottom) return FrameZone::kBottom;
  return FrameZone::kInside;
}

const char* CursorNameForZone(FrameZone zone) {
  switch (zone) {
    case FrameZone::kLeft:
    case FrameZone::kRight:
      return "ew-resize";
    case FrameZone::kTop:
    case FrameZone::kBottom:
      return "ns-resize";
    case FrameZone::kTopLeft:
    case FrameZone::kBottomRight:
      return "nwse-resize";
    case FrameZone::kTopRight:
    case FrameZone::kBottomLeft:
      return "nesw-resize";
    case FrameZone::kInside:
      return nullptr;
  }
  // Not reached for valid enum values; it keeps every path returning a value.
  return nullptr;
}

}  // namespace zv
