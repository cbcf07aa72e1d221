// CChildWnd: the page window of a page host, a GtkPlug embedded into the
// browser's tab window (a GtkSocket), holding one CChildView.
//
// Listens for the tab's messages on its own window id and sends the
// page's events to the tab window; forwards keys to the tab; watches the
// page with a HangWatchdog and tells the tab when the page stops or starts
// answering; shows a notice with a reload button when the page's web
// process is gone. Owned by PageHost, which destroys it when its tab
// window goes away or the page closes. Interface thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/tabs/child_view.h"
#include "core/tabs/tab_messages.h"

typedef struct _GtkWidget GtkWidget;
typedef struct _WebKitWebView WebKitWebView;

namespace zv::msg {
class WindowMessageEndpoint;
struct WindowMessage;
}  // namespace zv::msg

namespace zv::tabs {

class HangWatchdog;
class PageHost;

class CChildWnd {
public:
  // A page and its view; a pop-up passes its opener's view. The page
  // window comes with Create, once the tab window is known.
  CChildWnd(PageHost& host, WebKitWebView* opener);
  ~CChildWnd();
  CChildWnd(const CChildWnd&) = delete;
  CChildWnd& operator=(const CChildWnd&) = delete;

  // Embeds the page window in `tab_window` and starts listening. False
  // when the tab window cannot take it (then the page ends at once).
  bool Create(std::uint64_t tab_window);
  // The first page of a host: reads the start block, sets its cookies and
  // navigates; then reports ready. A pop-up only reports ready. A first
  // page without start text (a spare kept ready for the next tab) starts
  // its web process and takes a start text later with CD_START_PAGE.
  void Start(bool read_start_block);

  // A message the tab does not answer.
  void PostToTab(TabCode code, const Bytes& payload);

  // The page script interface: asks the tab for the recent-games text
  // through the tab block; nothing when the block cannot be made.
  std::optional<std::string> RecentGames(std::uint32_t count);
  // Hands (first, second) to the tab's favorites.
  void AddFavorite(const std::string& first, const std::string& second);

  std::uint64_t tab_window() const { return tab_window_; }
  std::uint64_t page_window() const { return page_window_; }
  CChildView& view() { return *view_; }

private:
  std::int64_t OnMessage(const msg::WindowMessage& message);
  void HandleTabCode(TabCode code, ByteView payload);
  void SendToTab(TabCode code, const Bytes& payload = {});
  void SetCookies(const std::string& lines, std::function<void()> then);
  void ApplyStartText(const std::string& text);
  void ApplyStartBlock();
  WebKitWebView* OpenPopup();
  void OnHungChanged(bool hung);
  void ShowNotice(bool show);
  void UpdateShownWidgets();
  void Close();

  static int OnPlugDelete(GtkWidget* plug, void* event, CChildWnd* self);
  static int OnPlugKey(GtkWidget* plug, void* event, CChildWnd* self);

  PageHost& host_;
  std::uint64_t tab_window_ = 0;
  std::uint64_t page_window_ = 0;
  GtkWidget* plug_ = nullptr;
  GtkWidget* box_ = nullptr;
  GtkWidget* notice_ = nullptr;
  bool page_visible_ = true;
  bool notice_shown_ = false;
  std::unique_ptr<CChildView> view_;
  std::unique_ptr<msg::WindowMessageEndpoint> endpoint_;
  std::unique_ptr<HangWatchdog> watchdog_;
  bool awaiting_start_ = false;
  bool closing_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace zv::tabs
