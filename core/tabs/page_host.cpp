#include "core/tabs/page_host.h"

#include <gtk/gtk.h>
#include <glib-unix.h>
#include <malloc.h>
#include <sys/prctl.h>
#include <unistd.h>
#include <webkit2/webkit2.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <ctime>

#include "core/tabs/child_view.h"
#include "core/cookies/cookie_messages.h"
#include "core/cookies/cookie_store.h"
#include "core/cookies/page_cookie_sync.h"
#include "core/tabs/child_wnd.h"
#include "core/tabs/page_host_module.h"
#include "core/webext/extension_host.h"
#include "platform/registry.h"

namespace zv::tabs {
namespace {

// Persistent website data (local storage, caches) of all page hosts lives
// in one folder; cookies stay in each page host's memory.
WebKitWebContext* NewWebContext() {
  std::string data = std::string(g_get_user_data_dir()) + "/zorvage/website-data";
  std::string cache = std::string(g_get_user_cache_dir()) + "/zorvage/website-data";
  WebKitWebsiteDataManager* manager = webkit_website_data_manager_new(
      "base-data-directory", data.c_str(), "base-cache-directory", cache.c_str(), nullptr);
  WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(manager);
  g_object_unref(manager);
  return context;
}

// "HardwareAcceleration" under Software\Zorvage: 1 lets WebKit draw with
// the graphics card, 0 (or absent) draws in software.
bool AccelerationAllowed() {
  std::optional<reg::RegistryKey> key = reg::RegistryKey::Open(reg::Root::CurrentUser, kSettingsKey);
  std::optional<std::uint32_t> value = key ? key->ReadDword(kHardwareAccelerationValue) : std::nullopt;
  return value.value_or(0) != 0;
}

// The browser's persistent cookies, in the configuration folder; empty when
// the folder is not known yet.
std::vector<cookies::Cookie> BrowserCookies() {
  std::optional<reg::RegistryKey> key = reg::RegistryKey::Open(reg::Root::CurrentUser, kSettingsKey);
  std::optional<std::string> folder = key ? key->ReadString("ConfigPath") : std::nullopt;
  if (!folder || folder->empty()) return {};
  return cookies::CookieStore::ReadAll(std::filesystem::path(*folder) / cookies::kCookieFileName, std::time(nullptr));
}

constexpr unsigned kTrimDelaySeconds = 3;

// Ends gtk_main, also when asked before it runs: the first page may fail to
// open before the loop starts (its tab window already gone, its cookies
// handed over at once).
void QuitMainLoop() {
  g_idle_add(
      [](gpointer) {
        gtk_main_quit();
        return G_SOURCE_REMOVE;
      },
      nullptr);
}

bool InitPageHostProcess() {
  prctl(PR_SET_NAME, kPageHostProcessName);
  gdk_set_allowed_backends("x11");
  if (!gtk_init_check(nullptr, nullptr)) return false;
  CChildView::set_acceleration_never(!AccelerationAllowed());
  return true;
}

}  // namespace

int RunPageHost(unsigned long tab_xid) {
  if (!InitPageHostProcess()) return 1;
  PageHost host;
  bool opened = true;
  host.StartCookies([&] { opened = host.OpenPage(tab_xid, nullptr) != nullptr; });
  gtk_main();
  return opened ? 0 : 1;
}

int RunPageHostForLaterWindow(int window_fd) {
  if (!InitPageHostProcess()) return 1;
  PageHost host;
  host.PreparePage();
  // The page opens once both its cookies are in the jar and its window is known.
  struct Start {
    PageHost& host;
    bool cookies_ready = false;
    std::uint64_t window = 0;
    bool failed = false;
    void OpenWhenReady() {
      if (!cookies_ready || !window) return;
      failed = host.OpenPage(window, nullptr) == nullptr;
    }
  } start{host};
  host.StartCookies([&] {
    start.cookies_ready = true;
    start.OpenWhenReady();
  });
  g_unix_fd_add(
      window_fd, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR),
      [](int fd, GIOCondition, gpointer data) -> gboolean {
        auto* start = static_cast<Start*>(data);
        std::uint64_t window = 0;
        ssize_t got;
        do got = read(fd, &window, sizeof window);
        while (got < 0 && errno == EINTR);
        close(fd);
        if (got != static_cast<ssize_t>(sizeof window) || !window) {
          // Nobody wants this page host any more.
          gtk_main_quit();
        } else {
          start->window = window;
          start->OpenWhenReady();
        }
        return G_SOURCE_REMOVE;
      },
      &start);
  gtk_main();
  return start.failed ? 1 : 0;
}

