/*
 * Tests HistoryLookup over a real History table. Searches treat typed text literally, return at
 * most the ten newest rows, and find exact titles. A second fixture fills the table with generated
 * rows and checks that both searches equal a plain LIKE statement before and after later visits
 * and a clear.
 */
#include "core/address/history_lookup.h"

#include <gtest/gtest.h>

#include <random>

#include "core/records/statement.h"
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
  // Each address holds one character that LIKE or SQL quoting treats specially: %, _, backslash
  // and a quote.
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
  // Each Visit is one second later than the one before, so site14 is the newest and site5 the
  // tenth newest.
  for (int i = 0; i < 15; ++i) Visit("http://site" + std::to_string(i) + ".com/", "Site " + std::to_string(i));
  HistoryLookup lookup(database_);
  lookup.EnsureIndexes();
  // Running EnsureIndexes a second time over existing indexes must neither fail nor change the
  // results.
  lookup.EnsureIndexes();  // again at the next start
  const auto rows = lookup.AddressContains("site");
  ASSERT_EQ(rows.size(), 10u);
  EXPECT_EQ(rows.front().address, "http://site14.com/");
  EXPECT_EQ(rows.front().title, "Site 14");
  EXPECT_EQ(rows.back().address, "http://site5.com/");
  EXPECT_EQ(lookup.TitleFor("http://site3.com/"), "Site 3");
  // TitleFor matches the address exactly, including its case.
  EXPECT_FALSE(lookup.TitleFor("http://SITE3.com/"));
}

// The fast paths (newest rows first, trigram candidates) must return what
// the plain statement over the whole table returns, also after inserts,
// title changes and clearing.
class HistoryLookupSameResultsTest : public HistoryFixture {
protected:
  std::vector<ListRow> Plain(const char* column, const std::string& text) {
    // This is the reference query. It scans the whole table with the same escaped pattern and uses
    // backslash as LIKE's escape character, newest first, up to ten rows.
    const std::string sql = std::string("SELECT Title, Address FROM History WHERE ") + column +
                            " LIKE ?1 ESCAPE '\\' ORDER BY LasTime DESC LIMIT 10;";
    records::Statement statement(database_.handle(), sql.c_str());
    statement.Bind(1, HistoryLookup::ContainsPattern(text));
    std::vector<ListRow> rows;
    while (statement.Step()) rows.push_back({statement.ColumnText(1), statement.ColumnText(0)});
    return rows;
  }

  void ExpectSameResults(HistoryLookup& lookup) {
    // The texts include one- and two-character strings, multibyte text, LIKE wildcards, a
    // backslash, quotes, mixed case, a text found only in the oldest rows, and one that matches
    // nothing.
    const char* texts[] = {"a",     "www.",  "WWW.B", "qz",    "qzx",     "Qzx",  "oldsite",
                           "游",    "游戏",  "游戏q", "%",     "_",       "e_f",  "\\",
                           "\"q\"", "nomatchatall", "s/", "ab", "pq", "ti"};
    for (const char* text : texts) {
      SCOPED_TRACE(text);
      EXPECT_EQ(lookup.AddressContains(text), Plain("Address", text));
      EXPECT_EQ(lookup.TitleContains(text), Plain("Title", text));
    }
  }

  void Insert(int count) {
    // A fixed seed makes every run generate the same rows.
    std::mt19937 random(42);
    database_.Execute("BEGIN;");
    for (int i = 0; i < count; ++i) {
      std::string word;
      // Each word is 2 to 7 random lowercase letters.
      for (int n = 2 + random() % 6; n > 0; --n) word += static_cast<char>('a' + random() % 26);
      // A few rare rows among the oldest, a few special characters.
      const std::string host = i < 3 ? "oldsite" + std::to_string(i) : word;
      // Every 97th row gets "e_f%/" in its path and every 89th row gets a quoted q and a
      // backslash. Row 0 gets both.
      const std::string address = "http://www." + host + ".com/" + (i % 97 == 0 ? "e_f%/" : "") +
                                  (i % 89 == 0 ? "\"q\"\\" : "");
      // Every 5th title starts with Chinese text and every 7th ends in QZX, so some searches hit
      // titles only.
      const std::string title = (i % 5 == 0 ? "游戏" : "Title ") + word + (i % 7 == 0 ? "QZX" : "");
      records::Statement row(database_.handle(),
                             "INSERT INTO History(LasTime, Title, Address) VALUES(?, ?, ?);");
      // Rows are inserted directly, with LasTime rising by one per row.
      row.Bind(1, std::int64_t{now_ + i}).Bind(2, title).Bind(3, address).Run();
    }
    database_.Execute("COMMIT;");
    // now_ is moved past the last inserted time, so later Visit calls are newer than every
    // generated row.
    now_ += count;
  }
};

TEST_F(HistoryLookupSameResultsTest, FastPathsMatchThePlainStatement) {
  // The insert count goes 1500 rows beyond kRecentRows, so some matches lie outside the newest
  // range.
  Insert(HistoryLookup::kRecentRows + 1500);
  HistoryLookup lookup(database_);
  lookup.EnsureIndexes();  // builds the text index over existing rows
  ExpectSameResults(lookup);

  // Rows written afterwards reach the index through its triggers.
  Visit("http://www.oldsite9.com/", "New 游戏q title");
  // oldsite1 already exists as row 1, so this visit changes its title and time.
  Visit("http://www.oldsite1.com/", "changed QZX");
  ExpectSameResults(lookup);

  records::BrowsingRecords records(database_);
  lookup.ClearHistory(records);
  // Clearing empties every search, and visits made afterwards are indexed again.
  EXPECT_TRUE(lookup.AddressContains("www").empty());
  Visit("http://www.after.com/", "after clear");
  EXPECT_EQ(lookup.AddressContains("after").size(), 1u);
  EXPECT_EQ(lookup.TitleContains("ter cl").size(), 1u);
}

TEST_F(HistoryLookupTest, ClosedDatabaseAnswersNothing) {
  Visit("http://a.com/", "A");
  database_.Close();
  HistoryLookup lookup(database_);
  // On a closed database each call gives an empty or absent answer instead of failing.
  lookup.EnsureIndexes();
  EXPECT_TRUE(lookup.AddressContains("a").empty());
  EXPECT_TRUE(lookup.TitleContains("A").empty());
  EXPECT_FALSE(lookup.TitleFor("http://a.com/"));
}

}  // namespace
}  // namespace zv::address
