// Integer points and rectangles of the control tree. A rectangle is half-open:
// it holds the pixels from (left, top) up to but not including (right, bottom).
#pragma once

#include <algorithm>

namespace zv {

struct Point {
  int x = 0;
  int y = 0;

  friend bool operator==(const Point&, const Point&) = default;
};

struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  static Rect FromSize(int x, int y, int width, int height) {
    return Rect{x, y, x + width, y + height};
  }

  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool IsEmpty() const { return right <= left || bottom <= top; }
  bool Contains(Point p) const {
    return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
  }
  Rect Offset(int dx, int dy) const {
    return Rect{left + dx, top + dy, right + dx, bottom + dy};
  }
  // The smallest rectangle holding both; an empty rectangle adds nothing.
  Rect Union(const Rect& other) const {
    if (other.IsEmpty()) return *this;
    if (IsEmpty()) return other;
    return Rect{std::min(left, other.left), std::min(top, other.top),
                std::max(right, other.right), std::max(bottom, other.bottom)};
  }

  friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace zv
