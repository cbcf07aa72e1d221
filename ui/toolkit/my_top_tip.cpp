/*
 * Implements the full-screen notice on a fixed-size GTK popup window, centred on the monitor that
 * holds the screen origin. Show places the notice just below the top edge and starts the slide
 * timer. OnTimer, shared by the slide and recheck timers, keeps firing while the pointer is over
 * the window and otherwise moves the window up. OnEnter on the slid-up strip brings it down and
 * starts the recheck timer.
 */
#include "ui/toolkit/my_top_tip.h"

#include "ui/toolkit/color_ref.h"
#include "ui/toolkit/pointer_position.h"
#include "ui/toolkit/text_painter.h"

namespace zv {

MyTopTip& MyTopTip::Instance() {
  static MyTopTip* tip = new MyTopTip();  // lives until the process ends
  return *tip;
}

MyTopTip::MyTopTip() : window_(gtk_window_new(GTK_WINDOW_POPUP)) {
  // The text is fixed, so it is measured only once, here.
  Point extent = TextPainter::Measure(kText, FontStyle::Default());
  width_ = extent.x + 6;
  height_ = extent.y + 8;
  gtk_widget_set_size_request(window_, width_, height_);
  gtk_widget_set_app_paintable(window_, TRUE);
  gtk_widget_add_events(window_, GDK_ENTER_NOTIFY_MASK | GDK_POINTER_MOTION_MASK |
                                     GDK_BUTTON_PRESS_MASK);
  g_signal_connect(window_, "draw", G_CALLBACK(&MyTopTip::OnDraw), this);
  g_signal_connect(window_, "enter-notify-event", G_CALLBACK(&MyTopTip::OnEnter), this);
  g_signal_connect(window_, "button-press-event", G_CALLBACK(&MyTopTip::OnPress), this);
  // Realizing creates the GdkWindow that the cursor is set on, before the window is ever shown.
  gtk_widget_realize(window_);
  GdkCursor* hand = gdk_cursor_new_from_name(gtk_widget_get_display(window_), "pointer");
  gdk_window_set_cursor(gtk_widget_get_window(window_), hand);
  // The named cursor may not exist on the display, hence the null check.
  if (hand) g_object_unref(hand);
}

void MyTopTip::StopTimers() {
  if (slide_timer_ != 0) g_source_remove(slide_timer_);
  if (recheck_timer_ != 0) g_source_remove(recheck_timer_);
  slide_timer_ = 0;
  recheck_timer_ = 0;
}

void MyTopTip::PlaceAt(int y) {
  top_ = y;
  gtk_window_move(GTK_WINDOW(window_), left_, top_);
}

void MyTopTip::Show() {
  StopTimers();
  Rect screen = MonitorAt(Point{0, 0});
  left_ = screen.left + (screen.Width() - width_) / 2;
  slid_up_ = false;
  PlaceAt(screen.top - 1);
  gtk_widget_show(window_);
  slide_timer_ = g_timeout_add(kSlideUpDelayMs, &MyTopTip::OnTimer, this);
}

void MyTopTip::Hide() {
  StopTimers();
  gtk_widget_hide(window_);
}

bool MyTopTip::PointerInside() const {
  return Rect::FromSize(left_, top_, width_, height_).Contains(PointerOnScreen());
}

gboolean MyTopTip::OnTimer(gpointer self) {
  auto* tip = static_cast<MyTopTip*>(self);
  if (tip->PointerInside()) return G_SOURCE_CONTINUE;
  // Whichever timer fired is done; the notice slides up.
  tip->StopTimers();
  tip->slid_up_ = true;
  // The window's bottom edge ends 2 pixels below the monitor top: a height of 24 and a top of 0
  // give y = -22, covering rows -22..1.
  tip->PlaceAt(MonitorAt(Point{0, 0}).top + 2 - tip->height_);
  return G_SOURCE_REMOVE;
}

gboolean MyTopTip::OnEnter(GtkWidget*, GdkEventCrossing*, gpointer self) {
  auto* tip = static_cast<MyTopTip*>(self);
  // Entering while the notice is down changes nothing; returning FALSE lets GTK continue
  // processing the event.
  if (!tip->slid_up_) return FALSE;
  tip->slid_up_ = false;
  tip->PlaceAt(MonitorAt(Point{0, 0}).top - 1);
  // At most one recheck timer exists at a time.
  if (tip->recheck_timer_ == 0) {
    tip->recheck_timer_ = g_timeout_add(kRecheckMs, &MyTopTip::OnTimer, tip);
  }
  return FALSE;
}

gboolean MyTopTip::OnPress(GtkWidget*, GdkEventButton* event, gpointer self) {
  auto* tip = static_cast<MyTopTip*>(self);
  // Only a single left press counts; GDK's extra double- and triple-click events are ignored.
  if (event->button != 1 || event->type != GDK_BUTTON_PRESS) return FALSE;
  // The handler is copied, so it may replace click_handler_ while it runs.
  std::function<void()> handler = tip->click_handler_;
  if (handler) handler();
  return TRUE;
}

gboolean MyTopTip::OnDraw(GtkWidget*, cairo_t* cr, gpointer) {
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_paint(cr);
  TextPainter::DrawAt(cr, kText, 3, 3, FontStyle::Default(), MakeColorRef(255, 255, 255));
  return TRUE;
}

}  // namespace zv
