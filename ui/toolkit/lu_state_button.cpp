/*
 * Implements a two-state button that shows one of its two owned inner buttons and, when a drag
 * handler is set, adds a press-drag-release gesture on top of them. Mouse messages first go to the
 * control base, unless some control holds the global drag mode. They then pass through the drag
 * states: Idle, then Armed on a press, then Dragging on moves inside, then back to Idle on release
 * or on leaving the control. Whatever is not taken goes to the active button.
 */
#include "ui/toolkit/lu_state_button.h"

#include "ui/toolkit/tool_tip_presenter.h"
#include "ui/toolkit/toolkit_context.h"

namespace zv {

LUStateButton::LUStateButton(std::unique_ptr<LUButton> first, std::unique_ptr<LUButton> second)
    : buttons_{std::move(first), std::move(second)} {
  for (auto& button : buttons_) {
    // Null buttons are replaced, so buttons_ never holds null for Paint and HandleMessage.
    if (!button) button = std::make_unique<LUButton>();
    button->SetParent(this);
  }
  LUButton& shown = *buttons_[0];
  // The base Resize sizes only this control; the second button keeps its own size until Resize is
  // called.
  LDUIControlBase::Resize(shown.Width(), shown.Height());
  for (auto& button : buttons_) button->MoveTo(0, 0);
}

LUStateButton::~LUStateButton() {
  // If the control is destroyed while armed or dragging, the global flags are cleared here and no
  // drop handler runs.
  if (drag_state_ != DragState::kIdle) {
    ToolkitContext& context = ToolkitContext::Get();
    context.drag_mode = false;
    context.tool_tips_suppressed = false;
  }
}

void LUStateButton::SetParent(LDUIBase* parent) {
  LDUIControlBase::SetParent(parent);
  for (auto& button : buttons_) button->SetParent(this);
}

void LUStateButton::Resize(int width, int height) {
  LDUIControlBase::Resize(width, height);
  for (auto& button : buttons_) button->Resize(width, height);
}

void LUStateButton::SetActive(int index) {
  // Any index maps to 0 or 1: 3 gives 1 and 2 gives 0.
  index &= 1;
  if (index == active_) return;
  active_ = index;
  Invalidate();
}

bool LUStateButton::EndDrag() {
  ToolkitContext& context = ToolkitContext::Get();
  // The flags are cleared before the drop handler, so the handler runs outside drag mode. A press
  // with no move ends without a drop.
  context.drag_mode = false;
  context.tool_tips_suppressed = false;
  DragState was = drag_state_;
  drag_state_ = DragState::kIdle;
  if (was == DragState::kDragging) return CallHandler(drop_handler_);
  return true;
}

bool LUStateButton::HandleMessage(MouseMessage message, unsigned key_flags, Point point) {
  const bool dragging = drag_state_ == DragState::kDragging;
  // While dragging, right-button down and up messages are swallowed.
  if (dragging && (message == MouseMessage::kRightDown || message == MouseMessage::kRightUp)) {
    return true;
  }
  std::weak_ptr<void> alive = LifeToken();
  if (!ToolkitContext::Get().drag_mode) {
    if (LDUIControlBase::HandleMessage(message, key_flags, point)) return true;
    if (alive.expired()) return true;
  }
  const bool inside = HitTest(point);
  switch (message) {
    case MouseMessage::kLeftDown:
      if (!inside) break;
      // If the pressed handler destroyed the control, handling ends here.
      if (!CallHandler(pressed_handler_)) return true;
      if (drag_handler_) {
        drag_state_ = DragState::kArmed;
        ToolkitContext& context = ToolkitContext::Get();
        context.drag_mode = true;
        context.tool_tips_suppressed = true;
        if (context.tool_tip) context.tool_tip->HideTip();
        // When a drag is armed, the press is not passed on to the inner button.
        drag_point_ = last_drag_point_ = point;
        return true;
      }
      break;
    case MouseMessage::kMove:
      if (drag_state_ == DragState::kIdle) break;
      if (inside) {
        drag_state_ = DragState::kDragging;
        // DragPoint is updated before the handler and LastDragPoint after it, so the handler sees
        // both the new point and the previous one.
        drag_point_ = point;
        if (!CallHandler(drag_handler_)) return true;
        last_drag_point_ = point;
        return true;
      }
      // Moving outside the control ends the gesture; after a real drag, this counts as the drop.
      EndDrag();
      return true;
    case MouseMessage::kLeftUp:
      if (drag_state_ == DragState::kIdle) break;
      EndDrag();
      return true;
    default:
      break;
  }
  return buttons_[active_]->HandleMessage(message, key_flags, point);
}

bool LUStateButton::Paint(cairo_t* cr, int offset_x, int offset_y, Rect* painted) {
  Rect result;
  buttons_[active_]->Paint(cr, offset_x + rect_.left, offset_y + rect_.top, &result);
  result = result.Union(PaintChildren(cr, offset_x, offset_y));
  if (painted) *painted = result;
  return !result.IsEmpty();
}

}  // namespace zv
