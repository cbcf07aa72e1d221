// A page host's end of the shared persistent cookies.
//
// The page host's web context keeps all its cookies in memory (no
// persistent cookie file: never call webkit_cookie_manager_set_persistent_
// storage on it), so its session cookies are its own and a second page
// host for the same site starts a separate session. Persistent cookies are
// shared through the browser:
//  - Start() puts the browser's persistent cookies into the jar; navigate
//    only after its `ready` ran, so the first request carries them;
//  - whenever the jar changes, the persistent cookies are compared with
//    what the browser knows, and the differences go to `send`;
//  - ApplyFromBrowser() takes in what other page hosts changed.
// Reading the jar and applying changes take turns (one operation at a time),
// so a change coming in is never mistaken for a cookie that went away.
//
// SetFromText() sets one cookie handed over as text (the cookie lines of a
// tab's start text or of a later broadcast): a Set-Cookie value for an
// http or https address, parsed by libsoup; anything else is refused.
//
// Interface thread only (WebKit's callbacks arrive on the default main
// context). Destroying the object drops pending work without calling back.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "core/cookies/cookie.h"
#include "core/cookies/cookie_set.h"

typedef struct _WebKitCookieManager WebKitCookieManager;

namespace zv::cookies {

class PageCookieSync {
 public:
  using SendChanges = std::function<void(const std::vector<CookieChange>&)>;

  PageCookieSync(WebKitCookieManager* manager, SendChanges send);
  ~PageCookieSync();
  PageCookieSync(const PageCookieSync&) = delete;
  PageCookieSync& operator=(const PageCookieSync&) = delete;

  void Start(const std::vector<Cookie>& persistent, std::function<void()> ready);
  // `done` runs once the changes are in the jar.
  void ApplyFromBrowser(const std::vector<CookieChange>& changes,
                        std::function<void()> done = {});
  // False (and nothing set) when the address is not http/https or the text
  // is not a cookie; `done` runs once the cookie is in the jar.
  bool SetFromText(std::string_view url, std::string_view set_cookie,
                   std::function<void()> done = {});

 private:
  struct Operation;

  static void OnChanged(WebKitCookieManager* manager, void* self);
  void Enqueue(std::unique_ptr<Operation> operation);
  void RunNext();
  void Finish();
  void StartDiff();
  void StartApply(Operation& operation);

  WebKitCookieManager* manager_;
  SendChanges send_;
  unsigned long changed_handler_ = 0;
  // The persistent cookies the browser knows from this page host.
  CookieSet known_;
  std::deque<std::unique_ptr<Operation>> queue_;
  bool running_ = false;
  bool diff_queued_ = false;
  // Expires with this object; WebKit's callbacks check it.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace zv::cookies
