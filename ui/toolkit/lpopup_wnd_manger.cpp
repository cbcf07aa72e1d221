/*
 * Tracks the single open popup and closes it when another one opens or when asked.
 */
#include "ui/toolkit/lpopup_wnd_manger.h"

namespace zv {

LPopupWndManger& LPopupWndManger::Instance() {
  static LPopupWndManger manager;
  return manager;
}

void LPopupWndManger::Opened(IPopupWnd* popup) {
  if (current_ != popup) CloseCurrent();
  current_ = popup;
}

void LPopupWndManger::CloseCurrent() {
  if (closing_ || current_ == nullptr) return;
  closing_ = true;
  IPopupWnd* popup = current_;
  // Cleared before Close so that re-entrant calls during the close find nothing open; closing_
  // blocks them too.
  current_ = nullptr;
  popup->Close();
  closing_ = false;
}

void LPopupWndManger::CloseIfCurrent(IPopupWnd* popup) {
  if (popup != nullptr && popup == current_) CloseCurrent();
}

void LPopupWndManger::Forget(IPopupWnd* popup) {
  if (current_ == popup) current_ = nullptr;
}

}  // namespace zv
