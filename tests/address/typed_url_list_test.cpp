/*
 * Checks TypedUrlList against the registry key it keeps. Each test writes numbered url values
 * straight into kKeyPath under an isolated home, then calls Add or Read and compares the resulting
 * list. Add must move the address to the front and drop entries that differ from it only by case
 * or a trailing slash. It must never store about:blank and must rewrite at most 24 slots. Read
 * must stop at the first missing number.
 */
#include "core/address/typed_url_list.h"

#include <gtest/gtest.h>

#include "platform/registry.h"
#include "tests/support/isolated_home.h"

namespace zv::address {
namespace {

class TypedUrlListTest : public ::testing::Test {
protected:
  // Writes entries as url1, url2, ... in order, so entries[0] becomes url1; the key is created if
  // absent, and higher-numbered values already there are left untouched.
  void Store(const std::vector<std::string>& entries) {
    auto key = *reg::RegistryKey::Create(reg::Root::CurrentUser, TypedUrlList::kKeyPath);
    for (std::size_t i = 0; i < entries.size(); ++i) {
      key.WriteString("url" + std::to_string(i + 1), entries[i]);
    }
  }

  // Gives each test its own home, so the current-user registry writes never reach the real one.
  test::IsolatedHome home_;
};

TEST_F(TypedUrlListTest, AddPutsTheAddressFirstWithoutDuplicates) {
  struct Case {
    const char* name;
    std::vector<std::string> before;
    const char* added;
    std::vector<std::string> after;
  };
  const Case cases[] = {
      {"into a missing key", {}, "http://a.com/", {"http://a.com/"}},
      {"new address", {"http://b.com/"}, "http://a.com/", {"http://a.com/", "http://b.com/"}},
      {"moves an existing one up",
       {"http://b.com/", "http://a.com/", "http://c.com/"}, "http://a.com/",
       {"http://a.com/", "http://b.com/", "http://c.com/"}},
      {"differs by case and trailing slash",
       {"http://b.com/", "HTTP://A.com"}, "http://a.com/", {"http://a.com/", "http://b.com/"}},
      {"slash removed from the entry when the new one has none",
       {"http://a.com/"}, "http://a.com", {"http://a.com"}},
      {"about:blank is never added", {"http://b.com/"}, "About:Blank", {"http://b.com/"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the key between cases, because Store only overwrites url1..urlN and would leave the
    // tail of a longer earlier list behind.
    reg::DeleteKeyTree(reg::Root::CurrentUser, TypedUrlList::kKeyPath);
    Store(c.before);
    TypedUrlList::Add(c.added);
    EXPECT_EQ(TypedUrlList::Read(), c.after);
  }
}

TEST_F(TypedUrlListTest, KeepsAtMost24AndLeavesHigherNumbersAlone) {
  std::vector<std::string> full;
  for (int i = 1; i <= 24; ++i) full.push_back("http://site" + std::to_string(i) + ".com/");
  Store(full);
  // With 24 stored, the new address takes url1 and site1..site23 shift to url2..url24, so site24
  // drops out.
  TypedUrlList::Add("http://new.com/");
  auto read = TypedUrlList::Read();
  ASSERT_EQ(read.size(), 24u);
  EXPECT_EQ(read.front(), "http://new.com/");
  EXPECT_EQ(read.back(), "http://site23.com/");

  // Values another program put beyond 24 are read but not rewritten.
  full.push_back("http://site25.com/");
  full.push_back("http://site26.com/");
  Store(full);
  TypedUrlList::Add("http://new.com/");
  read = TypedUrlList::Read();
  // The 24 rewritten slots plus the two untouched values url25 and url26.
  ASSERT_EQ(read.size(), 26u);
  EXPECT_EQ(read[0], "http://new.com/");
  EXPECT_EQ(read[23], "http://site23.com/");
  EXPECT_EQ(read[24], "http://site25.com/");
  EXPECT_EQ(read[25], "http://site26.com/");
}

TEST_F(TypedUrlListTest, ReadStopsAtTheFirstGap) {
  EXPECT_TRUE(TypedUrlList::Read().empty());
  auto key = *reg::RegistryKey::Create(reg::Root::CurrentUser, TypedUrlList::kKeyPath);
  key.WriteString("url1", "http://a.com/");
  // url2 is left out on purpose, so Read never reaches url3.
  key.WriteString("url3", "http://c.com/");
  EXPECT_EQ(TypedUrlList::Read(), std::vector<std::string>{"http://a.com/"});
}

}  // namespace
}  // namespace zv::address
