#include "core/address/row_list.h"

#include <gtest/gtest.h>

namespace zv::address {
namespace {

TEST(RowList, NormalisesAddressesWithoutScheme) {
  const std::pair<const char*, const char*> cases[] = {
      {"example.com/a", "http://example.com/a"},
      {"//example.com", "http://example.com"},
      {"://example.com", "http://example.com"},
      {":example.com", "http://example.com"},
      {"http://example.com", "http://example.com"},
      {"https://example.com", "https://example.com"},
      {"localhost:8080", "localhost:8080"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(RowList::NormaliseAddress(in), out) << in;
}

TEST(RowList, SameAddressAlignsTheTrailingSlashToTheExistingRow) {
  struct Case { const char* existing; const char* added; bool same; };
  const Case cases[] = {
      {"http://a.com/", "http://a.com", true},  {"http://a.com", "http://a.com/", true},
      {"http://A.com/", "HTTP://a.COM/", true}, {"http://a.com", "http://a.co", false},
      {"http://a.com/x", "http://a.com/x//", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RowList::SameAddress(c.existing, c.added), c.same) << c.existing << " / " << c.added;
  }
}

TEST(RowList, MergesEqualAddressesKeepingTheNewestNonEmptyTitle) {
  RowList list;
  list.AddMatches({{"a.com/", "A"}, {"http://b.com", "B"}});
  // In the merged list, a.com keeps "A" because the later title is empty, and b.com takes the
  // newer "B2". Each merged row keeps the spelling of the row that came first.
  list.AddMatches({{"http://A.COM", ""}, {"http://b.com/", "B2"}, {"c.com", "C"}});
  const std::vector<ListRow> expected = {
      {"http://a.com/", "A"}, {"http://b.com", "B2"}, {"http://c.com", "C"}};
  EXPECT_EQ(list.rows(), expected);
}

TEST(RowList, LaterSourcesGoInFrontOfTheActionRowsAndAppendedRowsAfter) {
  RowList list;
  list.AddMatches({{"http://a.com", ""}});
  list.SetActionRows({{"a.", "", RowKind::kVisit}, {"a.", "", RowKind::kSearch}});
  // This source is inserted before the action rows that already exist.
  list.AddMatches({{"http://a.org", ""}});
  list.Append({"http://title.com", "a. in title"});
  // An appended duplicate updates the existing row's title and adds no new row.
  list.Append({"http://a.org", "from title"});
  std::vector<ListRow> expected = {
      {"http://a.com", ""},
      {"http://a.org", "from title"},
      {"a.", "", RowKind::kVisit},
      {"a.", "", RowKind::kSearch},
      {"http://title.com", "a. in title"},
  };
  EXPECT_EQ(list.rows(), expected);

  // A source arriving after the appended rows still ends with the actions.
  list.AddMatches({{"http://a.net", ""}});
  expected.erase(expected.begin() + 2, expected.begin() + 4);
  expected.push_back({"http://a.net", ""});
  expected.push_back({"a.", "", RowKind::kVisit});
  expected.push_back({"a.", "", RowKind::kSearch});
  EXPECT_EQ(list.rows(), expected);
}

TEST(RowList, ActionRowsKeepTheTypedText) {
  RowList list;
  list.SetActionRows({{"a b", "", RowKind::kSearch}});
  // The search row is never merged, and its address stays the raw typed text "a b" after the match
  // is placed ahead of it.
  list.AddMatches({{"http://a b", ""}});
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list.rows()[1].address, "a b");
}

}  // namespace
}  // namespace zv::address
