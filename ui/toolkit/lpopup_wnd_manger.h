// Keeps the one popup of the process that is open, so that opening another
// one, a click elsewhere or a click on a button inside it closes it first.
// It does not own popups: a popup frees itself after Close().
// Interface thread only.
#pragma once

#include "ui/toolkit/ipopup_wnd.h"

namespace zv {

class LPopupWndManger {
 public:
  static LPopupWndManger& Instance();

  // Closes the open popup and remembers `popup` as the open one.
  void Opened(IPopupWnd* popup);
  // Closes the open popup; does nothing while a close is running or when no
  // popup is open.
  void CloseCurrent();
  // Closes `popup` when it is the open one.
  void CloseIfCurrent(IPopupWnd* popup);
  // Forgets `popup` without closing it (it is being destroyed).
  void Forget(IPopupWnd* popup);
  IPopupWnd* Current() const { return current_; }

 private:
  LPopupWndManger() = default;

  IPopupWnd* current_ = nullptr;
  bool closing_ = false;
};

}  // namespace zv
