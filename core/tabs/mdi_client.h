// CMDIClient: the main frame's client area and its tabs. Owns the tab
// list (every CChildFrame) and every tab window; opens, activates,
// navigates and closes tabs; starts a page host for each tab; handles the
// messages pages send to their tabs (address, title, status, back/forward,
// pop-ups, recent games, favorites, hang reports, keys).
//
// The frame around it, the favorites library and page recognition are
// reached through the hook interfaces of tab_hooks.h. Browsing records are
// written through records::BrowsingRecords when one is given.
// Interface thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "core/tabs/tab_hooks.h"
#include "core/tabs/tab_list.h"
#include "core/tabs/tab_messages.h"

typedef struct _GtkWidget GtkWidget;
typedef struct _GdkPixbuf GdkPixbuf;

namespace zv::msg {
struct WindowMessage;
}
namespace zv::records {
class BrowsingRecords;
}
namespace zv::cookies {
class CookieStore;
}

namespace zv::tabs {

class CChildTab;
class FaviconCache;
class SparePage;

class CMDIClient {
public:
  struct Hooks {
    FrameHooks* frame = nullptr;
    FavoritesHook* favorites = nullptr;
    RecognitionHook* recognition = nullptr;
    records::BrowsingRecords* records = nullptr;
    FaviconCache* favicons = nullptr;
    // The persistent cookies every page host shares.
    cookies::CookieStore* cookie_store = nullptr;
  };
  // Starts the page host for a tab window id; the default runs this
  // program with the id as its only argument.
  using PageHostLauncher = std::function<bool(std::uint64_t tab_window)>;

  explicit CMDIClient(Hooks hooks, PageHostLauncher launcher = {});
  ~CMDIClient();
  CMDIClient(const CMDIClient&) = delete;
  CMDIClient& operator=(const CMDIClient&) = delete;

  // The client area; must be inside a realized window before tabs open.
  GtkWidget* widget() const { return stack_; }

  // Opens a tab (an empty address waits for a pop-up hand-over) and
  // activates it.
  CChildFrame* OpenTab(const std::string& address, const std::string& form_text = {});
  // A blank tab whose button takes over `tab`'s button.
  CChildFrame* OpenBlankTabNextTo(const CChildFrame* tab);
  void Activate(CChildFrame* tab);
  void Close(CChildFrame* tab);
  // Puts `tab` at strip position `index` (the tab strip was dragged), so
  // that closing picks its neighbour in the order the user sees.
  void MoveTab(const CChildFrame* tab, std::size_t index);

  void Navigate(CChildFrame* tab, const std::string& text);
  void GoBack(CChildFrame* tab);
  void GoForward(CChildFrame* tab);
  void Refresh(CChildFrame* tab);
  void SetZoom(CChildFrame* tab, std::int32_t percent);
  // Stores the process-wide cookie text and hands it to every page.
  void BroadcastCookies(const std::string& cookie_text);
  // "页面同步": hidden tabs keep their pages running.
  void SetBackgroundRunning(bool on);
  // Keeps one page host ready for the next tab once a page has been shown
  // (see SparePage); off by default.
  void KeepSparePage(bool on);
  // The spare's tab window id; 0 when there is no spare.
  std::uint64_t SpareWindowId() const;
  // Before the client area goes: waits (running the loop, a few seconds
  // at most) until every page host already started has found its tab
  // window, and makes no new spare. A page host that finds its window
  // gone takes its argument for an address and opens a browser.
  void LetStartingPageHostsArrive();
  bool background_running() const { return background_running_; }

  // A page recognition answer for `tab` (see RecognitionHook).
  void ApplyRecognition(CChildFrame* tab, RecognitionKind kind, const std::string& asked, const std::string& answer);

  // A downloaded icon arrived: every tab whose address maps to it shows it.
  void IconLoaded(const std::string& icon_url, GdkPixbuf* icon);

  const TabList& tabs() const { return tabs_; }
  CChildFrame* active() const { return tabs_.active(); }
  // Sends a tab-to-page message when the page is there; false otherwise.
  bool SendToPage(CChildFrame* tab, TabCode code, const Bytes& payload = {});

  // The tab window currently shown for `tab` (a placeholder while hung).
  std::uint64_t TabWindowId(const CChildFrame* tab) const;
  bool IsShowingPlaceholder(const CChildFrame* tab) const;

private:
  CChildFrame* CreateTab(std::unique_ptr<CChildFrame> record, const CChildFrame* replaced);
  // A realized tab window in the client area for `record` (nullptr: the
  // spare's, which belongs to no tab yet).
  std::unique_ptr<CChildTab> MakeTabWindow(CChildFrame* record);
  // The same, kept in the client's window list.
  CChildTab* NewPageWindow(CChildFrame* record);
  CChildTab* AdoptSpare(CChildFrame* record);
  bool StartPageHost(CChildTab* window, const std::string& start_text);
  void StartAdoptedPage(CChildTab* window);
  void StartInNewPageHost(CChildFrame* tab);
  std::int64_t OnSpareMessage(CChildTab* window, const msg::WindowMessage& message);
  void DestroyRecord(std::unique_ptr<CChildFrame> record);
  void DestroyWindow(CChildTab* window);
  void ShowWindow(CChildTab* window, bool shown);
  void ApplyVisibility(CChildTab* window, bool shown);
  CChildTab* PageWindowOf(const CChildFrame* tab) const;

  std::int64_t OnTabMessage(CChildTab* window, const msg::WindowMessage& message);
  void HandlePageCode(CChildTab* window, CChildFrame* tab, TabCode code, ByteView payload);
  void OnPageReady(CChildTab* window, CChildFrame* tab);
  void OnUrlChanged(CChildFrame* tab, const std::string& url);
  void OnTitleChanged(CChildFrame* tab, const std::string& title);
  void OnNewWindow(CChildTab* window);
  void OnRecentGames(CChildTab* window, std::uint32_t count);
  void OnPageHung(CChildTab* window, bool hung);
  void OnCookiesChanged(CChildTab* window, ByteView payload);
  void ReloadGonePage(CChildTab* window);
  void UpdateIcon(CChildFrame* tab, bool download);

  Hooks hooks_;
  FrameHooks default_frame_;
  FavoritesHook default_favorites_;
  RecognitionHook default_recognition_;
  PageHostLauncher launcher_;
  GtkWidget* stack_ = nullptr;
  TabList tabs_;
  std::map<CChildTab*, std::unique_ptr<CChildTab>> windows_;
  std::unique_ptr<SparePage> spare_;
  std::string cookie_text_;
  bool background_running_ = false;
};

}  // namespace zv::tabs
