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
        for (const auto& payload : cookies::EncodeCookieChangeMessages(stored, 1024 * 1024)) {
          for (auto& to : hosts_) {
            if (to != from) to->Send("APPLY " + ToHex(payload));
          }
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

TEST_F(SharedCookiesTest, CookiesHandedOverAsTextOnlyForWebAddresses) {
  PageHostProcess& host = StartPageHost("a");
  struct Case {
    std::string url, text;
    bool accepted;
  };
  const std::vector<Case> cases = {
      {server_.Url("/"), "line=1; path=/", true},
      {"https://127.0.0.1/", "secure=1; Secure", true},
      {"file:///tmp/", "file=1", false},
      {"javascript:alert(1)", "script=1", false},
      {"ftp://127.0.0.1/", "ftp=1", false},
      {"http://", "nohost=1", false},
      {"127.0.0.1", "noscheme=1", false},
      {server_.Url("/"), "", false},
  };
  for (const Case& c : cases) {
    host.Send("TEXT " + c.url + " " + c.text);
    EXPECT_EQ(host.WaitFor("TEXT "), c.accepted ? "accepted" : "refused") << c.url << " " << c.text;
    if (c.accepted) {
      EXPECT_TRUE(host.WaitFor("TEXTSET"));
    }
  }
  EXPECT_EQ(CookiesSentBy(host, "lines"), (std::set<std::string>{"line"}));
}

// What WebKit does with local storage shared by page hosts: each page
// host's network process works from its own copy of the origin's storage
// file, and when two page hosts write at the same time the writes of one of
// them are dropped (its own page no longer reads them back). A page host
// started afterwards finds a consistent file: what was there before plus
// all the writes of the page host that won.
TEST_F(SharedCookiesTest, LocalStorageOfOneOriginInTwoPageHosts) {
  server_.ServeHtml("/ls", "local storage");
  // Keys held, which writer's keys are all there, and the shared key.
  const std::string probe =
      "EVAL const all = p => [...Array(200).keys()].every(i => localStorage.getItem(p + i));"
      "localStorage.length + ' ' + all('a') + ' ' + all('b') + ' ' +"
      "localStorage.getItem('shared') + ' ' + localStorage.getItem('first')";
  auto writer = [](const char* prefix) {
    return std::string("EVAL for (let i = 0; i < 200; ++i) { localStorage.setItem('") + prefix +
           "' + i, 'v'); localStorage.setItem('shared', '" + prefix + "'); } 'done'";
  };
  auto look = [&](PageHostProcess& host) {
    host.Send(probe);
    return host.WaitFor("RESULT ").value_or("?");
  };
  {
    PageHostProcess& first = StartPageHost("first");
    first.Send("LOAD " + server_.Url("/ls"));
    ASSERT_TRUE(first.WaitFor("LOADED"));
    first.Send("EVAL localStorage.setItem('first', '1'); 'done'");
    ASSERT_EQ(first.WaitFor("RESULT "), "done");
  }
  PageHostProcess& a = StartPageHost("a");
  PageHostProcess& b = StartPageHost("b");
  for (PageHostProcess* host : {&a, &b}) host->Send("LOAD " + server_.Url("/ls"));
  ASSERT_TRUE(a.WaitFor("LOADED"));
  ASSERT_TRUE(b.WaitFor("LOADED"));
  a.Send(writer("a"));
  b.Send(writer("b"));
  ASSERT_EQ(a.WaitFor("RESULT "), "done");
  ASSERT_EQ(b.WaitFor("RESULT "), "done");
  std::string seen_by_a = look(a), seen_by_b = look(b);
  RecordProperty("seen_by_a", seen_by_a);
  RecordProperty("seen_by_b", seen_by_b);

  PageHostProcess& later = StartPageHost("later");
  later.Send("LOAD " + server_.Url("/ls"));
  ASSERT_TRUE(later.WaitFor("LOADED"));
  std::string seen_later = look(later);
  RecordProperty("seen_later", seen_later);
  EXPECT_TRUE(seen_later == "202 true false a 1" || seen_later == "202 false true b 1")
      << seen_later << " (a: " << seen_by_a << ", b: " << seen_by_b << ")";
}

}  // namespace
}  // namespace zv::test
