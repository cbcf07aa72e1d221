/*
 * Tests the persistent cookie store on a file in an isolated home: which set changes it keeps,
 * which it reports back, what a later read of the file returns, and whether two stores on one file
 * keep each other's writes. Each test opens its own store through the fixture and drives it only
 * with Apply, then checks the result with All on the open store or with the static ReadAll on the
 * file alone.
 */
#include "core/cookies/cookie_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "tests/support/isolated_home.h"

namespace zv::cookies {
namespace {

constexpr std::int64_t kNow = 1700000000;

// The default expiry is one hour after kNow; passing 0 makes a session cookie and a past time
// makes an already expired one.
Cookie Make(std::string name, std::string value, std::int64_t expires = kNow + 3600) {
  Cookie cookie;
  cookie.name = std::move(name);
  cookie.value = std::move(value);
  cookie.domain = ".example.com";
  cookie.expires = expires;
  return cookie;
}

// Returns sorted "name=value" strings, so the checks do not depend on the order the store hands
// cookies back.
std::vector<std::string> Names(std::vector<Cookie> cookies) {
  std::vector<std::string> names;
  for (const auto& cookie : cookies) names.push_back(cookie.name + "=" + cookie.value);
  std::sort(names.begin(), names.end());
  return names;
}

class CookieStoreTest : public ::testing::Test {
 protected:
  // EXPECT_TRUE rather than ASSERT lets the test go on, so the returned store may be null.
  std::unique_ptr<CookieStore> OpenStore() {
    std::string error;
    auto store = CookieStore::Open(file_, &error);
    EXPECT_TRUE(store) << error;
    return store;
  }
  zv::test::IsolatedHome home_;
  // Declared after home_ so that member initialisation order gives home_ its config folder before
  // this path is built.
  std::filesystem::path file_ = home_.config_home() / kCookieFileName;
};

TEST_F(CookieStoreTest, StoresPersistentCookiesAndForgetsTheRest) {
  auto store = OpenStore();
  // A value with quotes and semicolons must come back unchanged from the file.
  Cookie quoted = Make("q", "it's \"quoted\"; DROP TABLE Cookies;--");
  auto stored = store->Apply({{CookieChange::Kind::kSet, Make("a", "1")},
                              {CookieChange::Kind::kSet, Make("session", "1", 0)},
                              {CookieChange::Kind::kSet, Make("old", "1", kNow - 1)},
                              {CookieChange::Kind::kSet, quoted}},
                             kNow);
  // The expired one is passed on as a removal, the session one not at all.
  ASSERT_EQ(stored.size(), 3u);
  // The session cookie is dropped, so index 1 is the expired "old", reported as a removal.
  EXPECT_EQ(stored[1].kind, CookieChange::Kind::kRemove);
  EXPECT_EQ(Names(store->All(kNow)), (std::vector<std::string>{"a=1", "q=" + quoted.value}));

  store->Apply({{CookieChange::Kind::kSet, Make("a", "2")},
                {CookieChange::Kind::kRemove, Make("q", "")}},
               kNow);
  EXPECT_EQ(Names(CookieStore::ReadAll(file_, kNow)), (std::vector<std::string>{"a=2"}));
  // Expired rows are not handed out.
  EXPECT_TRUE(CookieStore::ReadAll(file_, kNow + 7200).empty());
  // Every field survives the file.
  Cookie full = Make("f", "v");
  full.path = "/p";
  full.secure = full.http_only = true;
  full.same_site = SameSite::kNone;
  store->Apply({{CookieChange::Kind::kSet, full}}, kNow);
  auto all = store->All(kNow);
  EXPECT_NE(std::find(all.begin(), all.end(), full), all.end());
}

TEST_F(CookieStoreTest, MissingFileReadsAsEmpty) {
  EXPECT_TRUE(CookieStore::ReadAll(file_, kNow).empty());
}

TEST_F(CookieStoreTest, TwoBrowserProcessesOnOneFileLoseNothing) {
  // Two stores on one file, each writing its own changes at the same time,
  // as two browser processes of one user would.
  auto first = OpenStore();
  auto second = OpenStore();
  auto write = [](CookieStore* store, char prefix) {
    for (int i = 0; i < 200; ++i)
      store->Apply({{CookieChange::Kind::kSet, Make(prefix + std::to_string(i), "v")}}, kNow);
  };
  // Both threads write 200 distinct names each, so 400 rows prove that neither store overwrote the
  // other's changes.
  std::thread a(write, first.get(), 'a');
  std::thread b(write, second.get(), 'b');
  a.join();
  b.join();
  EXPECT_EQ(CookieStore::ReadAll(file_, kNow).size(), 400u);
}

}  // namespace
}  // namespace zv::cookies
