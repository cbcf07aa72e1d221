// A real popup window showing a control group: topmost, shown without taking
// the focus, closed when the user clicks outside it (it holds a pointer grab
// while open) or through LPopupWndManger. Close() hides it, runs the on-close
// handler once while the content still exists, and frees the window on the
// next idle, so it is safe to close from inside its own event handlers.
// Created with new; frees itself. Interface thread only.
#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <memory>

#include "ui/toolkit/ipopup_wnd.h"
#include "ui/toolkit/ldui_group.h"
#include "ui/toolkit/ui_host_area.h"

namespace zv {

class PopupWindow : public IPopupWnd {
 public:
  PopupWindow(std::unique_ptr<LDUIGroup> content, const Rect& screen_rect,
              std::function<void()> on_close);
  PopupWindow(const PopupWindow&) = delete;
  PopupWindow& operator=(const PopupWindow&) = delete;

  void Close() override;

  GtkWidget* Window() const { return window_; }
  LDUIGroup& Content() const { return host_->Root(); }

 protected:
  ~PopupWindow() override;

 private:
  static gboolean OnMapped(GtkWidget* widget, GdkEvent* event, gpointer self);
  static gboolean OnOutsidePress(GtkWidget* widget, GdkEventButton* event, gpointer self);
  static gboolean OnGrabBroken(GtkWidget* widget, GdkEvent* event, gpointer self);
  static gboolean FreeLater(gpointer self);

  GtkWidget* window_;
  std::unique_ptr<UIHostArea> host_;
  std::function<void()> on_close_;
  bool grabbed_ = false;
  bool closed_ = false;
};

}  // namespace zv
