#include "core/address/history_lookup.h"

#include <gtest/gtest.h>

#include "tests/address/history_fixture.h"

namespace zv::address {
namespace {

using HistoryLookupTest = HistoryFixture;

std::vector<std::string> Addresses(const std::vector<ListRow>& rows) {
  std::vector<std::string> out;
  for (const auto& row : rows) out.push_back(row.address);
  return out;
}

TEST_F(HistoryLookupTest, TypedTextIsLiteralInsideLike) {
  Visit("http://a.com/100%25", "百分之百");
  Visit("http://a.com/x_y", "under_score");
  Visit("http://a.com/xzy", "plain");
  Visit("http://a.com/back\\slash", "back");
  Visit("http://a.com/it's", "quote");
  HistoryLookup lookup(database_);
  lookup.EnsureIndexes();
  struct Case { const char* text; std::vector<std::string> addresses; };
  const Case cases[] = {
      {"x_y", {"http://a.com/x_y"}},
      {"_", {"http://a.com/x_y"}},
      {"%", {"http://a.com/100%25"}},
      {"k\\s", {"http://a.com/back\\slash"}},
      {"it's", {"http://a.com/it's"}},
      {"A.COM/XZ", {"http://a.com/xzy"}},
  };
  for (const auto& c : cases) EXPECT_EQ(Addresses(lookup.AddressContains(c.text)), c.addresses) << c.text;
  EXPECT_EQ(Addresses(lookup.TitleContains("r_s")), std::vector<std::string>{"http://a.com/x_y"});
  EXPECT_EQ(Addresses(lookup.TitleContains("百分")), std::vector<std::string>{"http://a.com/100%25"});
}

TEST_F(HistoryLookupTest, NewestTenFirstAndTitleOfTheNewestRow) {
  for (int i = 0; i < 15; ++i) Visit("http://site" + std::to_string(i) + ".com/", "Site " + std::to_string(i));
  HistoryLookup lookup(database_);
  lookup.EnsureIndexes();
  lookup.EnsureIndexes();  // again at the next start
  const auto rows = lookup.AddressContains("site");
  ASSERT_EQ(rows.size(), 10u);
  EXPECT_EQ(rows.front().address, "http://site14.com/");
  EXPECT_EQ(rows.front().title, "Site 14");
  EXPECT_EQ(rows.back().address, "http://site5.com/");
  EXPECT_EQ(lookup.TitleFor("http://site3.com/"), "Site 3");
  EXPECT_FALSE(lookup.TitleFor("http://SITE3.com/"));
}

TEST_F(HistoryLookupTest, ClosedDatabaseAnswersNothing) {
  Visit("http://a.com/", "A");
  database_.Close();
  HistoryLookup lookup(database_);
  lookup.EnsureIndexes();
  EXPECT_TRUE(lookup.AddressContains("a").empty());
  EXPECT_TRUE(lookup.TitleContains("A").empty());
  EXPECT_FALSE(lookup.TitleFor("http://a.com/"));
}

}  // namespace
}  // namespace zv::address
