/*
 * Implements the shared tool tip on a GTK popup window. RequestTip converts the control's
 * rectangle to screen coordinates, hides any shown tip and arms the show timer. OnShowTimer shows
 * the tip only if the pointer is still inside that rectangle. ShowNow starts a leave timer that
 * polls until the pointer leaves and then hides the tip. A timer id of 0 means no timer.
 */
#include "ui/toolkit/lu_tool_tip.h"

#include "ui/toolkit/color_ref.h"
#include "ui/toolkit/pointer_position.h"
#include "ui/toolkit/text_painter.h"
#include "ui/toolkit/ui_host.h"

namespace zv {
namespace {

constexpr ColorRef kTipBackground = MakeColorRef(255, 255, 225);
constexpr ColorRef kTipBorder = MakeColorRef(118, 118, 118);
constexpr ColorRef kTipText = MakeColorRef(0, 0, 0);

}  // namespace

LUToolTip& LUToolTip::Instance() {
  // The instance is never deleted, so the window and the timers' user data stay valid for the
  // whole process.
  static LUToolTip* tip = new LUToolTip();  // lives until the process ends
  return *tip;
}

LUToolTip::LUToolTip() : window_(gtk_window_new(GTK_WINDOW_POPUP)) {
  gtk_window_set_type_hint(GTK_WINDOW(window_), GDK_WINDOW_TYPE_HINT_TOOLTIP);
  gtk_widget_set_app_paintable(window_, TRUE);
  g_signal_connect(window_, "draw", G_CALLBACK(&LUToolTip::OnDraw), this);
}

void LUToolTip::StopTimer(guint* timer) {
  if (*timer != 0) g_source_remove(*timer);
  *timer = 0;
}

void LUToolTip::RequestTip(IUIHost& host, const std::string& text, const Rect& host_rect) {
  Point corner = host.HostToScreen(Point{host_rect.left, host_rect.top});
  Rect screen_rect = Rect::FromSize(corner.x, corner.y, host_rect.Width(), host_rect.Height());
  // Repeated requests for the control being waited for or shown change nothing.
  if (screen_rect == screen_rect_ && text == text_ && (show_timer_ != 0 || IsShowing())) return;
  gtk_widget_hide(window_);
  StopTimer(&leave_timer_);
  screen_rect_ = screen_rect;
  text_ = text;
  StopTimer(&show_timer_);
  show_timer_ = g_timeout_add(kShowDelayMs, &LUToolTip::OnShowTimer, this);
}

void LUToolTip::HideTip() {
  StopTimer(&show_timer_);
  StopTimer(&leave_timer_);
  gtk_widget_hide(window_);
  screen_rect_ = Rect{};
}

bool LUToolTip::PointerInside() const { return screen_rect_.Contains(PointerOnScreen()); }

gboolean LUToolTip::OnShowTimer(gpointer self) {
  auto* tip = static_cast<LUToolTip*>(self);
  // The id is cleared before G_SOURCE_REMOVE ends this source, so StopTimer never removes a source
  // that has already finished.
  tip->show_timer_ = 0;
  if (tip->PointerInside() && !tip->IsShowing()) tip->ShowNow();
  return G_SOURCE_REMOVE;
}

void LUToolTip::ShowNow() {
  leave_timer_ = g_timeout_add(kLeaveCheckMs, &LUToolTip::OnLeaveTimer, this);
  Point extent = TextPainter::Measure(text_, FontStyle::Default());
  // The window is 8 pixels larger than the text in each dimension; OnDraw puts the text at 3,3,
  // inside a 1-pixel border.
  const int width = extent.x + 8;
  const int height = extent.y + 8;
  Point cursor = PointerOnScreen();
  Rect screen = MonitorAt(cursor);
  int x = cursor.x;
  int y = cursor.y + 20;
  if (x > screen.right - 1 - width) x = screen.right - 1 - width;
  // When the tip would pass the monitor bottom, it flips above the pointer. For example, with
  // bottom 768, height 24 and cursor y 740, 760 is greater than 743, so y becomes 715.
  // Horizontally, only the right edge is clamped.
  if (y > screen.bottom - 1 - height) y = cursor.y - 25;
  gtk_widget_set_size_request(window_, width, height);
  gtk_window_resize(GTK_WINDOW(window_), width, height);
  gtk_window_move(GTK_WINDOW(window_), x, y);
  gtk_widget_show(window_);
}

gboolean LUToolTip::OnLeaveTimer(gpointer self) {
  auto* tip = static_cast<LUToolTip*>(self);
  // Returning CONTINUE keeps this source alive and its id in leave_timer_.
  if (tip->PointerInside()) return G_SOURCE_CONTINUE;
  tip->leave_timer_ = 0;
  gtk_widget_hide(tip->window_);
  // Clearing the rectangle makes the next request, even for the same control, start afresh.
  tip->screen_rect_ = Rect{};
  return G_SOURCE_REMOVE;
}

gboolean LUToolTip::OnDraw(GtkWidget* widget, cairo_t* cr, gpointer self) {
  auto* tip = static_cast<LUToolTip*>(self);
  const int width = gtk_widget_get_allocated_width(widget);
  const int height = gtk_widget_get_allocated_height(widget);
  SetSourceColorRef(cr, kTipBorder);
  // The whole window is first filled with the border colour, then everything except a 1-pixel edge
  // is filled with the background.
  cairo_paint(cr);
  SetSourceColorRef(cr, kTipBackground);
  cairo_rectangle(cr, 1, 1, width - 2, height - 2);
  cairo_fill(cr);
  TextPainter::DrawAt(cr, tip->text_, 3, 3, FontStyle::Default(), kTipText);
  return TRUE;
}

}  // namespace zv
