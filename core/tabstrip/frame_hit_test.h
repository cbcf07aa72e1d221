// Where a point on the frame falls: one of the resize zones of the 2-pixel
// border, the caption strip (top 34 pixels of the top panel, for moving and
// double-click maximising), or the inside. Plain geometry, no window system.
#pragma once

namespace zv {

inline constexpr int kFrameBorderWidth = 2;
inline constexpr int kFrameCaptionHeight = 34;
inline constexpr int kFrameMinWidth = 816;
inline constexpr int kFrameMinHeight = 500;
inline constexpr int kTopPanelHeightMaximized = 92;
inline constexpr int kTopPanelHeightNormal = 102;

enum class FrameZone {
  kInside,
  kLeft,
  kRight,
  kTop,
  kTopLeft,
  kTopRight,
  kBottom,
  kBottomLeft,
  kBottomRight,
};

// Zone of (x, y) in a frame `width` x `height` pixels. A maximised or full
// screen frame has no border and so no resize zones.
FrameZone HitTestFrameBorder(int x, int y, int width, int height, bool resizable);

// The cursor name (CSS cursor names, as GDK knows them) for a zone, or
// nullptr for the inside.
const char* CursorNameForZone(FrameZone zone);

}  // namespace zv
