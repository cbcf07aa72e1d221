// The frame's keyboard accelerators as data: key (X keysym) plus modifiers
// to command id. Key presses forwarded from a page host are looked up here
// too, so shortcuts work while a page has the focus.
#pragma once

#include <optional>
#include <span>

namespace zv {

enum KeyModifier : unsigned {
  kModNone = 0,
  kModCtrl = 1u << 0,
  kModShift = 1u << 1,
  kModAlt = 1u << 2,
};

struct Accelerator {
  unsigned keysym;
  unsigned modifiers;
  int command;
};

std::span<const Accelerator> Accelerators();

// The command for a key press, if any. Letters match in either case and
// Shift+Tab's left-tab keysym counts as Tab.
std::optional<int> FindAccelerator(unsigned keysym, unsigned modifiers);

}  // namespace zv
