/*
 * Tests BrowsingRecords against the database opened by RecordsFixture, moving the fixture clock
 * now_ to set each write's timestamp and reading the tables back with plain SQL. History cases are
 * replayed from a table of visits, while Recycle, RecentGames and clearing get single tests. The
 * Rows helper subtracts the test's start time, so expected strings stay fixed whatever the real
 * clock says. The last test builds BrowsingRecords on an unopened ConfigDatabase to check that
 * every call then does nothing and returns empty values.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/registry.h"
#include "records_fixture.h"

namespace zv::records::testing {
namespace {

using ::testing::ValuesIn;

class BrowsingRecordsTest : public RecordsFixture {
protected:
  // Rows of a table as "seconds after the start|title|address", newest first.
  std::vector<std::string> Rows(const char* table, std::uint32_t start) {
    // Rows written in the same second fall back to RowId, so later inserts still come first and
    // the expected order holds when several steps share a timestamp.
    std::string sql = std::string("SELECT LasTime, Title, Address FROM ") + table +
                      " ORDER BY LasTime DESC, RowId DESC;";
    Statement select(database_.handle(), sql.c_str());
    std::vector<std::string> rows;
    while (select.Step()) {
      // A row stamped at start + 20 with title "Game" becomes "20|Game|<address>", which is the
      // form the case tables use.
      rows.push_back(std::to_string(select.ColumnInt(0) - start) + "|" + select.ColumnText(1) +
                     "|" + select.ColumnText(2));
    }
    return rows;
  }
};

// --- History ---------------------------------------------------------------

struct VisitStep {
  // Run as now_ = start + at just before the step, so steps at the same offset share a timestamp.
  std::uint32_t at;  // seconds after the start
  VisitKind kind;
  std::string address;
  std::string title;
};

struct HistoryCase {
  const char* name;
  std::vector<VisitStep> steps;
  // Expected output of Rows("History", start), newest first; empty when nothing may be stored.
  std::vector<std::string> rows;
};

// Makes gtest print only the case name when a case fails, not a byte dump of the struct.
void PrintTo(const HistoryCase& c, std::ostream* os) { *os << c.name; }

class HistoryTest : public BrowsingRecordsTest,
                    public ::testing::WithParamInterface<HistoryCase> {};

// Steps run in order, so a case can show how a later visit changes or leaves an earlier row.
TEST_P(HistoryTest, KeepsOneRowPerAddress) {
  const std::uint32_t start = now_;
  for (const VisitStep& step : GetParam().steps) {
    now_ = start + step.at;
    records_.RecordVisit(step.address, step.title, step.kind);
  }
  EXPECT_EQ(Rows("History", start), GetParam().rows);
}

const auto kAddress = VisitKind::kAddress;
const auto kTitle = VisitKind::kTitle;
const std::string kA = "http://a.example/";
const std::string kB = "http://b.example/";

// The name lambda turns each case name into the test's suffix, so names must stay unique
// identifiers. As the cases show, a kAddress visit to a stored address leaves its row alone:
// visits at 0 and 10, then a title at 20, give "20|Game", and a title at 5 followed by a visit at
// 10 still gives "5|Game". Matching is case-sensitive for addresses but not for about:blank, and
// quoted or SQL-like text is stored verbatim.
INSTANTIATE_TEST_SUITE_P(
    Cases, HistoryTest,
    ValuesIn(std::vector<HistoryCase>{
        {"NewAddressTakesItsAddressAsTitle", {{0, kAddress, kA, kA}}, {"0|" + kA + "|" + kA}},
        {"TitleAndTimeFollowTheLatestTitleChange",
         {{0, kAddress, kA, kA}, {10, kAddress, kA, kA}, {20, kTitle, kA, "Game"}},
         {"20|Game|" + kA}},
        {"NavigationAfterTitleChangesNothing",
         {{0, kAddress, kA, kA}, {5, kTitle, kA, "Game"}, {10, kAddress, kA, kA}},
         {"5|Game|" + kA}},
        {"TitleOfAnUnknownAddressIsIgnored", {{0, kTitle, kA, "Game"}}, {}},
        {"AddressesDifferingInCaseAreTwoRows",
         {{0, kAddress, kA, kA}, {1, kAddress, "http://A.example/", "x"}},
         {"1|x|http://A.example/", "0|" + kA + "|" + kA}},
        {"BlankPageInAnyCaseIsNeverRecorded",
         {{0, kAddress, "about:blank", "about:blank"},
          {1, kAddress, "ABOUT:BLANK", "t"},
          {2, kTitle, "About:Blank", "t"}},
         {}},
        {"QuotesAndSqlInTextAreStoredAsTheyAre",
         {{0, kAddress, "http://q.example/?n='1'", "x"},
          {1, kTitle, "http://q.example/?n='1'", "it's'); DELETE FROM History;--"}},
         {"1|it's'); DELETE FROM History;--|http://q.example/?n='1'"}},
        {"ChineseTextIsKeptAsUtf8",
         {{0, kAddress, "http://游戏.example/", "x"}, {3, kTitle, "http://游戏.example/", "三国"}},
         {"3|三国|http://游戏.example/"}},
    }),
    [](const auto& info) { return std::string(info.param.name); });

// --- Recycle ---------------------------------------------------------------

TEST_F(BrowsingRecordsTest, SameAddressClosedTwiceOnOneDayKeepsOneRow) {
  const std::uint32_t start = now_;
  // Within one day the second close of the same address reuses the first row, so both calls return
  // the same nonzero id and the row takes the later time and title.
  std::optional<std::uint32_t> first = records_.RecordClosedTab(kA, "First");
  now_ = start + 3600;
  std::optional<std::uint32_t> second = records_.RecordClosedTab(kA, "Second");
  ASSERT_TRUE(first && second);
  EXPECT_NE(*first, 0u);
  EXPECT_EQ(*first, *second);
  EXPECT_EQ(Rows("Recycle", start), std::vector<std::string>{"3600|Second|" + kA});
}

TEST_F(BrowsingRecordsTest, SameAddressClosedOnTwoDaysKeepsTwoRows) {
  const std::uint32_t start = now_;
  std::optional<std::uint32_t> first = records_.RecordClosedTab(kA, "First");
  // Moves the clock to another local day, so the same address now gets its own row and id.
  now_ = LocalNoon(2026, 6, 11);
  std::optional<std::uint32_t> second = records_.RecordClosedTab(kA, "Second");
  ASSERT_TRUE(first && second);
  EXPECT_NE(*first, *second);
  EXPECT_EQ(CountRows("SELECT * FROM Recycle;"), 2);
  // Rows is newest first, so back() is the untouched first row at offset 0.
  EXPECT_EQ(Rows("Recycle", start).back(), "0|First|" + kA);
}

TEST_F(BrowsingRecordsTest, BlankPageIsNeverAClosedTab) {
  for (const char* blank : {"about:blank", "ABOUT:BLANK", "About:bLaNk"}) {
    EXPECT_FALSE(records_.RecordClosedTab(blank, "t").has_value()) << blank;
  }
  // Only the exact blank page is refused, in any letter case; "about:blank2" is stored like any
  // other address.
  EXPECT_TRUE(records_.RecordClosedTab("about:blank2", "t").has_value());
  EXPECT_EQ(CountRows("SELECT * FROM Recycle;"), 1);
}

TEST_F(BrowsingRecordsTest, ClosedTabsLoadNewestFirstUpToTheLimit) {
  const std::uint32_t start = now_;
  for (int i = 0; i < 5; ++i) {
    now_ = start + i;
    records_.RecordClosedTab("http://" + std::to_string(i) + ".example/", "t" + std::to_string(i));
  }
  // Five closes at offsets 0..4, and a limit of 3 keeps the newest three: t4, t3, t2.
  std::vector<ClosedTabRow> rows = records_.LoadClosedTabs(3);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].title, "t4");
  EXPECT_EQ(rows[2].address, "http://2.example/");

  // Deleting by the loaded row_id removes just that row, taking 5 rows to 4.
  records_.DeleteClosedTab(rows[0].row_id);
  EXPECT_EQ(CountRows("SELECT * FROM Recycle;"), 4);
  records_.DeleteAllClosedTabs();
  EXPECT_EQ(CountRows("SELECT * FROM Recycle;"), 0);
}

// --- RecentGames -----------------------------------------------------------

TEST_F(BrowsingRecordsTest, GameIsKeptByPlatformAndNameWithTheLatestAddress) {
  const std::uint32_t start = now_;
  // Games are keyed by platform and name: the second 三国 call updates that row's address and time
  // in place, so it keeps its RowId position ahead of the new 西游 row.
  records_.RecordGame("平台", "三国", "http://g.example/s1");
  now_ = start + 60;
  records_.RecordGame("平台", "三国", "http://g.example/s2");
  records_.RecordGame("平台", "西游", "http://g.example/s2");

  Statement select(database_.handle(),
                   "SELECT LasTime, PlatName, GameName, Address FROM RecentGames ORDER BY RowId;");
  std::vector<std::string> rows;
  while (select.Step()) {
    rows.push_back(std::to_string(select.ColumnInt(0) - start) + "|" + select.ColumnText(1) + "|" +
                   select.ColumnText(2) + "|" + select.ColumnText(3));
  }
  EXPECT_EQ(rows, (std::vector<std::string>{"60|平台|三国|http://g.example/s2",
                                            "60|平台|西游|http://g.example/s2"}));
}

// Seeds three games one second apart, so their newest-first order is New, 三国, Old.
class RecentGamesTextTest : public BrowsingRecordsTest {
protected:
  void SetUp() override {
    BrowsingRecordsTest::SetUp();
    const std::uint32_t start = now_;
    records_.RecordGame("P", "Old", "http://o/");
    now_ = start + 1;
    records_.RecordGame("平台", "三国", "http://s/");
    now_ = start + 2;
    records_.RecordGame("P", "New", "http://n/");
  }

  // Writes into a window of `capacity` units inside a larger buffer and
  // checks that nothing past the window changed.
  std::u16string Write(int count, std::size_t capacity) {
    std::array<char16_t, 256> buffer;
    buffer.fill(u'#');
    std::size_t written = records_.WriteRecentGamesText(count, std::span(buffer).first(capacity));
    for (std::size_t i = capacity; i < buffer.size(); ++i) EXPECT_EQ(buffer[i], u'#') << i;
    if (capacity == 0) return u"<none>";
    EXPECT_EQ(buffer[written], u'\0');
    return std::u16string(buffer.data(), written);
  }
};

TEST_F(RecentGamesTextTest, RowsNewestFirstSeparatedByTabsAndLineFeeds) {
  // Each row is platform, name and address joined by tabs and ended by a line feed; a count beyond
  // the stored rows just gives all three.
  EXPECT_EQ(Write(2, 256), u"P\tNew\thttp://n/\n平台\t三国\thttp://s/\n");
  EXPECT_EQ(Write(10, 256), u"P\tNew\thttp://n/\n平台\t三国\thttp://s/\nP\tOld\thttp://o/\n");
}

TEST_F(RecentGamesTextTest, CountZeroGivesTheEmptyText) { EXPECT_EQ(Write(0, 256), u""); }

TEST_F(RecentGamesTextTest, OnlyWholeRowsThatFitBeforeTheTerminatorAreWritten) {
  // This row is 16 units, so capacity 17 holds it plus the terminator, while 16 leaves no room for
  // the terminator and drops the whole row, writing only the terminator at 0.
  const std::u16string first = u"P\tNew\thttp://n/\n";
  EXPECT_EQ(Write(3, first.size() + 1), first);
  EXPECT_EQ(Write(3, first.size()), u"");
  EXPECT_EQ(Write(3, 1), u"");
  EXPECT_EQ(Write(3, 0), u"<none>");
}

TEST_F(RecentGamesTextTest, AFullBlockStaysWithinItsBytes) {
  // Each added row is at most 79 units, so a block ending within 100 units of full shows rows were
  // written until one no longer fitted.
  for (int i = 0; i < 200; ++i) {
    now_ += 1;
    records_.RecordGame("Platform", "Game " + std::to_string(i), "http://long.example/" + std::string(40, 'x'));
  }
  // Eight extra units of '#' past the block catch any write beyond kRecentGamesBlockBytes.
  std::vector<char16_t> block(BrowsingRecords::kRecentGamesBlockBytes / sizeof(char16_t) + 8, u'#');
  std::span<char16_t> window(block.data(), BrowsingRecords::kRecentGamesBlockBytes / sizeof(char16_t));
  std::size_t written = records_.WriteRecentGamesText(1000, window);
  EXPECT_LT(written, window.size());
  EXPECT_GT(written, window.size() - 100);
  EXPECT_EQ(window[written], u'\0');
  EXPECT_EQ(window[written - 1], u'\n');
  for (std::size_t i = window.size(); i < block.size(); ++i) EXPECT_EQ(block[i], u'#');
}

// --- Clearing and a closed connection --------------------------------------

TEST_F(BrowsingRecordsTest, ClearHistoryLeavesClosedTabsAndGames) {
  // One row in each of the three tables, plus a second History row, so clearing is seen to empty
  // only History.
  records_.RecordVisit(kA, kA, VisitKind::kAddress);
  records_.RecordVisit(kB, kB, VisitKind::kAddress);
  records_.RecordClosedTab(kA, "a");
  records_.RecordGame("P", "G", kA);
  records_.ClearHistory();
  EXPECT_EQ(CountRows("SELECT * FROM History;"), 0);
  EXPECT_EQ(CountRows("SELECT * FROM Recycle;"), 1);
  EXPECT_EQ(CountRows("SELECT * FROM RecentGames;"), 1);
}

TEST_F(BrowsingRecordsTest, ClearHistoryDeletesTheTypedAddressList) {
  // The typed-address key gets a value and a subkey, so clearing must remove the key together with
  // its subkeys.
  auto typed = reg::RegistryKey::Create(reg::Root::CurrentUser, BrowsingRecords::kTypedUrlsKey);
  ASSERT_TRUE(typed);
  typed->WriteString("url1", kA);
  ASSERT_TRUE(typed->CreateSubkey("Nested"));
  auto own = reg::RegistryKey::Create(reg::Root::CurrentUser, "Software\\Zorvage");
  ASSERT_TRUE(own && own->WriteString("ConfigPath", "/x"));

  records_.ClearHistory();
  // The typed-address key must be gone, while the other key checked here and the app's own
  // ConfigPath value remain.
  EXPECT_FALSE(reg::RegistryKey::Open(reg::Root::CurrentUser, BrowsingRecords::kTypedUrlsKey));
  EXPECT_TRUE(reg::RegistryKey::Open(reg::Root::CurrentUser, "Software\\Microsoft\\Internet Explorer"));
  EXPECT_EQ(own->ReadString("ConfigPath"), "/x");
}

// A default ConfigDatabase is never opened, so each call must return an empty result.
// WriteRecentGamesText still puts a terminator at index 0 and reports 0 units written.
TEST_F(BrowsingRecordsTest, EverythingIsANoOpWithoutAConnection) {
  ConfigDatabase closed;
  BrowsingRecords records(closed);
  records.RecordVisit(kA, kA, VisitKind::kAddress);
  records.RecordGame("P", "G", kA);
  records.ClearHistory();
  EXPECT_FALSE(records.RecordClosedTab(kA, "a").has_value());
  EXPECT_TRUE(records.LoadClosedTabs(20).empty());
  std::array<char16_t, 4> block{u'#', u'#', u'#', u'#'};
  EXPECT_EQ(records.WriteRecentGamesText(5, block), 0u);
  EXPECT_EQ(block[0], u'\0');
}

}  // namespace
}  // namespace zv::records::testing
