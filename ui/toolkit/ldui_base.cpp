/*
 * Default behaviour of a windowless control: it handles no message and paints nothing, and every
 * coordinate conversion walks the parent chain, each level adding or removing its own rectangle's
 * origin.
 */
#include "ui/toolkit/ldui_base.h"

namespace zv {

bool LDUIBase::HandleMessage(MouseMessage, unsigned, Point) { return false; }

// Clears `painted` too, so a caller reading it never sees an old value.
bool LDUIBase::Paint(cairo_t*, int, int, Rect* painted) {
  if (painted) *painted = Rect{};
  return false;
}

// Keeps width and height: a 40x20 control at (0,0) moved to (5,5) becomes (5,5)-(45,25).
void LDUIBase::MoveTo(int x, int y) {
  rect_ = Rect::FromSize(x, y, rect_.Width(), rect_.Height());
}

// The top-left corner stays fixed; a negative value leaves that side where it was.
void LDUIBase::Resize(int width, int height) {
  if (width >= 0) rect_.right = rect_.left + width;
  if (height >= 0) rect_.bottom = rect_.top + height;
}

void LDUIBase::SetParent(LDUIBase* parent) { parent_ = parent; }

// A detached control repaints nothing. A local rect is shifted by this control's origin, and with
// no rect the whole rect_, already in parent coordinates, is passed up.
void LDUIBase::Invalidate(const std::optional<Rect>& rect) {
  if (!parent_) return;
  Rect in_parent = rect ? rect->Offset(rect_.left, rect_.top) : rect_;
  parent_->Invalidate(in_parent);
}

Rect LDUIBase::RectToLocal(const Rect& rect) const {
  Rect local = rect.Offset(-rect_.left, -rect_.top);
  return parent_ ? parent_->RectToLocal(local) : local;
}

Point LDUIBase::PointToLocal(Point point) const {
  Point local{point.x - rect_.left, point.y - rect_.top};
  return parent_ ? parent_->PointToLocal(local) : local;
}

Rect LDUIBase::RectToHost(const Rect& rect) const {
  Rect in_parent = rect.Offset(rect_.left, rect_.top);
  return parent_ ? parent_->RectToHost(in_parent) : in_parent;
}

Point LDUIBase::PointToHost(Point point) const {
  Point in_parent{point.x + rect_.left, point.y + rect_.top};
  return parent_ ? parent_->PointToHost(in_parent) : in_parent;
}

void LDUIBase::Refresh() {
  if (parent_) parent_->Refresh();
}

IUIHost* LDUIBase::Host() const { return parent_ ? parent_->Host() : nullptr; }

// HitTest compares against rect_, which is in parent coordinates, so the host point is converted
// by the parent, not by this control.
Point LDUIBase::PointToParent(Point point) const {
  return parent_ ? parent_->PointToLocal(point) : point;
}

bool LDUIBase::HitTest(Point point) const { return rect_.Contains(PointToParent(point)); }

Rect LDUIBase::RectInHost() const {
  return parent_ ? parent_->RectToHost(rect_) : rect_;
}

}  // namespace zv
