// The one tool-tip window of the process. A request arms a 400 ms timer; if
// the pointer is still over the control then, the tip appears below the
// pointer and a 200 ms timer hides it once the pointer has left the control.
// Created on first use, lives until the process ends. Interface thread only.
#pragma once

#include <gtk/gtk.h>

#include <string>

#include "ui/toolkit/geometry.h"
#include "ui/toolkit/tool_tip_presenter.h"

namespace zv {

class LUToolTip : public ToolTipPresenter {
 public:
  static constexpr unsigned kShowDelayMs = 400;
  static constexpr unsigned kLeaveCheckMs = 200;

  static LUToolTip& Instance();

  void RequestTip(IUIHost& host, const std::string& text, const Rect& host_rect) override;
  void HideTip() override;

  bool IsShowing() const { return gtk_widget_get_visible(window_); }
  const std::string& Text() const { return text_; }
  GtkWidget* Window() const { return window_; }

 private:
  LUToolTip();

  static gboolean OnShowTimer(gpointer self);
  static gboolean OnLeaveTimer(gpointer self);
  static gboolean OnDraw(GtkWidget* widget, cairo_t* cr, gpointer self);
  void StopTimer(guint* timer);
  bool PointerInside() const;
  void ShowNow();

  GtkWidget* window_;
  std::string text_;
  Rect screen_rect_;
  guint show_timer_ = 0;
  guint leave_timer_ = 0;
};

}  // namespace zv
