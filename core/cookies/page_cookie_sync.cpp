/*
 * Mirrors the persistent cookies of a WebKit cookie jar to the browser and back. Each piece of
 * work is an Operation in a queue, run one at a time: a kDiff reads the whole jar and sends its
 * difference from known_, and a kApply adds cookies to the jar and, for changes from the browser,
 * records them in known_ first. Jar "changed" signals queue at most one waiting kDiff. Each
 * asynchronous WebKit callback owns a CallbackTarget whose weak pointer to alive_ lets it do
 * nothing once the object is gone.
 */
#include "core/cookies/page_cookie_sync.h"

#include <libsoup/soup.h>
#include <webkit2/webkit2.h>

#include <string>

namespace zv::cookies {
namespace {

Cookie FromSoup(SoupCookie* soup) {
  Cookie cookie;
  cookie.name = soup_cookie_get_name(soup);
  cookie.value = soup_cookie_get_value(soup);
  cookie.domain = soup_cookie_get_domain(soup);
  cookie.path = soup_cookie_get_path(soup);
  GDateTime* expires = soup_cookie_get_expires(soup);
  // A cookie without an expiry date becomes 0, the session value.
  cookie.expires = expires ? g_date_time_to_unix(expires) : 0;
  cookie.secure = soup_cookie_get_secure(soup);
  cookie.http_only = soup_cookie_get_http_only(soup);
  switch (soup_cookie_get_same_site_policy(soup)) {
    case SOUP_SAME_SITE_POLICY_NONE: cookie.same_site = SameSite::kNone; break;
    case SOUP_SAME_SITE_POLICY_STRICT: cookie.same_site = SameSite::kStrict; break;
    default: cookie.same_site = SameSite::kLax; break;
  }
  return cookie;
}

SoupCookie* ToSoup(const Cookie& cookie) {
  // A max-age of -1 makes a session cookie; the expiry is set below only when the cookie has one.
  SoupCookie* soup = soup_cookie_new(cookie.name.c_str(), cookie.value.c_str(),
                                     cookie.domain.c_str(), cookie.path.c_str(), -1);
  if (cookie.expires != 0) {
    GDateTime* expires = g_date_time_new_from_unix_utc(cookie.expires);
    soup_cookie_set_expires(soup, expires);
    g_date_time_unref(expires);
  }
  soup_cookie_set_secure(soup, cookie.secure);
  soup_cookie_set_http_only(soup, cookie.http_only);
  SoupSameSitePolicy policy = SOUP_SAME_SITE_POLICY_LAX;
  if (cookie.same_site == SameSite::kNone) policy = SOUP_SAME_SITE_POLICY_NONE;
  if (cookie.same_site == SameSite::kStrict) policy = SOUP_SAME_SITE_POLICY_STRICT;
  soup_cookie_set_same_site_policy(soup, policy);
  return soup;
}

}  // namespace

// One turn of work on the jar: read it and report (kDiff), or put changes
// into it (kApply).
struct PageCookieSync::Operation {
  enum class Type { kDiff, kApply } type;
  std::vector<CookieChange> changes;
  // Whether the browser already knows these changes (they came from it).
  bool from_browser = false;
  std::function<void()> done;
  // Number of add_cookie callbacks still outstanding for a kApply; the operation finishes when it
  // reaches 0.
  int pending = 0;
};

namespace {

// What WebKit's callbacks get: the object, while it lives.
struct CallbackTarget {
  std::weak_ptr<bool> alive;
  // Used only after `alive` is checked, since the object may be destroyed before WebKit calls
  // back.
  PageCookieSync* sync;
};

}  // namespace

PageCookieSync::PageCookieSync(WebKitCookieManager* manager, SendChanges send)
    : manager_(WEBKIT_COOKIE_MANAGER(g_object_ref(manager))), send_(std::move(send)) {
  changed_handler_ =
      g_signal_connect(manager_, "changed", G_CALLBACK(&PageCookieSync::OnChanged), this);
}

PageCookieSync::~PageCookieSync() {
  g_signal_handler_disconnect(manager_, changed_handler_);
  g_object_unref(manager_);
}

void PageCookieSync::Start(const std::vector<Cookie>& persistent, std::function<void()> ready) {
  std::vector<CookieChange> changes;
  changes.reserve(persistent.size());
  // The browser's cookies go in as browser changes, so known_ holds them already and the next read
  // of the jar does not send them back.
  for (const Cookie& cookie : persistent) changes.push_back({CookieChange::Kind::kSet, cookie});
  ApplyFromBrowser(changes, std::move(ready));
}

void PageCookieSync::ApplyFromBrowser(const std::vector<CookieChange>& changes,
                                      std::function<void()> done) {
  auto operation = std::make_unique<Operation>();
  operation->type = Operation::Type::kApply;
  operation->changes = changes;
  operation->from_browser = true;
  operation->done = std::move(done);
  Enqueue(std::move(operation));
}

bool PageCookieSync::SetFromText(std::string_view url, std::string_view set_cookie,
                                 std::function<void()> done) {
  // Parsing fails on anything that is not an absolute URI, such as a bare host name, and then
  // false is returned.
  GUri* origin = g_uri_parse(std::string(url).c_str(), G_URI_FLAGS_NONE, nullptr);
  if (!origin) return false;
  const char* scheme = g_uri_get_scheme(origin);
  const char* host = g_uri_get_host(origin);
  bool web = (g_strcmp0(scheme, "http") == 0 || g_strcmp0(scheme, "https") == 0) && host &&
             *host != '\0';
  SoupCookie* parsed = web ? soup_cookie_parse(std::string(set_cookie).c_str(), origin) : nullptr;
  g_uri_unref(origin);
  if (parsed && *soup_cookie_get_name(parsed) == '\0' && *soup_cookie_get_value(parsed) == '\0') {
    soup_cookie_free(parsed);  // an empty text is no cookie
    parsed = nullptr;
  }
  if (!parsed) return false;
  auto operation = std::make_unique<Operation>();
  operation->type = Operation::Type::kApply;
  // Not marked as from the browser: known_ stays unchanged, so the next read of the jar reports
  // this cookie to the browser if it is persistent.
  operation->changes.push_back({CookieChange::Kind::kSet, FromSoup(parsed)});
  operation->done = std::move(done);
  soup_cookie_free(parsed);
  Enqueue(std::move(operation));
  return true;
}

void PageCookieSync::OnChanged(WebKitCookieManager*, void* self) {
  auto* sync = static_cast<PageCookieSync*>(self);
  if (sync->diff_queued_) return;  // the queued read will see this change too
  sync->diff_queued_ = true;
  auto operation = std::make_unique<Operation>();
  operation->type = Operation::Type::kDiff;
  sync->Enqueue(std::move(operation));
}

void PageCookieSync::Enqueue(std::unique_ptr<Operation> operation) {
  queue_.push_back(std::move(operation));
  RunNext();
}

void PageCookieSync::RunNext() {
  // Only the front operation runs; the others wait until Finish pops it.
  if (running_ || queue_.empty()) return;
  running_ = true;
  Operation& operation = *queue_.front();
  if (operation.type == Operation::Type::kDiff) {
    // Cleared as the read starts, so a jar change during the read queues a new read instead of
    // being lost.
    diff_queued_ = false;
    StartDiff();
  } else {
    StartApply(operation);
  }
}

void PageCookieSync::Finish() {
  // Moved out and popped first, so `done` runs with running_ false and may enqueue more work;
  // RunNext then starts the next operation.
  std::unique_ptr<Operation> finished = std::move(queue_.front());
  queue_.pop_front();
  running_ = false;
  if (finished->done) finished->done();
  RunNext();
}

void PageCookieSync::StartDiff() {
  webkit_cookie_manager_get_all_cookies(
      manager_, nullptr,
      [](GObject* manager, GAsyncResult* result, gpointer data) {
        std::unique_ptr<CallbackTarget> target(static_cast<CallbackTarget*>(data));
        GList* cookies = webkit_cookie_manager_get_all_cookies_finish(
            WEBKIT_COOKIE_MANAGER(manager), result, nullptr);
        if (target->alive.expired()) {
          g_list_free_full(cookies, reinterpret_cast<GDestroyNotify>(soup_cookie_free));
          return;
        }
        PageCookieSync* self = target->sync;
        // Session cookies and cookies already expired count as absent, so a persistent cookie that
        // has expired shows up as a removal.
        std::int64_t now = g_get_real_time() / G_USEC_PER_SEC;
        CookieSet current;
        for (GList* item = cookies; item; item = item->next) {
          Cookie cookie = FromSoup(static_cast<SoupCookie*>(item->data));
          if (cookie.persistent() && cookie.expires > now)
            current.Apply({CookieChange::Kind::kSet, std::move(cookie)});
        }
        g_list_free_full(cookies, reinterpret_cast<GDestroyNotify>(soup_cookie_free));
        // Example: known_ {a, b} and jar {a, b', c} give set b' and set c; known_ then becomes the
        // jar's persistent set whether or not anything is sent.
        std::vector<CookieChange> changes = CookieSet::Diff(self->known_, current);
        self->known_ = std::move(current);
        if (!changes.empty() && self->send_) self->send_(changes);
        self->Finish();
      },
      new CallbackTarget{alive_, this});
}

void PageCookieSync::StartApply(Operation& operation) {
  // With no changes no callback will come, so the operation has to finish here.
  operation.pending = static_cast<int>(operation.changes.size());
  if (operation.pending == 0) {
    Finish();
    return;
  }
  for (const CookieChange& change : operation.changes) {
    // known_ is updated before the jar, so the read queued by the jar's changed signal finds these
    // cookies already known and does not echo them; browser sets of session cookies are not
    // recorded.
    if (operation.from_browser &&
        (change.kind == CookieChange::Kind::kRemove || change.cookie.persistent())) {
      known_.Apply(change);
    }
    // A removal is an already expired cookie of the same key: the jar then
    // drops its cookie whatever its value.
    Cookie cookie = change.cookie;
    if (change.kind == CookieChange::Kind::kRemove) cookie.expires = 1;
    SoupCookie* soup = ToSoup(cookie);
    webkit_cookie_manager_add_cookie(
        manager_, soup, nullptr,
        [](GObject* manager, GAsyncResult* result, gpointer data) {
          std::unique_ptr<CallbackTarget> target(static_cast<CallbackTarget*>(data));
          // Only success is reported; a refused cookie (a bad domain, say)
          // is simply not in the jar, and the next read shows that.
          webkit_cookie_manager_add_cookie_finish(WEBKIT_COOKIE_MANAGER(manager), result,
                                                  nullptr);
          if (target->alive.expired()) return;
          PageCookieSync* self = target->sync;
          // Only one operation runs at a time, so the front of the queue is the one that issued
          // this call.
          if (--self->queue_.front()->pending == 0) self->Finish();
        },
        new CallbackTarget{alive_, this});
    soup_cookie_free(soup);
  }
}

}  // namespace zv::cookies
