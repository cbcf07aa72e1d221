/*
 * Tests ClosedTabList, which loads closed tabs from BrowsingRecords and keeps a menu of them:
 * items numbered up from 36001 with the newest on top, a placeholder item 37000 when the list is
 * empty, and a reopen button flag. Each parameterised case is a script of user actions that Run
 * replays, moving the clock one second per step. Afterwards it compares the addresses handed back
 * for reopening, a text snapshot of the menu and the Recycle row count. The Load tests fill
 * Recycle directly and check how Load picks rows, and a callback test counts change notices.
 */
#include "core/records/closed_tab_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "records_fixture.h"

namespace zv::records::testing {
namespace {

// One user action on the closed-tabs list.
struct Step {
  enum Kind { kLoad, kClose, kReopen, kReopenNewest, kClear } kind;
  std::string address;    // kClose: closed tab's address; its title is "T" + address
  // Its meaning depends on kind: for kClose it is a day offset, for kReopen the menu id passed to
  // Reopen.
  std::uint32_t id = 0;   // kReopen: menu id; kClose: days after the first day
};

Step Load() { return {Step::kLoad, "", 0}; }
Step Close(std::string address, std::uint32_t day = 0) { return {Step::kClose, std::move(address), day}; }
Step Reopen(std::uint32_t id) { return {Step::kReopen, "", id}; }
Step ReopenNewest() { return {Step::kReopenNewest, "", 0}; }
Step Clear() { return {Step::kClear, "", 0}; }

// Closes tabs "0" .. "n-1", one second apart.
std::vector<Step> CloseMany(int n) {
  std::vector<Step> steps{Load()};
  for (int i = 0; i < n; ++i) steps.push_back(Close(std::to_string(i)));
  return steps;
}

std::vector<Step> Then(std::vector<Step> steps, std::initializer_list<Step> more) {
  steps.insert(steps.end(), more);
  return steps;
}

struct ListCase {
  const char* name;
  std::vector<Step> steps;
  // Written by MenuState, e.g. "+ 36002:Tb 36001:Ta"; kEmpty when only the placeholder shows.
  std::string menu;      // "+"/"-" for the reopen button, then "id:text" per item
  std::string reopened;  // addresses handed back for new tabs, in order
  // Stays above the menu size when Recycle keeps rows the menu no longer shows, such as the same
  // address on two days.
  int recycle_rows;
};

void PrintTo(const ListCase& c, std::ostream* os) { *os << c.name; }

class ClosedTabListTest : public RecordsFixture, public ::testing::WithParamInterface<ListCase> {
protected:
  std::string MenuState() const {
    std::string state = list_.menu().reopen_enabled() ? "+" : "-";
    for (const ClosedTabMenuItem& item : list_.menu().items()) {
      state += " " + std::to_string(item.id) + ":" + item.text;
    }
    return state;
  }

  std::string Run(const std::vector<Step>& steps) {
    const std::uint32_t first_day = now_;
    std::string reopened;
    // Joins reopened addresses with commas; a Reopen that finds no live entry returns nullopt and
    // adds nothing.
    auto note = [&reopened](const std::optional<ClosedTabRow>& row) {
      if (row) reopened += (reopened.empty() ? "" : ",") + row->address;
    };
    for (const Step& step : steps) {
      // One second per step gives closes distinct, rising times, so their order in the list is
      // fixed.
      now_ += 1;
      switch (step.kind) {
        case Step::kLoad: list_.Load(); break;
        case Step::kClose:
          // Shifts to day step.id but keeps the second-of-day offset: the third step with id 1
          // lands at first_day + 86400 + 3.
          now_ = first_day + step.id * 86400 + (now_ - first_day) % 86400;
          list_.RecordClosedTab(step.address, "T" + step.address);
          break;
        case Step::kReopen: note(list_.Reopen(step.id)); break;
        case Step::kReopenNewest: note(list_.ReopenNewest()); break;
        case Step::kClear: list_.Clear(); break;
      }
    }
    return reopened;
  }

