/*
 * A container control that owns its children, paints an optional stretched image beneath them and
 * routes mouse messages. A button message hides the tool tip and disarms it until a message
 * arrives outside the control. Double-click and right-up go to their handlers when set; other
 * messages are offered to the children in list order until one accepts. Handlers run through
 * CallHandler, whose life-token check lets them destroy this control.
 */
#include "ui/toolkit/ldui_control_base.h"

#include <algorithm>

#include "ui/toolkit/tool_tip_presenter.h"
#include "ui/toolkit/toolkit_context.h"
#include "ui/toolkit/ui_host.h"

namespace zv {

LDUIControlBase::~LDUIControlBase() = default;

// A null child is ignored. Appending means a later child paints on top of earlier ones and is
// asked after them.
void LDUIControlBase::AdoptChild(std::unique_ptr<LDUIBase> child) {
  if (!child) return;
  child->SetParent(this);
  children_.push_back(std::move(child));
}

// Moving the child into a local keeps it alive past the erase, so its rectangle can still be read
// for the repaint; it is destroyed on return. An unknown pointer changes nothing.
void LDUIControlBase::RemoveChild(LDUIBase* child) {
  auto it = std::find_if(children_.begin(), children_.end(),
                         [child](const auto& owned) { return owned.get() == child; });
  if (it == children_.end()) return;
  std::unique_ptr<LDUIBase> doomed = std::move(*it);
  children_.erase(it);
  Invalidate(doomed->GetRect());
}

void LDUIControlBase::SetImage(ToolkitImage image) {
  image_ = std::move(image);
  Invalidate();
}

// An empty handler counts as success. The answer comes from the weak life token, which expires
// once this control is destroyed.
bool LDUIControlBase::CallHandler(const Handler& handler) {
  if (!handler) return true;
  std::weak_ptr<void> alive = LifeToken();
  Handler copy = handler;
  copy();
  return !alive.expired();
}

bool LDUIControlBase::HandleMessage(MouseMessage message, unsigned key_flags, Point point) {
  // Any message outside the control re-arms the tool tip, so it can appear again on the next
  // entry.
  if (!HitTest(point)) {
    tool_tip_armed_ = true;
    return false;
  }
  ToolkitContext& context = ToolkitContext::Get();
  if (IsButtonMessage(message)) {
    tool_tip_armed_ = false;
    if (context.tool_tip) context.tool_tip->HideTip();
  }
  // While armed, every message inside, moves included, asks again for the tip at the control's
  // host rectangle; nothing is asked while the control has no host.
  if (tool_tip_armed_ && !tool_tip_text_.empty() && !context.tool_tips_suppressed &&
      context.tool_tip) {
    if (IUIHost* host = Host()) context.tool_tip->RequestTip(*host, tool_tip_text_, RectInHost());
  }
  if (message == MouseMessage::kLeftDoubleClick && double_click_handler_) {
    CallHandler(double_click_handler_);
    return true;
  }
  if (message == MouseMessage::kRightUp && right_click_handler_) {
    CallHandler(right_click_handler_);
    return true;
  }
  // A child's handler may remove children or destroy this control: stop as
  // soon as one answers, without touching the list again.
  for (std::size_t i = 0; i < children_.size(); ++i) {
    if (children_[i]->HandleMessage(message, key_flags, point)) return true;
  }
  return false;
}

// Scaling by rect size over image size stretches the image: a 10x10 image in a 40x20 rect scales
// by 4 and 2. PAD extension makes filtering at the borders sample edge pixels instead of
// transparency.
void LDUIControlBase::PaintImage(cairo_t* cr, const ToolkitImage& image, const Rect& rect) {
  if (!image || rect.IsEmpty()) return;
  cairo_save(cr);
  cairo_rectangle(cr, rect.left, rect.top, rect.Width(), rect.Height());
  cairo_clip(cr);
  cairo_translate(cr, rect.left, rect.top);
  cairo_scale(cr, static_cast<double>(rect.Width()) / image.Width(),
              static_cast<double>(rect.Height()) / image.Height());
  cairo_set_source_surface(cr, image.Surface(), 0, 0);
  cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  cairo_paint(cr);
  cairo_restore(cr);
}

// Children's rects are relative to this control, so their offset is this control's origin in the
// host; only children that report painting add to the union.
Rect LDUIControlBase::PaintChildren(cairo_t* cr, int offset_x, int offset_y) {
  Rect painted_all;
  for (const auto& child : children_) {
    Rect painted;
    if (child->Paint(cr, offset_x + rect_.left, offset_y + rect_.top, &painted)) {
      painted_all = painted_all.Union(painted);
    }
  }
  return painted_all;
}

// The image fills the whole rectangle before the children paint over it; the result is empty only
// when neither the image nor any child painted.
bool LDUIControlBase::Paint(cairo_t* cr, int offset_x, int offset_y, Rect* painted) {
  Rect result;
  if (image_) {
    result = rect_.Offset(offset_x, offset_y);
    PaintImage(cr, image_, result);
  }
  result = result.Union(PaintChildren(cr, offset_x, offset_y));
  if (painted) *painted = result;
  return !result.IsEmpty();
}

}  // namespace zv
