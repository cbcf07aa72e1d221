#include "core/tabs/child_tab.h"

#include <gtk/gtk.h>
#include <gtk/gtkx.h>

#include "core/tabs/page_notice.h"
#include "platform/window_message_endpoint.h"

namespace zv::tabs {
namespace {

constexpr const char* kSocketPage = "socket";
constexpr const char* kNoticePage = "notice";

}  // namespace

CChildTab::CChildTab(CChildFrame* owner, MessageHandler on_message, std::function<void(CChildTab*)> on_reload)
    : owner_(owner), on_message_(std::move(on_message)), on_reload_(std::move(on_reload)) {
  root_ = gtk_stack_new();
  g_object_ref_sink(root_);
  socket_ = gtk_socket_new();
  // Held: the frame's window may destroy the widgets (and drop the stack's
  // references to them) before this object goes.
  g_object_ref_sink(socket_);
  gtk_widget_set_can_focus(socket_, TRUE);
  g_signal_connect(socket_, "plug-removed", G_CALLBACK(OnPlugRemoved), this);
  gtk_stack_add_named(GTK_STACK(root_), socket_, kSocketPage);
  gtk_stack_add_named(GTK_STACK(root_), CreatePageNotice([this] {
                        if (on_reload_) on_reload_(this);
                      }),
                      kNoticePage);
  gtk_widget_show_all(root_);
  gtk_stack_set_visible_child_name(GTK_STACK(root_), kSocketPage);
}

CChildTab::CChildTab(CChildFrame* owner, CChildTab* replaced, cairo_surface_t* snapshot)
    : owner_(owner), replaced_(replaced), snapshot_(snapshot) {
  root_ = gtk_drawing_area_new();
  g_object_ref_sink(root_);
  g_signal_connect(root_, "draw", G_CALLBACK(OnDraw), this);
  gtk_widget_show(root_);
}

CChildTab::~CChildTab() {
  endpoint_.reset();
  if (socket_) g_signal_handlers_disconnect_by_data(socket_, this);
  g_signal_handlers_disconnect_by_data(root_, this);
  // Destroying the socket takes the embedded page window with it; the page
  // host then ends that page.
  gtk_widget_destroy(root_);
  g_object_unref(root_);
  if (socket_) g_object_unref(socket_);
  if (snapshot_) cairo_surface_destroy(snapshot_);
}

std::uint64_t CChildTab::Realize() {
  if (!socket_ || window_id_) return window_id_;
  gtk_widget_realize(socket_);
  window_id_ = gtk_socket_get_id(GTK_SOCKET(socket_));
  if (!window_id_) return 0;
  // The page host started next looks this window up on the server at once:
  // the request creating it must not still sit in our output buffer.
  gdk_display_sync(gtk_widget_get_display(socket_));
  endpoint_ = msg::WindowMessageEndpoint::Listen(
      window_id_, [this](const msg::WindowMessage& message) { return on_message_(this, message); });
  if (!endpoint_) window_id_ = 0;
  return window_id_;
}

cairo_surface_t* CChildTab::TakeSnapshot() const {
  GtkWidget* shown = socket_ ? socket_ : root_;
  GdkWindow* window = gtk_widget_get_window(shown);
  if (!window || !gtk_widget_get_mapped(shown)) return nullptr;
  int width = gtk_widget_get_allocated_width(shown);
  int height = gtk_widget_get_allocated_height(shown);
  if (width <= 0 || height <= 0) return nullptr;
  // The X server's picture of the window includes the embedded page window.
  GdkPixbuf* pixels = gdk_pixbuf_get_from_window(window, 0, 0, width, height);
  if (!pixels) return nullptr;
  cairo_surface_t* surface = gdk_cairo_surface_create_from_pixbuf(pixels, 1, nullptr);
  g_object_unref(pixels);
  return surface;
}

void CChildTab::ShowPageGone(bool gone) {
  if (!socket_) return;
  page_gone_ = gone;
  if (gone) page_window_ = 0;
  gtk_stack_set_visible_child_name(GTK_STACK(root_), gone ? kNoticePage : kSocketPage);
}

int CChildTab::OnPlugRemoved(GtkWidget*, CChildTab* self) {
  // The page host ended (or was killed) while the tab lives: keep the
  // socket and offer to bring the page back.
  self->ShowPageGone(true);
  if (self->on_page_gone_) self->on_page_gone_();
  return TRUE;
}

int CChildTab::OnDraw(GtkWidget*, void* context, CChildTab* self) {
  auto* cr = static_cast<cairo_t*>(context);
  if (!self->snapshot_) return FALSE;
  cairo_set_source_surface(cr, self->snapshot_, 0, 0);
  cairo_paint(cr);
  return TRUE;
}

}  // namespace zv::tabs
