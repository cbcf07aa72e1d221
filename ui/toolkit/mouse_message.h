// The mouse messages that a host window forwards into its control tree, with
// the point in host coordinates. Double clicks arrive after a down and up of
// the same button, as a desktop window system reports them.
#pragma once

namespace zv {

enum class MouseMessage {
  kMove,
  kLeftDown,
  kLeftUp,
  kLeftDoubleClick,
  kRightDown,
  kRightUp,
  kRightDoubleClick,
  kMiddleDown,
  kMiddleUp,
  kMiddleDoubleClick,
  kExtraDown,
  kExtraUp,
  kExtraDoubleClick,
};

inline bool IsButtonMessage(MouseMessage message) {
  return message != MouseMessage::kMove;
}

// Modifier and button flags that accompany a mouse message.
enum KeyFlags : unsigned {
  kKeyNone = 0,
  kKeyLeftButton = 1u << 0,
  kKeyRightButton = 1u << 1,
  kKeyShift = 1u << 2,
  kKeyControl = 1u << 3,
  kKeyMiddleButton = 1u << 4,
};

}  // namespace zv
