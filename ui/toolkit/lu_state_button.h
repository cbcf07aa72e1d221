// A pair of buttons (two states), one of which is active and shown; mouse
// messages it does not take itself go to the active one. With a drag handler
// it can be dragged: while armed or dragging the toolkit is in drag mode and
// tool tips are suppressed. Owns both inner buttons. Interface thread only.
#pragma once

#include <array>
#include <memory>

#include "ui/toolkit/lu_button.h"

namespace zv {

class LUStateButton : public LDUIControlBase {
 public:
  enum class DragState { kIdle = 0, kArmed = 1, kDragging = 2 };

  LUStateButton(std::unique_ptr<LUButton> first, std::unique_ptr<LUButton> second);
  ~LUStateButton() override;

  bool HandleMessage(MouseMessage message, unsigned key_flags, Point point) override;
  bool Paint(cairo_t* cr, int offset_x, int offset_y, Rect* painted) override;
  void Resize(int width, int height) override;
  void SetParent(LDUIBase* parent) override;

  int ActiveIndex() const { return active_; }
  void SetActive(int index);
  LUButton& Button(int index) const { return *buttons_[index & 1]; }
  LUButton& ActiveButton() const { return *buttons_[active_]; }

  void SetPressedHandler(Handler handler) { pressed_handler_ = std::move(handler); }
  void SetDragHandler(Handler handler) { drag_handler_ = std::move(handler); }
  void SetDropHandler(Handler handler) { drop_handler_ = std::move(handler); }

  DragState GetDragState() const { return drag_state_; }
  // During a drag handler: the point of the move being handled and the point
  // of the press or previous move (host coordinates).
  Point DragPoint() const { return drag_point_; }
  Point LastDragPoint() const { return last_drag_point_; }

 protected:
  // Ends a drag: clears the global flags, calls the drop handler after a real
  // drag. Answers whether this control still exists.
  bool EndDrag();

 private:
  std::array<std::unique_ptr<LUButton>, 2> buttons_;
  int active_ = 0;
  Handler pressed_handler_;
  Handler drag_handler_;
  Handler drop_handler_;
  DragState drag_state_ = DragState::kIdle;
  Point drag_point_;
  Point last_drag_point_;
};

}  // namespace zv