  // records_ lives in the RecordsFixture base, which is built before this member, so the list can
  // bind to it here.
  ClosedTabList list_{records_};
};

TEST_P(ClosedTabListTest, MenuFollowsTheList) {
  const ListCase& c = GetParam();
  EXPECT_EQ(Run(c.steps), c.reopened);
  EXPECT_EQ(MenuState(), c.menu);
  EXPECT_EQ(CountRows("SELECT * FROM Recycle;"), c.recycle_rows);
}

// The empty-list state: button disabled and only the placeholder item with id 37000.
const std::string kEmpty = "- 37000:(无最近标签)";

// "+ 36020:T19 ... 36001:T0" for tabs first..last, newest first.
std::string Entries(int first, int last) {
  std::string state = "+";
  for (int i = last; i >= first; --i) {
    state += " " + std::to_string(36000 + i - first + 1) + ":T" + std::to_string(i);
  }
  return state;
}

// Cases to note: closing "5" again in a full list moves it to the top and renumbers every item
// from the oldest up. Reopening removes an item without renumbering the rest, so ids leave gaps
// and later closes never reuse them (c gets 36003 after b's 36002 is gone). After 22 closes the
// menu holds tabs 2..21, and reopening 36001, 36020 and 36010 returns 2, 21 and 11. Ids of removed
// items, 36000 and the placeholder id do nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClosedTabListTest,
    ::testing::ValuesIn(std::vector<ListCase>{
        {"NothingClosedShowsThePlaceholder", {Load()}, kEmpty, "", 0},
        {"FirstCloseReplacesThePlaceholder", {Load(), Close("a")}, "+ 36001:Ta", "", 1},
        {"NewestCarriesTheHighestId", {Load(), Close("a"), Close("b")}, "+ 36002:Tb 36001:Ta", "", 2},
        {"SameAddressTwiceOnOneDay", {Load(), Close("a"), Close("a")}, "+ 36001:Ta", "", 1},
        {"SameAddressOnTwoDays", {Load(), Close("a", 0), Close("a", 1)}, "+ 36001:Ta", "", 2},
        {"SameAddressFurtherDownMovesToTheFront",
         {Load(), Close("a"), Close("b"), Close("a")}, "+ 36003:Ta 36002:Tb", "", 2},
        {"MovedEntryKeepsTheOtherIdsValid",
         {Load(), Close("a"), Close("b"), Close("a"), Reopen(36002)}, "+ 36003:Ta", "b", 1},
        {"TwentyEntriesAllShown", CloseMany(20), Entries(0, 19), "", 20},
        {"TwentyFirstDropsTheOldestMenuEntryOnly", CloseMany(21), Entries(1, 20), "", 21},
        {"RebuildDropsRemovedEntriesFirst",
         Then(CloseMany(20), {Close("5")}),
         "+ 36020:T5 36019:T19 36018:T18 36017:T17 36016:T16 36015:T15 36014:T14 36013:T13 "
         "36012:T12 36011:T11 36010:T10 36009:T9 36008:T8 36007:T7 36006:T6 36005:T4 36004:T3 "
         "36003:T2 36002:T1 36001:T0",
         "", 20},
        {"IdsAfterARebuildReopenTheirEntries",
         Then(CloseMany(22), {Reopen(36001), Reopen(36020), Reopen(36010)}),
         "+ 36019:T20 36018:T19 36017:T18 36016:T17 36015:T16 36014:T15 36013:T14 36012:T13 "
         "36011:T12 36009:T10 36008:T9 36007:T8 36006:T7 36005:T6 36004:T5 36003:T4 36002:T3",
         "2,21,11", 19},
        {"ReopenTheMiddleEntry",
         {Load(), Close("a"), Close("b"), Close("c"), Reopen(36002)}, "+ 36003:Tc 36001:Ta", "b", 2},
        {"ReopenTheLastBringsBackThePlaceholder", {Load(), Close("a"), Reopen(36001)}, kEmpty, "a", 0},
        {"ReopenNewestTakesThemInOrder",
         {Load(), Close("a"), Close("b"), ReopenNewest(), ReopenNewest(), ReopenNewest()}, kEmpty,
         "b,a", 0},
        {"ReopenNewestSkipsRemovedEntries",
         {Load(), Close("a"), Close("b"), Reopen(36002), Close("c"), Reopen(36003), ReopenNewest()},
         kEmpty, "b,c,a", 0},
        {"IdsNamingNoLiveEntryDoNothing",
         {Load(), Close("a"), Close("b"), Reopen(36002), Reopen(36002), Reopen(36000), Reopen(36003),
          Reopen(37000), Reopen(32810)},
         "+ 36001:Ta", "b", 1},
        {"ClearEmptiesListAndTable", {Load(), Close("a"), Close("b"), Clear()}, kEmpty, "", 0},
        {"CloseAfterClearStartsAgain", {Load(), Close("a"), Clear(), Close("b")}, "+ 36001:Tb", "", 1},
        {"BlankPageNeverEntersTheList", {Load(), Close("about:blank"), Close("ABOUT:Blank")}, kEmpty, "", 0},
    }),
    [](const auto& info) { return std::string(info.param.name); });

class ClosedTabListLoadTest : public RecordsFixture {
protected:
  ClosedTabList list_{records_};
};

// Four rows: a on day one, b with an empty title, a again on another day, and one with no address.
// Load keeps the newest row per address and skips the empty address. An empty title shows the
// address as its menu text.
TEST_F(ClosedTabListLoadTest, LoadTakesTheNewestRowsOncePerAddress) {
  const std::uint32_t start = now_;
  records_.RecordClosedTab("http://a/", "A old");
  now_ = start + 10;
  records_.RecordClosedTab("http://b/", "");
  now_ = LocalNoon(2026, 6, 11);
  records_.RecordClosedTab("http://a/", "A new");
  records_.RecordClosedTab("", "no address");

  list_.Load();
  ASSERT_EQ(list_.entries().size(), 2u);
  EXPECT_EQ(list_.entries()[0].title, "A new");
  EXPECT_EQ(list_.menu().items(),
            (std::vector<ClosedTabMenuItem>{{36002, "A new"}, {36001, "http://b/"}}));
  EXPECT_TRUE(list_.menu().reopen_enabled());

  // Reopening deletes exactly that row: the older "http://a/" row stays.
  std::optional<ClosedTabRow> reopened = list_.Reopen(36002);
  ASSERT_TRUE(reopened);
  EXPECT_EQ(reopened->address, "http://a/");
  EXPECT_EQ(CountRows("SELECT * FROM Recycle WHERE Address='http://a/';"), 1);
}

TEST_F(ClosedTabListLoadTest, LoadReadsAtMostTwentyRows) {
  // 25 rows one second apart; Load takes the newest 20, so T24 gets 36020 and T5 gets 36001.
  for (int i = 0; i < 25; ++i) {
    now_ += 1;
    records_.RecordClosedTab("http://" + std::to_string(i) + "/", "T" + std::to_string(i));
  }
  list_.Load();
  EXPECT_EQ(list_.menu().items().size(), 20u);
  EXPECT_EQ(list_.menu().items().front(), (ClosedTabMenuItem{36020, "T24"}));
  EXPECT_EQ(list_.menu().items().back(), (ClosedTabMenuItem{36001, "T5"}));
}

TEST_F(ClosedTabListLoadTest, EveryChangeIsAnnounced) {
  int changes = 0;
  list_.SetChangedCallback([&changes] { ++changes; });
  list_.Load();
  list_.RecordClosedTab("http://a/", "a");
  list_.ReopenNewest();
  list_.Clear();
  // Load, RecordClosedTab, ReopenNewest and Clear each fire the callback exactly once.
  EXPECT_EQ(changes, 4);
}

}  // namespace
}  // namespace zv::records::testing
