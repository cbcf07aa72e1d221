/*
 * Implements a popup window that hosts a control group. The constructor builds and shows the
 * window, and mapping it grabs the pointer. A press outside the window or a broken grab closes it,
 * through the popup manager when it is the current popup. Close hides the window, ungrabs and runs
 * on_close once, then frees the object from an idle callback.
 */
#include "ui/toolkit/popup_window.h"

#include "ui/toolkit/lpopup_wnd_manger.h"

namespace zv {

PopupWindow::PopupWindow(std::unique_ptr<LDUIGroup> content, const Rect& screen_rect,
                         std::function<void()> on_close)
    : window_(gtk_window_new(GTK_WINDOW_POPUP)),
      host_(std::make_unique<UIHostArea>(std::move(content))),
      on_close_(std::move(on_close)) {
  // The window's reference is owned here and released in the destructor, after gtk_widget_destroy.
  g_object_ref_sink(window_);
  host_->SetIsPopup(true);
  host_->Root().SetHostingPopup(this);
  gtk_window_set_type_hint(GTK_WINDOW(window_), GDK_WINDOW_TYPE_HINT_POPUP_MENU);
  gtk_widget_set_size_request(host_->Widget(), screen_rect.Width(), screen_rect.Height());
  gtk_container_add(GTK_CONTAINER(window_), host_->Widget());
  gtk_window_move(GTK_WINDOW(window_), screen_rect.left, screen_rect.top);
  gtk_widget_add_events(window_, GDK_BUTTON_PRESS_MASK);
  g_signal_connect(window_, "map-event", G_CALLBACK(&PopupWindow::OnMapped), this);
  g_signal_connect(window_, "button-press-event", G_CALLBACK(&PopupWindow::OnOutsidePress), this);
  g_signal_connect(window_, "grab-broken-event", G_CALLBACK(&PopupWindow::OnGrabBroken), this);
  gtk_widget_show_all(window_);
}

PopupWindow::~PopupWindow() {
  // The signals are disconnected first, so none reaches the object while it is being torn down.
  g_signal_handlers_disconnect_by_data(window_, this);
  host_.reset();
  gtk_widget_destroy(window_);
  g_object_unref(window_);
}

gboolean PopupWindow::OnMapped(GtkWidget* widget, GdkEvent*, gpointer self) {
  auto* popup = static_cast<PopupWindow*>(self);
  // A popup closed before it was mapped takes no grab.
  if (popup->closed_) return FALSE;
  GdkWindow* window = gtk_widget_get_window(widget);
  GdkSeat* seat = gdk_display_get_default_seat(gdk_window_get_display(window));
  // Owner events: clicks on the program's own windows still reach them (their
  // hosts close the popup); clicks anywhere else come here.
  popup->grabbed_ = gdk_seat_grab(seat, window, GDK_SEAT_CAPABILITY_ALL_POINTING, TRUE, nullptr,
                                  nullptr, nullptr, nullptr) == GDK_GRAB_SUCCESS;
  return FALSE;
}

gboolean PopupWindow::OnOutsidePress(GtkWidget* widget, GdkEventButton* event, gpointer self) {
  GtkAllocation allocation;
  gtk_widget_get_allocation(widget, &allocation);
  // A press counts as inside only if it is on the window's own GdkWindow and within its allocated
  // size.
  bool inside = event->window == gtk_widget_get_window(widget) && event->x >= 0 && event->y >= 0 &&
                event->x < allocation.width && event->y < allocation.height;
  if (!inside) {
    auto* popup = static_cast<PopupWindow*>(self);
    if (LPopupWndManger::Instance().Current() == popup) LPopupWndManger::Instance().CloseCurrent();
    else popup->Close();
  }
  // The press is consumed whether or not it closed the popup.
  return TRUE;
}

gboolean PopupWindow::OnGrabBroken(GtkWidget*, GdkEvent*, gpointer self) {
  auto* popup = static_cast<PopupWindow*>(self);
  popup->grabbed_ = false;
  if (LPopupWndManger::Instance().Current() == popup) LPopupWndManger::Instance().CloseCurrent();
  else popup->Close();
  return FALSE;
}

void PopupWindow::Close() {
  // Later calls do nothing, so the manager and the signal handlers may both reach Close.
  if (closed_) return;
  closed_ = true;
  LPopupWndManger::Instance().Forget(this);
  if (grabbed_) {
    gdk_seat_ungrab(gdk_display_get_default_seat(gtk_widget_get_display(window_)));
    grabbed_ = false;
  }
  gtk_widget_hide(window_);
  // on_close is moved out so it runs only once, even if it leads to another Close.
  std::function<void()> on_close = std::move(on_close_);
  if (on_close) on_close();
  // Deletion waits for an idle callback because Close can run inside this object's own signal
  // handlers.
  g_idle_add(&PopupWindow::FreeLater, this);
}

gboolean PopupWindow::FreeLater(gpointer self) {
  delete static_cast<PopupWindow*>(self);
  return G_SOURCE_REMOVE;
}

}  // namespace zv
