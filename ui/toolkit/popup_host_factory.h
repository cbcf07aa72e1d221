// Makes real popup windows for the control tree (menu buttons, a group's
// overflow list). The GTK layer installs one in ToolkitContext; without it
// menu buttons behave as plain buttons.
#pragma once

#include <functional>
#include <memory>

#include "ui/toolkit/geometry.h"
#include "ui/toolkit/ipopup_wnd.h"

namespace zv {

class LDUIGroup;

class PopupHostFactory {
 public:
  virtual ~PopupHostFactory() = default;
  // Shows `content` in a new topmost popup at `screen_rect` without taking
  // the focus. The popup owns `content`; `on_close` runs when it closes.
  virtual IPopupWnd* ShowPopup(std::unique_ptr<LDUIGroup> content, const Rect& screen_rect,
                               std::function<void()> on_close) = 0;
};

}  // namespace zv
