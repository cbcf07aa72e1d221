// The shared tool-tip window as the control tree sees it. LUToolTip is the
// real one; until a host installs it (ToolkitContext), controls ask nobody.
#pragma once

#include <string>

#include "ui/toolkit/geometry.h"

namespace zv {

class IUIHost;

class ToolTipPresenter {
 public:
  virtual ~ToolTipPresenter() = default;
  // Asks for `text` to be shown for the rectangle `host_rect` of `host`
  // (host coordinates) once the pointer rests there.
  virtual void RequestTip(IUIHost& host, const std::string& text, const Rect& host_rect) = 0;
  // Hides the tip and forgets any pending request.
  virtual void HideTip() = 0;
};

}  // namespace zv
