/*
 * Maps key presses to command ids by a linear search of one fixed table. FindAccelerator first
 * folds uppercase letters to lowercase and the left-tab keysym to Tab plus Shift, then requires an
 * exact match of both the keysym and the modifier bits.
 */
#include "core/tabstrip/accelerator_table.h"

#include <array>

#include "core/tabstrip/command_ids.h"

namespace zv {
namespace {

// X keysym values (the same numbers GDK uses).
constexpr unsigned kKeyTab = 0xff09;
constexpr unsigned kKeyLeftTab = 0xfe20;
constexpr unsigned kKeyUp = 0xff52;
constexpr unsigned kKeyDown = 0xff54;
constexpr unsigned kKeyF11 = 0xffc8;

constexpr std::array kAccelerators = {
    Accelerator{'c', kModCtrl, cmd::kEditCopy},
    Accelerator{'x', kModCtrl, cmd::kEditCut},
    Accelerator{'v', kModCtrl, cmd::kEditPaste},
    Accelerator{'z', kModCtrl, cmd::kEditUndo},
    Accelerator{'q', kModAlt, cmd::kFillForm},
    Accelerator{kKeyF11, kModNone, cmd::kFullScreen},
    Accelerator{kKeyTab, kModCtrl, cmd::kNextTab},
    Accelerator{kKeyTab, kModCtrl | kModShift, cmd::kPreviousTab},
    Accelerator{kKeyDown, kModAlt, cmd::kSpeedDown},
    Accelerator{kKeyUp, kModAlt, cmd::kSpeedUp},
};

}  // namespace

std::span<const Accelerator> Accelerators() { return kAccelerators; }

std::optional<int> FindAccelerator(unsigned keysym, unsigned modifiers) {
  // Ctrl with 'C' becomes Ctrl with 'c' and finds copy, but modifiers are still compared exactly,
  // so Ctrl+Shift+'C' matches no row.
  if (keysym >= 'A' && keysym <= 'Z') keysym += 'a' - 'A';
  // Shift+Tab arrives as the left-tab keysym, so it is folded into the Ctrl+Shift+Tab row for the
  // previous tab.
  if (keysym == kKeyLeftTab) {
    keysym = kKeyTab;
    modifiers |= kModShift;
  }
  for (const Accelerator& accelerator : kAccelerators)
    if (accelerator.keysym == keysym && accelerator.modifiers == modifiers)
      return accelerator.command;
  return std::nullopt;
}

}  // namespace zv
