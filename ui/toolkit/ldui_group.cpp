/*
 * A root group sends repaints, refreshes and host lookups to its attached host; once it has a
 * parent it acts as an ordinary sub-group and defers to the base class.
 */
#include "ui/toolkit/ldui_group.h"

#include "ui/toolkit/ui_host.h"

namespace zv {

bool LDUIGroup::Paint(cairo_t* cr, int offset_x, int offset_y, Rect* painted) {
  Rect result;
  if (background_) {
    result = rect_.Offset(offset_x, offset_y);
    cairo_save(cr);
    SetSourceColorRef(cr, *background_);
    cairo_rectangle(cr, result.left, result.top, result.Width(), result.Height());
    cairo_fill(cr);
    cairo_restore(cr);
  }
  result = result.Union(PaintChildren(cr, offset_x, offset_y));
  if (painted) *painted = result;
  return !result.IsEmpty();
}

void LDUIGroup::Invalidate(const std::optional<Rect>& rect) {
  if (Parent()) {
    LDUISubGroup::Invalidate(rect);
    return;
  }
  // Dropped while there is no host or it is hidden. A rect (0,10)-(20,30) in a group at (5,5)
  // becomes (5,15)-(25,35), then (5,14)-(25,35) after the widening.
  if (!host_ || !host_->IsHostVisible()) return;
  Rect in_host = rect ? rect->Offset(rect_.left, rect_.top) : rect_;
  if (in_host.top > 0) in_host.top -= 1;
  host_->InvalidateHost(in_host);
}

void LDUIGroup::Refresh() {
  if (Parent()) {
    LDUISubGroup::Refresh();
    return;
  }
  if (host_) host_->RefreshHost();
}

IUIHost* LDUIGroup::Host() const { return Parent() ? LDUISubGroup::Host() : host_; }

// Climbs parent links to the top; the dynamic_cast yields null when the topmost control is not a
// group or `control` is null.
const LDUIGroup* LDUIGroup::RootOf(const LDUIBase* control) {
  const LDUIBase* root = control;
  while (root && root->Parent()) root = root->Parent();
  return dynamic_cast<const LDUIGroup*>(root);
}

}  // namespace zv
