/*
 * Keeps history, closed tabs and recent games in three tables of the shared configuration
 * database, through Statement wrappers over sqlite3. Each writer looks up the newest row with the
 * same key and updates it if found, otherwise inserts a new row, so repeats don't pile up. Every
 * method does nothing, or returns an empty or zero result, when the database isn't open. Times are
 * 32-bit seconds from the injected clock, and LasTime orders every read, newest first.
 */
#include "core/records/browsing_records.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <ctime>

#include "core/records/config_database.h"
#include "core/records/statement.h"
#include "platform/registry.h"
#include "platform/text_codec.h"

namespace zv::records {

namespace {

bool IsBlankPage(std::string_view address) {
  constexpr std::string_view kBlank = "about:blank";
  // Each address character is lowercased before comparing, and the lengths must match:
  // "About:Blank" counts as blank, "about:blank#top" does not.
  return std::ranges::equal(address, kBlank, [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == b;
  });
}

// Midnight of the local day that contains `now`.
std::uint32_t LocalDayStart(std::uint32_t now) {
  std::time_t t = now;
  std::tm local{};
  localtime_r(&t, &local);
  local.tm_hour = 0;
  local.tm_min = 0;
  local.tm_sec = 0;
  // -1 lets mktime work out daylight saving for midnight itself, so a day on which the clock
  // changes still gives its own midnight.
  local.tm_isdst = -1;
  return static_cast<std::uint32_t>(std::mktime(&local));
}

}  // namespace

std::uint32_t BrowsingRecords::SystemNow() {
  return static_cast<std::uint32_t>(std::time(nullptr));
}

BrowsingRecords::BrowsingRecords(ConfigDatabase& database, Clock clock)
    : database_(database), clock_(std::move(clock)) {}

bool BrowsingRecords::is_open() const { return database_.is_open(); }

void BrowsingRecords::RecordVisit(std::string_view address, std::string_view title,
                                  VisitKind kind) {
  if (!is_open() || IsBlankPage(address)) return;
  sqlite3* db = database_.handle();
  Statement lookup(db, "SELECT RowId FROM History WHERE Address=? ORDER BY LasTime DESC LIMIT 1;");
  lookup.Bind(1, address);
  // A row id of 0 stands for no earlier row.
  const std::int64_t row_id = lookup.Step() ? lookup.ColumnInt(0) : 0;

  // An existing address is refreshed only by a title visit, which updates its time and title; only
  // an address visit creates a row. A title visit for an unknown address records nothing.
  if (row_id != 0) {
    if (kind == VisitKind::kTitle) {
      Statement update(db, "UPDATE History SET LasTime=?, Title=? WHERE RowId=?;");
      update.Bind(1, std::int64_t{clock_()}).Bind(2, title).Bind(3, row_id).Run();
    }
  } else if (kind == VisitKind::kAddress) {
    Statement insert(db, "INSERT INTO History(LasTime, Title, Address) VALUES(?, ?, ?);");
    insert.Bind(1, std::int64_t{clock_()}).Bind(2, title).Bind(3, address).Run();
  }
}

std::optional<std::uint32_t> BrowsingRecords::RecordClosedTab(std::string_view address,
                                                              std::string_view title) {
  if (!is_open() || IsBlankPage(address)) return std::nullopt;
  sqlite3* db = database_.handle();
  const std::uint32_t now = clock_();
  Statement lookup(db,
                   "SELECT RowId FROM Recycle WHERE LasTime>=? AND Address=? "
                   "ORDER BY LasTime DESC LIMIT 1;");
  // Only rows closed since local midnight are reused: closing the same page twice today updates
  // one row, while closing it again tomorrow adds a new one.
  lookup.Bind(1, std::int64_t{LocalDayStart(now)}).Bind(2, address);
  const std::int64_t row_id = lookup.Step() ? lookup.ColumnInt(0) : 0;

  if (row_id != 0) {
    Statement update(db, "UPDATE Recycle SET LasTime=?, Title=? WHERE RowId=?;");
    update.Bind(1, std::int64_t{now}).Bind(2, title).Bind(3, row_id).Run();
    // The reused row's id is returned, so the caller names the same closed-tab entry as before.
    return static_cast<std::uint32_t>(row_id);
  }
  Statement insert(db, "INSERT INTO Recycle(LasTime, Title, Address) VALUES(?, ?, ?);");
  // The connection's last row id is only ours when this insert worked;
  // otherwise it would name some earlier, unrelated row.
  if (!insert.Bind(1, std::int64_t{now}).Bind(2, title).Bind(3, address).Run()) return 0;
  return static_cast<std::uint32_t>(sqlite3_last_insert_rowid(db));
}

void BrowsingRecords::RecordGame(std::string_view platform, std::string_view game,
                                 std::string_view address) {
  if (!is_open()) return;
  sqlite3* db = database_.handle();
  Statement lookup(db,
                   "SELECT RowId FROM RecentGames WHERE PlatName=? AND GameName=? "
                   "ORDER BY LasTime DESC LIMIT 1;");
  lookup.Bind(1, platform).Bind(2, game);
  const std::int64_t row_id = lookup.Step() ? lookup.ColumnInt(0) : 0;

  if (row_id != 0) {
    Statement update(db, "UPDATE RecentGames SET LasTime=?, Address=? WHERE RowId=?;");
    update.Bind(1, std::int64_t{clock_()}).Bind(2, address).Bind(3, row_id).Run();
  } else {
    Statement insert(db,
                     "INSERT INTO RecentGames(LasTime, PlatName, GameName, Address) "
                     "VALUES(?, ?, ?, ?);");
    insert.Bind(1, std::int64_t{clock_()}).Bind(2, platform).Bind(3, game).Bind(4, address).Run();
  }
}

std::size_t BrowsingRecords::WriteRecentGamesText(int count, std::span<char16_t> block) {
  std::u16string text;
  if (is_open()) {
    Statement select(database_.handle(),
                     "SELECT PlatName, GameName, Address FROM RecentGames "
                     "ORDER BY LasTime DESC LIMIT ?;");
    select.Bind(1, std::int64_t{count});
    while (select.Step()) {
      std::u16string row = text::Utf8ToUtf16(select.ColumnText(0)) + u'\t' +
                           text::Utf8ToUtf16(select.ColumnText(1)) + u'\t' +
                           text::Utf8ToUtf16(select.ColumnText(2)) + u'\n';
      // Rows are kept whole: with an 11-unit block and rows of 6 and 5 units, the first fits (0 +
      // 6 + 1 ≤ 11) but the second does not (6 + 5 + 1 > 11), so 6 units are written.
      if (text.size() + row.size() + 1 > block.size()) break;  // +1 for the terminator
      text += row;
    }
  }
  // Every row has at least two tabs and a newline, so an empty block never collects text, and it
  // is left untouched.
  if (block.empty()) return 0;
  std::ranges::copy(text, block.begin());
  block[text.size()] = u'\0';
  // The return value counts the characters before the terminator.
  return text.size();
}

void BrowsingRecords::ClearHistory() {
  if (!is_open()) return;
  // The typed-address registry tree under the current user is cleared along with the History
  // table.
  reg::DeleteKeyTree(reg::Root::CurrentUser, kTypedUrlsKey);
  Statement(database_.handle(), "DELETE FROM History;").Run();
}

std::vector<ClosedTabRow> BrowsingRecords::LoadClosedTabs(int limit) {
  std::vector<ClosedTabRow> rows;
  if (!is_open()) return rows;
  Statement select(database_.handle(),
                   "SELECT RowId, Title, Address FROM Recycle ORDER BY LasTime DESC LIMIT ?;");
  select.Bind(1, std::int64_t{limit});
  while (select.Step()) {
    rows.push_back({static_cast<std::uint32_t>(select.ColumnInt(0)), select.ColumnText(1),
                    select.ColumnText(2)});
  }
  return rows;
}

void BrowsingRecords::DeleteClosedTab(std::uint32_t row_id) {
  if (!is_open()) return;
  Statement(database_.handle(), "DELETE FROM Recycle WHERE RowId=?;")
      .Bind(1, std::int64_t{row_id})
      .Run();
}

void BrowsingRecords::DeleteAllClosedTabs() {
  if (!is_open()) return;
  Statement(database_.handle(), "DELETE FROM Recycle;").Run();
}

}  // namespace zv::records
