/*
 * Adds a click to a plain image. A press inside arms it and any move outside disarms it. A release
 * inside while armed disarms it, runs the click handler and records the press under the saved
 * statistics code. The base class sees every message first.
 */
#include "ui/toolkit/lu_state_image.h"

#include "ui/toolkit/toolkit_context.h"

namespace zv {

bool LUStateImage::HandleMessage(MouseMessage message, unsigned key_flags, Point point) {
  std::weak_ptr<void> alive = LifeToken();
  if (LDUIImage::HandleMessage(message, key_flags, point)) return true;
  if (alive.expired()) return true;
  bool inside = HitTest(point);
  switch (message) {
    case MouseMessage::kLeftDown:
      if (!inside) return false;
      armed_ = true;
      return true;
    case MouseMessage::kMove:
      if (!inside) armed_ = false;
      return false;
    case MouseMessage::kLeftUp:
      if (!inside || !armed_) return false;
    {
      armed_ = false;
      const int code = StatisticsCode();  // the handler may destroy this image
      CallHandler(click_handler_);
      ToolkitContext::Get().RecordControlPress(code);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace zv
