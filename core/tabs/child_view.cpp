/*
 * Wraps one WebKitWebView for a page host. The constructor creates the view, applies its settings
 * and connects WebKit signals to static handlers, which turn them into calls on the Events
 * callbacks passed in. Every handler gets `this` as user data, so the destructor disconnects them
 * all, from the view and from its back-forward list, before dropping its reference. Back and
 * forward state is cached and reported only when it changes, after load events and after history
 * changes. The zoom is remembered in zoom_percent_ and applied again on each finished load.
 */
#include "core/tabs/child_view.h"

#include <gdk/gdkkeysyms.h>
#include <webkit2/webkit2.h>

#include "core/tabs/address_rules.h"

namespace zv::tabs {

CChildView::CChildView(WebKitWebContext* context, WebKitWebView* related, Events events)
    : events_(std::move(events)) {
  // With a related view, WebKit shares that view's web process and web context, so `context` goes
  // unused on this path.
  if (related) {
    view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "related-view", related, nullptr));
  } else {
    view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, nullptr));
  }
  // Sinks the floating reference so this object keeps its own reference after the view is packed
  // into a container; the destructor's unref balances it.
  g_object_ref_sink(view_);

  WebKitSettings* settings = webkit_web_view_get_settings(view_);
  webkit_settings_set_javascript_can_open_windows_automatically(settings, TRUE);
  // acceleration_never_ is read only here, so set_acceleration_never affects views built
  // afterwards and leaves existing ones as they are.
  webkit_settings_set_hardware_acceleration_policy(
      settings, acceleration_never_ ? WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER
                                    : WEBKIT_HARDWARE_ACCELERATION_POLICY_ALWAYS);

  g_signal_connect(view_, "load-changed", G_CALLBACK(OnLoadChanged), this);
  g_signal_connect(view_, "notify::title", G_CALLBACK(OnTitle), this);
  g_signal_connect(view_, "mouse-target-changed", G_CALLBACK(OnMouseTarget), this);
  g_signal_connect(view_, "decide-policy", G_CALLBACK(OnDecidePolicy), this);
  g_signal_connect(view_, "create", G_CALLBACK(OnCreate), this);
  g_signal_connect(view_, "close", G_CALLBACK(OnClose), this);
  g_signal_connect(view_, "web-process-terminated", G_CALLBACK(OnProcessTerminated), this);
  g_signal_connect(view_, "key-press-event", G_CALLBACK(OnKeyPress), this);
  g_signal_connect(webkit_web_view_get_back_forward_list(view_), "changed", G_CALLBACK(OnHistoryChanged), this);
}

CChildView::~CChildView() {
  // The starter view is still held only if no Navigate call came after StartWebProcess.
  if (process_starter_) g_object_unref(process_starter_);
  // Disconnect before unref: containers may keep the view alive, and a later signal would
  // otherwise reach a handler whose self is already gone.
  g_signal_handlers_disconnect_by_data(webkit_web_view_get_back_forward_list(view_), this);
  g_signal_handlers_disconnect_by_data(view_, this);
  g_object_unref(view_);
}

GtkWidget* CChildView::widget() const { return GTK_WIDGET(view_); }

std::uint64_t CChildView::page_id() const { return webkit_web_view_get_page_id(view_); }

void CChildView::Navigate(const std::string& url) {
  webkit_web_view_load_uri(view_, url.c_str());
  // The starter is dropped after the first real load request; later calls find it null and skip
  // this.
  if (process_starter_) {
    g_object_unref(process_starter_);
    process_starter_ = nullptr;
  }
}
void CChildView::GoBack() { webkit_web_view_go_back(view_); }
void CChildView::GoForward() { webkit_web_view_go_forward(view_); }
void CChildView::Refresh() { webkit_web_view_reload(view_); }

void CChildView::SetZoom(std::int32_t percent) {
  // Zero or negative values are ignored and keep the previous zoom; 150 becomes a zoom level of
  // 1.5.
  if (percent <= 0) return;
  zoom_percent_ = percent;
  webkit_web_view_set_zoom_level(view_, percent / 100.0);
}

void CChildView::SetMuted(bool muted) { webkit_web_view_set_is_muted(view_, muted); }

void CChildView::SetVisible(bool visible) { gtk_widget_set_visible(GTK_WIDGET(view_), visible); }

void CChildView::TerminateWebProcess() { webkit_web_view_terminate_web_process(view_); }

void CChildView::StartWebProcess() {
  // A second call while the starter is held creates no further view.
  if (process_starter_) return;
  // A view related to this one shares its web process, so WebKit starts
  // that process as soon as the related view exists. Loading a blank page
  // instead would leave a history entry to go back to, and a web process
  // that WebKit may swap for another on the first real navigation.
  process_starter_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "related-view", view_, nullptr));
  g_object_ref_sink(process_starter_);
  // A little page in the related view sets up the web process's engine,
  // fonts and layout, so the first real page does not wait for that.
  webkit_web_view_load_html(process_starter_, "<p>Zorvage</p>", nullptr);
}

