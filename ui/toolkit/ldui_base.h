// Root of every windowless control: a rectangle relative to the parent, the
// parent link, and the virtual interface through which hosts forward mouse
// messages (points in host coordinates) and paint. Controls are owned by
// their parent container; the root group belongs to its host window.
// Interface thread only.
#pragma once

#include <cairo.h>

#include <memory>
#include <optional>

#include "ui/toolkit/geometry.h"
#include "ui/toolkit/mouse_message.h"

namespace zv {

class IUIHost;

// How a child sits across its group's axis.
enum ChildAlign : int {
  kAlignCenter = 0,
  kAlignTopOrLeft = 1,
  kAlignBottom = 2,  // in a horizontal group
  kAlignRight = 4,   // in a vertical group
};

class LDUIBase {
 public:
  LDUIBase() = default;
  LDUIBase(const LDUIBase&) = delete;
  LDUIBase& operator=(const LDUIBase&) = delete;
  virtual ~LDUIBase() = default;

  // `point` is in host coordinates. Answers whether the control handled it.
  virtual bool HandleMessage(MouseMessage message, unsigned key_flags, Point point);
  // Paints at the parent's offset in the host; reports the painted rectangle
  // (host coordinates) in `painted` and whether anything was painted.
  virtual bool Paint(cairo_t* cr, int offset_x, int offset_y, Rect* painted);
  virtual void MoveTo(int x, int y);
  // -1 keeps that dimension.
  virtual void Resize(int width, int height);
  virtual void SetParent(LDUIBase* parent);
  // Repaints `rect` (local coordinates), or the whole control.
  virtual void Invalidate(const std::optional<Rect>& rect = std::nullopt);
  // Host coordinates to this control's own coordinates.
  virtual Rect RectToLocal(const Rect& rect) const;
  virtual Point PointToLocal(Point point) const;
  // This control's own coordinates to host coordinates.
  virtual Rect RectToHost(const Rect& rect) const;
  virtual Point PointToHost(Point point) const;
  // Asks the host to repaint at once.
  virtual void Refresh();
  // The window hosting the tree, or none while the control is detached.
  virtual IUIHost* Host() const;

  const Rect& GetRect() const { return rect_; }
  int Width() const { return rect_.Width(); }
  int Height() const { return rect_.Height(); }
  LDUIBase* Parent() const { return parent_; }

  // Alignment across the axis of the group holding this control.
  int Align() const { return align_; }
  void SetAlign(int align) { align_ = align; }

  // True when `point` (host coordinates) lies inside this control.
  bool HitTest(Point point) const;
  // The control's rectangle in host coordinates.
  Rect RectInHost() const;

  // Expires when the control is destroyed: code that calls out to handlers
  // checks it before touching the control again.
  std::weak_ptr<void> LifeToken() const { return life_; }

 protected:
  // Parent coordinates of a host point (host coordinates for a root).
  Point PointToParent(Point point) const;

  Rect rect_;

 private:
  LDUIBase* parent_ = nullptr;
  int align_ = kAlignCenter;
  std::shared_ptr<char> life_ = std::make_shared<char>();
};

}  // namespace zv
