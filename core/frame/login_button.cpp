/*
 * Paints the head picture centred in the button's rect, then lets the base button paint the ring
 * strip over it, and reports the union of both areas as painted. SetHead repaints the button, and
 * SetOnline swaps the strip image only when the state changes.
 */
#include "core/frame/login_button.h"

#include "ui/toolkit/toolkit_context.h"

namespace zv {

LLoginButton::LLoginButton() : LUButton(std::string(kRingImage)) {}

bool LLoginButton::Paint(cairo_t* cr, int offset_x, int offset_y, Rect* painted) {
  const Rect where = rect_.Offset(offset_x, offset_y);
  if (head_) {
    // Under the ring, whose middle is clear.
    const int left = where.left + (where.Width() - kHeadSize) / 2;
    const int top = where.top + (where.Height() - kHeadSize) / 2;
    PaintImage(cr, head_, Rect{left, top, left + kHeadSize, top + kHeadSize});
  }
  Rect ring;
  // The ring is painted after the head, so it lies on top and its clear middle shows the picture.
  LUButton::Paint(cr, offset_x, offset_y, &ring);
  // Without a head, only the ring's own area counts as painted.
  const Rect result = head_ ? ring.Union(where) : ring;
  if (painted) *painted = result;
  return !result.IsEmpty();
}

void LLoginButton::SetHead(ToolkitImage head) {
  head_ = std::move(head);
  Invalidate();
}

void LLoginButton::SetOnline(bool online) {
  if (online == online_) return;
  online_ = online;
  SetStrip(ToolkitContext::Get().LoadImage(online ? kOnlineRingImage : kRingImage));
}

}  // namespace zv
