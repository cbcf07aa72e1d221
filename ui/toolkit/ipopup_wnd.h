// A popup window that closes when the user turns elsewhere. Close() hides the
// window and runs its on-close handler exactly once; the popup may free itself
// afterwards, so callers never touch it after Close().
#pragma once

namespace zv {

class IPopupWnd {
 public:
  virtual void Close() = 0;
  virtual ~IPopupWnd() = default;
};

}  // namespace zv
