// A popup window whose content is a control group of type T (an LDUIGroup
// or a class derived from it). See PopupWindow for its life: made with new,
// frees itself after Close(). Interface thread only.
#pragma once

#include <memory>

#include "ui/toolkit/popup_window.h"

namespace zv {

template <class T>
class LPopupWnd : public PopupWindow {
 public:
  LPopupWnd(std::unique_ptr<T> content, const Rect& screen_rect, std::function<void()> on_close)
      : PopupWindow(std::move(content), screen_rect, std::move(on_close)) {}

  T& Content() const { return static_cast<T&>(PopupWindow::Content()); }

 protected:
  ~LPopupWnd() override = default;
};

}  // namespace zv
