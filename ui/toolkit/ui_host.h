// What a control tree needs from the real window that hosts it. The GTK host
// (UIHostArea) implements it; the tree itself knows no window system, so tests
// can host a tree in a plain object. Interface thread only.
#pragma once

#include "ui/toolkit/geometry.h"

namespace zv {

class IUIHost {
 public:
  virtual ~IUIHost() = default;

  // Marks the rectangle (host coordinates) for repainting and repaints it as
  // soon as possible; nothing happens while the host is hidden.
  virtual void InvalidateHost(const Rect& rect) = 0;
  // Repaints whatever is pending at once.
  virtual void RefreshHost() = 0;
  // The pointer's current position in host coordinates.
  virtual Point CursorPosition() const = 0;
  // Converts a host point to screen coordinates.
  virtual Point HostToScreen(Point point) const = 0;
  virtual bool IsHostVisible() const = 0;
};

}  // namespace zv
