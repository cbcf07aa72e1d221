// The frame's values under Software\Zorvage of the current user: the saved
// placement "Position" (20 bytes) and "OnClose" (1 = do not ask before
// closing several tabs). Reads fall back to the defaults on any failure;
// writes fail silently. Interface thread only.
#pragma once

#include <optional>
#include <span>

#include "core/tabstrip/window_position.h"

namespace zv {

class FrameSettings {
 public:
  // The saved placement with its rectangle moved onto one of `monitors`;
  // nothing when absent or unreadable (the frame then starts maximised).
  static std::optional<WindowPosition> LoadPosition(std::span<const ScreenRect> monitors);
  static void SavePosition(const WindowPosition& position);

  static bool SkipCloseQuestion();
  static void SetSkipCloseQuestion();
};

}  // namespace zv