// COMMITTED reports the new address and FINISHED reports document completion; a null URI becomes
// an empty string. Every load event, including the ones not forwarded, rechecks back and forward
// state.
void CChildView::OnLoadChanged(WebKitWebView* view, int event, CChildView* self) {
  const char* uri = webkit_web_view_get_uri(view);
  std::string url = uri ? uri : "";
  if (event == WEBKIT_LOAD_COMMITTED) {
    if (self->events_.url_changed) self->events_.url_changed(url);
  } else if (event == WEBKIT_LOAD_FINISHED) {
    // WebKit keeps the zoom level across navigations; set it again anyway
    // so a page that was created before the zoom arrived follows it.
    if (self->zoom_percent_ != 100) self->SetZoom(self->zoom_percent_);
    if (self->events_.document_complete) self->events_.document_complete(url);
  }
  self->ReportCommandState();
}

void CChildView::OnTitle(WebKitWebView* view, void*, CChildView* self) {
  const char* title = webkit_web_view_get_title(view);
  // An empty title leaves the tab showing the address.
  if (title && *title && self->events_.title_changed) self->events_.title_changed(title);
}

// Status text is the address of the hovered link, or empty once the pointer leaves links.
// status_text_ drops repeats, so moving across one link sends a single event.
void CChildView::OnMouseTarget(WebKitWebView*, void* hit, unsigned, CChildView* self) {
  auto* result = static_cast<WebKitHitTestResult*>(hit);
  const char* link = webkit_hit_test_result_context_is_link(result) ? webkit_hit_test_result_get_link_uri(result)
                                                                     : nullptr;
  std::string text = link ? link : "";
  if (text == self->status_text_) return;
  self->status_text_ = text;
  if (self->events_.status_text) self->events_.status_text(text);
}

// Any decision other than a navigation or a new window returns FALSE, which leaves WebKit's
// default in place. The replacement address is used only for navigation actions: the original
// request is ignored, the view loads the replacement, and TRUE tells WebKit the decision is taken.
// A new-window action with a replacement still returns FALSE.
int CChildView::OnDecidePolicy(WebKitWebView* view, void* decision, int type, CChildView*) {
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION)
    return FALSE;
  auto* navigation = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
  WebKitURIRequest* request =
      webkit_navigation_action_get_request(webkit_navigation_policy_decision_get_navigation_action(navigation));
  const char* target = webkit_uri_request_get_uri(request);
  if (!target) return FALSE;
  std::optional<std::string> redirect = RedirectInPageTarget(target);
  if (!redirect || type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return FALSE;
  webkit_policy_decision_ignore(WEBKIT_POLICY_DECISION(decision));
  webkit_web_view_load_uri(view, redirect->c_str());
  return TRUE;
}

// The returned widget becomes the view for the script's window; null refuses the window.
GtkWidget* CChildView::OnCreate(WebKitWebView*, void*, CChildView* self) {
  if (!self->events_.new_window) return nullptr;
  WebKitWebView* created = self->events_.new_window();
  return created ? GTK_WIDGET(created) : nullptr;
}

void CChildView::OnClose(WebKitWebView*, CChildView* self) {
  if (self->events_.page_closed) self->events_.page_closed();
}

void CChildView::OnProcessTerminated(WebKitWebView*, int, CChildView* self) {
  if (self->events_.web_process_gone) self->events_.web_process_gone();
}

void CChildView::OnHistoryChanged(void*, void*, void*, CChildView* self) { self->ReportCommandState(); }

// Forward is checked before back, and each flag that changed makes one command_state call.
// Example: after going back from the second page, forward turns true and back turns false, giving
// (true, true) and then (false, false).
void CChildView::ReportCommandState() {
  bool back = webkit_web_view_can_go_back(view_);
  bool forward = webkit_web_view_can_go_forward(view_);
  if (forward != can_go_forward_) {
    can_go_forward_ = forward;
    if (events_.command_state) events_.command_state(true, forward);
  }
  if (back != can_go_back_) {
    can_go_back_ = back;
    if (events_.command_state) events_.command_state(false, back);
  }
}

int CChildView::OnKeyPress(GtkWidget*, void* event, CChildView*) {
  // The browser's own shortcuts for the address bar, new tab, open, print
  // and save never reach the page.
  auto* key = static_cast<GdkEventKey*>(event);
  if (!(key->state & GDK_CONTROL_MASK)) return FALSE;
  // The keyval is lowered, so Ctrl+Shift+L matches as well. Returning TRUE consumes the key before
  // WebKit sees it; keys pressed without Control always go to the page.
  switch (gdk_keyval_to_lower(key->keyval)) {
    case GDK_KEY_l:
    case GDK_KEY_n:
    case GDK_KEY_o:
    case GDK_KEY_p:
    case GDK_KEY_s: return TRUE;
    default: return FALSE;
  }
}

}  // namespace zv::tabs
