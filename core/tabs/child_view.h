// CChildView: the page view of a page host, one WebKitWebView, and the
// page events the page window passes on to its tab.
//
// Owns a reference to its WebKitWebView; the view is also a child of the
// page window's widgets. Maps WebKit's events to the tab's vocabulary
// (navigation complete, document complete, status text, title, back and
// forward state, new window, page closed by script, web process gone),
// applies zoom, and keeps the suite's own "geZorva://" scheme and the
// browser's shortcut keys away from the page. Interface thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

typedef struct _WebKitWebView WebKitWebView;
typedef struct _WebKitWebContext WebKitWebContext;
typedef struct _GtkWidget GtkWidget;

namespace zv::tabs {

class CChildView {
public:
  struct Events {
    std::function<void(const std::string& url)> url_changed;
    std::function<void(const std::string& url)> document_complete;
    std::function<void(const std::string& text)> status_text;
    std::function<void(const std::string& title)> title_changed;
    std::function<void(bool forward, bool enabled)> command_state;
    // A script opens a window: return a view made with
    // CChildView(related = this view), or nullptr to refuse it.
    std::function<WebKitWebView*()> new_window;
    std::function<void()> page_closed;
    std::function<void()> web_process_gone;
  };

  // A view of `context`, or, with `related` set, a pop-up view that shares
  // the opener's web process and keeps window.opener.
  CChildView(WebKitWebContext* context, WebKitWebView* related, Events events);
  ~CChildView();
  CChildView(const CChildView&) = delete;
  CChildView& operator=(const CChildView&) = delete;

  WebKitWebView* web_view() const { return view_; }
  GtkWidget* widget() const;
  std::uint64_t page_id() const;

  void Navigate(const std::string& url);
  void GoBack();
  void GoForward();
  void Refresh();
  // 100 = the page's own size.
  void SetZoom(std::int32_t percent);
  std::int32_t zoom_percent() const { return zoom_percent_; }
  void SetMuted(bool muted);
  // A hidden view makes the page hidden to its scripts and throttled.
  void SetVisible(bool visible);
  // Ends the page's web process at once (a page that no longer answers).
  void TerminateWebProcess();
  // Starts the view's web process before there is anything to load, so
  // the first navigation finds it running. Nothing enters the history.
  void StartWebProcess();

  // Hardware acceleration for new views: "never" draws in software, which
  // on machines without a GPU costs far less CPU and memory.
  static void set_acceleration_never(bool never) { acceleration_never_ = never; }

private:
  static void OnLoadChanged(WebKitWebView* view, int event, CChildView* self);
  static void OnTitle(WebKitWebView* view, void* pspec, CChildView* self);
  static void OnMouseTarget(WebKitWebView* view, void* hit, unsigned modifiers, CChildView* self);
  static int OnDecidePolicy(WebKitWebView* view, void* decision, int type, CChildView* self);
  static GtkWidget* OnCreate(WebKitWebView* view, void* action, CChildView* self);
  static void OnClose(WebKitWebView* view, CChildView* self);
  static void OnProcessTerminated(WebKitWebView* view, int reason, CChildView* self);
  static void OnHistoryChanged(void* list, void* added, void* removed, CChildView* self);
  static int OnKeyPress(GtkWidget* widget, void* event, CChildView* self);
  void ReportCommandState();

  static inline bool acceleration_never_ = true;

  WebKitWebView* view_ = nullptr;
  // Held from StartWebProcess until the first navigation.
  WebKitWebView* process_starter_ = nullptr;
  Events events_;
  std::int32_t zoom_percent_ = 100;
  std::string status_text_;
  bool can_go_back_ = false;
  bool can_go_forward_ = false;
};

}  // namespace zv::tabs