PageHost::PageHost() : context_(NewWebContext()) {
  webext::ExtensionHost::Callbacks callbacks;
  callbacks.recent_games = [this](std::uint64_t page_id, std::uint32_t count) { return RecentGames(page_id, count); };
  callbacks.add_favorite = [this](std::uint64_t page_id, const std::string& first, const std::string& second) {
    AddFavorite(page_id, first, second);
  };
  std::string error;
  extensions_ = webext::ExtensionHost::Create(context_, std::move(callbacks), &error);
  WebKitCookieManager* manager =
      webkit_website_data_manager_get_cookie_manager(webkit_web_context_get_website_data_manager(context_));
  cookies_ = std::make_unique<cookies::PageCookieSync>(manager, [this](const std::vector<cookies::CookieChange>& changes) {
    // Any tab of this host tells the browser; it forwards to the others.
    if (!pages_.empty())
      pages_.begin()->second->PostToTab(TabCode::kCookiesChanged, cookies::EncodeCookieChanges(changes));
  });
  if (!extensions_) std::fprintf(stderr, "zorvage: page script interface unavailable: %s\n", error.c_str());
}

PageHost::~PageHost() {
  if (trim_timer_) g_source_remove(trim_timer_);
  pages_.clear();
  prepared_.reset();
  cookies_.reset();
  extensions_.reset();
  g_object_unref(context_);
}

void PageHost::StartCookies(std::function<void()> ready) { cookies_->Start(BrowserCookies(), std::move(ready)); }

void PageHost::PreparePage() {
  prepared_ = std::make_unique<CChildWnd>(*this, nullptr);
  prepared_->view().StartWebProcess();
}

CChildWnd* PageHost::OpenPage(std::uint64_t tab_window, WebKitWebView* opener) {
  std::unique_ptr<CChildWnd> page =
      !opener && prepared_ ? std::move(prepared_) : std::make_unique<CChildWnd>(*this, opener);
  if (!page->Create(tab_window)) {
    if (pages_.empty()) QuitMainLoop();
    return nullptr;
  }
  CChildWnd* raw = page.get();
  pages_.emplace(raw, std::move(page));
  raw->Start(opener == nullptr);
  return raw;
}

void PageHost::PageEnded(CChildWnd* page) {
  // The page window is inside one of its own signal handlers: let it
  // return before it goes.
  auto found = pages_.find(page);
  if (found == pages_.end()) return;
  auto* owned = found->second.release();
  pages_.erase(found);
  g_idle_add(
      [](gpointer data) {
        delete static_cast<CChildWnd*>(data);
        return G_SOURCE_REMOVE;
      },
      owned);
  if (pages_.empty()) gtk_main_quit();
}

void PageHost::TrimMemorySoon() {
  if (trim_timer_) return;
  // Loading a page leaves much of the heap free but still held by malloc,
  // a few MiB per page host; later, so the page's own work comes first.
  trim_timer_ = g_timeout_add_seconds(
      kTrimDelaySeconds,
      [](gpointer data) {
        auto* self = static_cast<PageHost*>(data);
        self->trim_timer_ = 0;
        malloc_trim(0);
        return G_SOURCE_REMOVE;
      },
      this);
}

CChildWnd* PageHost::FindByPageId(std::uint64_t page_id) const {
  for (const auto& [raw, page] : pages_)
    if (page->view().page_id() == page_id) return raw;
  return nullptr;
}

std::optional<std::string> PageHost::RecentGames(std::uint64_t page_id, std::uint32_t count) {
  CChildWnd* page = FindByPageId(page_id);
  return page ? page->RecentGames(count) : std::nullopt;
}

void PageHost::AddFavorite(std::uint64_t page_id, const std::string& first, const std::string& second) {
  if (CChildWnd* page = FindByPageId(page_id)) page->AddFavorite(first, second);
}

}  // namespace zv::tabs
