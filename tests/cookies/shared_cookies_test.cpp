// Several page-host processes with real WebKit pages under Xvfb, joined
// through the browser's cookie store, which the test process keeps and
// relays like the browser does.
#include <gtest/gtest.h>

#include <ctime>
#include <sstream>

#include "core/cookies/cookie_messages.h"
#include "core/cookies/cookie_store.h"
#include "tests/cookies/hex.h"
#include "tests/cookies/page_host_process.h"
#include "tests/support/isolated_home.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/wait.h"
#include "tests/support/xvfb_session.h"

namespace zv::test {
namespace {

using cookies::CookieStore;

std::int64_t Now() { return std::time(nullptr); }

// Names of the cookies a request carried.
std::set<std::string> CookieNames(const HttpRequest& request) {
  std::set<std::string> names;
  auto header = request.headers.find("cookie");
  if (header == request.headers.end()) return names;
  std::istringstream parts(header->second);
  for (std::string part; std::getline(parts, part, ';');) {
    part.erase(0, part.find_first_not_of(' '));
    names.insert(part.substr(0, part.find('=')));
  }
  return names;
}

class SharedCookiesTest : public ::testing::Test {
 protected:
  SharedCookiesTest() {
    std::string error;
    store_ = CookieStore::Open(cookie_file_, &error);
    if (!store_) throw std::runtime_error(error);
    // Sets `count` persistent cookies named <prefix><i> from the page.
    server_.Route("/set-many", [](const HttpRequest& request) {
      HttpResponse response;
      response.body = "<script>const q = new URLSearchParams(location.search);"
                      "for (let i = 0; i < +q.get('count'); ++i)"
                      "  document.cookie = q.get('prefix') + i + '=v; max-age=3600; path=/';"
                      "</script>";
      (void)request;
      return response;
    });
    server_.Route("/login", [](const HttpRequest&) {
      HttpResponse response;
      response.body = "logged in";
      response.headers = {{"Set-Cookie", "keep=1; Max-Age=3600; Path=/"},
                          {"Set-Cookie", "session=1; Path=/"}};
      return response;
    });
    server_.ServeHtml("/check", "checked");
  }

  PageHostProcess& StartPageHost(const std::string& name) {
    hosts_.push_back(std::make_unique<PageHostProcess>(cookie_file_, home_.root(), name));
    EXPECT_TRUE(hosts_.back()->WaitFor("READY"));
    return *hosts_.back();
  }

  // The browser's part: store what each page host reports and pass it on
  // to every other page host.
  void Relay() {
    for (auto& from : hosts_) {
      for (const std::string& hex : from->TakeNew("CHANGES ")) {
        auto changes = cookies::DecodeCookieChanges(FromHex(hex));
        ASSERT_TRUE(changes);
        auto stored = store_->Apply(*changes, Now());
        if (stored.empty()) continue;
        std::string payload = ToHex(cookies::EncodeCookieChanges(stored));
        for (auto& to : hosts_) {
          if (to != from) to->Send("APPLY " + payload);
        }
      }
    }
  }

  bool RelayUntil(const std::function<bool()>& done) {
    return WaitUntil([&] {
      Relay();
      return done();
    });
  }

  // Loads `path` in `host` and returns the cookie names the request carried.
  std::set<std::string> CookiesSentBy(PageHostProcess& host, const std::string& query) {
    host.Send("LOAD " + server_.Url("/check?" + query));
    EXPECT_TRUE(host.WaitFor("LOADED"));
    for (const auto& request : server_.RequestsFor("/check")) {
      if (request.query == query) return CookieNames(request);
    }
    ADD_FAILURE() << "no request " << query;
    return {};
  }

  IsolatedHome home_;
  XvfbSession x_;
  LoopbackHttpServer server_;
  std::filesystem::path cookie_file_ = home_.config_home() / cookies::kCookieFileName;
  std::unique_ptr<CookieStore> store_;
  std::vector<std::unique_ptr<PageHostProcess>> hosts_;
};

TEST_F(SharedCookiesTest, TwoPageHostsSettingCookiesAtOnceLoseNone) {
  PageHostProcess& a = StartPageHost("a");
  PageHostProcess& b = StartPageHost("b");
  a.Send("LOAD " + server_.Url("/set-many?prefix=a&count=300"));
  b.Send("LOAD " + server_.Url("/set-many?prefix=b&count=300"));
  ASSERT_TRUE(RelayUntil([&] { return store_->All(Now()).size() == 600; }))
      << store_->All(Now()).size();

  // Every page host ends with all of them...
  for (PageHostProcess* host : {&a, &b}) {
    ASSERT_TRUE(RelayUntil([&] {
      host->Send("EVAL document.cookie.split('; ').length");
      return host->WaitFor("RESULT ") == "600";
    }));
  }
  // ...and a page host started later sends all of them.
  PageHostProcess& c = StartPageHost("c");
  EXPECT_EQ(CookiesSentBy(c, "third").size(), 600u);
}

TEST_F(SharedCookiesTest, PersistentCookiesTravelSessionCookiesStay) {
  PageHostProcess& a = StartPageHost("a");
  PageHostProcess& b = StartPageHost("b");
  a.Send("LOAD " + server_.Url("/login"));
  ASSERT_TRUE(a.WaitFor("LOADED"));
  ASSERT_TRUE(RelayUntil([&] { return !store_->All(Now()).empty(); }));
  ASSERT_TRUE(b.WaitFor("APPLIED"));

  EXPECT_EQ(CookiesSentBy(a, "a"), (std::set<std::string>{"keep", "session"}));
  EXPECT_EQ(CookiesSentBy(b, "b"), (std::set<std::string>{"keep"}));
  ASSERT_EQ(store_->All(Now()).size(), 1u);
  EXPECT_EQ(store_->All(Now())[0].name, "keep");
  // The page hosts wrote no cookie file of their own: the store is the
  // only one.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(home_.root())) {
    std::string name = entry.path().filename().string();
    if (entry.path() == cookie_file_ || name.rfind(cookies::kCookieFileName, 0) == 0) continue;
    EXPECT_EQ(name.find("ookie"), std::string::npos) << entry.path();
  }
}

}  // namespace
}  // namespace zv::test
