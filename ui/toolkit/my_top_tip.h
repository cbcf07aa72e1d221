// The full-screen notice "退出全屏模式(F11)": a small black bar centred at the
// top of the screen. Three seconds after it appears (and whenever the pointer
// leaves it) it slides up so that only a 2-pixel strip stays visible; the
// pointer over the strip brings it down again. A left click on it runs the
// click handler (the main frame leaves full screen). One per process, created
// on first use. Interface thread only.
#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <string>

namespace zv {

class MyTopTip {
 public:
  static constexpr const char* kText = "退出全屏模式(F11)";
  static constexpr unsigned kSlideUpDelayMs = 3000;
  static constexpr unsigned kRecheckMs = 200;

  static MyTopTip& Instance();

  void Show();
  void Hide();
  void SetClickHandler(std::function<void()> handler) { click_handler_ = std::move(handler); }

  bool IsShowing() const { return gtk_widget_get_visible(window_); }
  bool IsSlidUp() const { return slid_up_; }
  GtkWidget* Window() const { return window_; }
  int Width() const { return width_; }
  int Height() const { return height_; }

 private:
  MyTopTip();

  static gboolean OnTimer(gpointer self);
  static gboolean OnDraw(GtkWidget* widget, cairo_t* cr, gpointer self);
  static gboolean OnEnter(GtkWidget* widget, GdkEventCrossing* event, gpointer self);
  static gboolean OnPress(GtkWidget* widget, GdkEventButton* event, gpointer self);
  void StopTimers();
  bool PointerInside() const;
  void PlaceAt(int y);

  GtkWidget* window_;
  int width_ = 0;
  int height_ = 0;
  int left_ = 0;
  int top_ = -1;
  bool slid_up_ = false;
  guint slide_timer_ = 0;
  guint recheck_timer_ = 0;
  std::function<void()> click_handler_;
};

}  // namespace zv
