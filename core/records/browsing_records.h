// BrowsingRecords: what the browser writes to and reads from the History,
// Recycle and RecentGames tables of the configuration database.
//
// Borrows the ConfigDatabase (the application owns it); every operation does
// nothing while that connection is closed. Results of data statements are
// not reported: a failed write leaves the tables as they were. All text is
// UTF-8 and reaches SQL only as bound parameters. Interface thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zv::records {

class ConfigDatabase;

// A Recycle row as the closed-tabs list loads it.
struct ClosedTabRow {
  std::uint32_t row_id = 0;
  std::string title;
  std::string address;
};

enum class VisitKind {
  kAddress,  // a navigation completed
  kTitle,    // the page title changed
};

class BrowsingRecords {
public:
  // Seconds since 1970-01-01 UTC, low 32 bits.
  using Clock = std::function<std::uint32_t()>;
  static std::uint32_t SystemNow();

  // Bytes of the block a page hands over for the recent-games text.
  static constexpr std::size_t kRecentGamesBlockBytes = 4096;

  explicit BrowsingRecords(ConfigDatabase& database, Clock clock = SystemNow);

  // History: a new address gets a row whose title is the title given (the
  // address itself right after navigation); a title change updates the
  // newest row of that address. "about:blank" (any case) is never recorded.
  void RecordVisit(std::string_view address, std::string_view title, VisitKind kind);

  // Recycle: one row per address and local day. Returns the row id of the
  // written row, 0 when the write failed, and nothing when the tab is not
  // recorded at all ("about:blank", or the database is closed).
  std::optional<std::uint32_t> RecordClosedTab(std::string_view address, std::string_view title);

  // RecentGames: one row per (platform, game); the newest address wins.
  void RecordGame(std::string_view platform, std::string_view game, std::string_view address);

  // Writes the `count` most recent games into `block` as UTF-16 text: per
  // row platform, game and address, each followed by a tab, the row's last
  // tab replaced by a line feed. Only whole rows that fit are written; the
  // text is always zero-terminated inside the block (unless it is empty).
  // Returns the number of UTF-16 units written before the terminator.
  std::size_t WriteRecentGamesText(int count, std::span<char16_t> block);

  // The user's typed address list in the registry.
  static constexpr const char* kTypedUrlsKey = "Software\\Microsoft\\Internet Explorer\\TypedURLs";

  // Deletes the typed address list and every History row (closed tabs and
  // recent games stay).
  void ClearHistory();

  // The newest Recycle rows, at most `limit`.
  std::vector<ClosedTabRow> LoadClosedTabs(int limit);
  void DeleteClosedTab(std::uint32_t row_id);
  void DeleteAllClosedTabs();

private:
  bool is_open() const;

  ConfigDatabase& database_;
  Clock clock_;
};

}  // namespace zv::records
