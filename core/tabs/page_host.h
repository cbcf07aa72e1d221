// The page-host process: forked by the browser (core/app/page_host_forker.h),
// or started as `zorvage <decimal id of a tab window>`.
//
// PageHost owns the process's web context (one per page host, so session
// cookies stay inside it; persistent ones are shared through the browser),
// the web process extension's host end, the cookie glue, and every
// page window it hosts: the first one for the tab window it was started
// for, and one more for each pop-up its pages open. The process ends when
// its last page window is gone. Interface thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

typedef struct _WebKitWebContext WebKitWebContext;
typedef struct _WebKitWebView WebKitWebView;

namespace zv::webext {
class ExtensionHost;
}
namespace zv::cookies {
class PageCookieSync;
}

namespace zv::tabs {

class CChildWnd;

inline constexpr const char* kSettingsKey = "Software\\Zorvage";
inline constexpr const char* kHardwareAccelerationValue = "HardwareAcceleration";

// Runs a page host for the tab window `tab_xid` until its last page ends.
// Returns the process exit status.
int RunPageHost(unsigned long tab_xid);
// Runs a page host whose tab window is not known yet: it readies its web
// context, cookies and web process, then reads the tab window's id (eight
// bytes, native order) from `window_fd` and goes on as RunPageHost. Ends
// at once, with status 0, when the descriptor closes without an id.
int RunPageHostForLaterWindow(int window_fd);

class PageHost {
public:
  PageHost();
  ~PageHost();
  PageHost(const PageHost&) = delete;
  PageHost& operator=(const PageHost&) = delete;

  // Opens a page window for `tab_window`: the first page reads its start
  // block; a pop-up page (with `opener`) shares the opener's web process.
  // nullptr when the tab window cannot take it.
  CChildWnd* OpenPage(std::uint64_t tab_window, WebKitWebView* opener);
  // Makes the first page and starts its web process before its tab window
  // is known; the next OpenPage without an opener takes it.
  void PreparePage();
  // A page window is gone; the host ends after its last one.
  void PageEnded(CChildWnd* page);

  WebKitWebContext* context() const { return context_; }
  webext::ExtensionHost* extensions() const { return extensions_.get(); }
  cookies::PageCookieSync& cookies() const { return *cookies_; }
  // Puts the browser's persistent cookies into this host's jar, then runs
  // `ready` (the first page navigates only after that).
  void StartCookies(std::function<void()> ready);
  std::size_t page_count() const { return pages_.size(); }
  // Gives the memory that page loads left free back to the system a
  // little later (once, however often it is asked meanwhile).
  void TrimMemorySoon();

private:
  CChildWnd* FindByPageId(std::uint64_t page_id) const;
  std::optional<std::string> RecentGames(std::uint64_t page_id, std::uint32_t count);
  void AddFavorite(std::uint64_t page_id, const std::string& first, const std::string& second);

  WebKitWebContext* context_ = nullptr;
  std::unique_ptr<webext::ExtensionHost> extensions_;
  std::unique_ptr<cookies::PageCookieSync> cookies_;
  std::map<CChildWnd*, std::unique_ptr<CChildWnd>> pages_;
  std::unique_ptr<CChildWnd> prepared_;
  unsigned trim_timer_ = 0;
};

}  // namespace zv::tabs
