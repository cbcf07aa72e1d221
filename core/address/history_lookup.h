// HistoryLookup: the address bar's own queries on the History table.
//
// Borrows the browser's ConfigDatabase; every query answers nothing while
// the connection is closed. The typed text is bound as a parameter and its
// "%", "_" and "\" are escaped, so it matches only as literal text inside
// LIKE.
//
// Speed on a large History: the "contains" queries first look at the newest
// rows only, which answers texts that many pages share; rarer texts of three
// or more characters get their candidate rows from a trigram text index
// (HistoryText, kept in step with History by triggers) and are then checked
// with the same LIKE, so every query returns what the plain statement over
// the whole table returns. Interface thread only.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/address/list_row.h"

namespace zv::records {
class BrowsingRecords;
class ConfigDatabase;
}  // namespace zv::records

namespace zv::address {

class HistoryLookup {
public:
  // How many of the newest rows the first look covers.
  static constexpr int kRecentRows = 5000;

  explicit HistoryLookup(records::ConfigDatabase& database) : database_(database) {}

  // Adds the indexes (and the text index with its triggers) that keep these
  // queries fast. Safe to call at every start; the first call on an existing
  // History builds the text index once.
  void EnsureIndexes();

  // Title of the newest row for exactly `address`.
  std::optional<std::string> TitleFor(std::string_view address);

  // The ten newest rows whose address (or title) contains `text`, without
  // ASCII case.
  std::vector<ListRow> AddressContains(std::string_view text);
  std::vector<ListRow> TitleContains(std::string_view text);

  // Runs `records`' history clearing with the text index emptied in one
  // step instead of row by row.
  void ClearHistory(records::BrowsingRecords& records);

  // `text` as a LIKE pattern matching it anywhere, with "\" as escape.
  static std::string ContainsPattern(std::string_view text);
  // `text` as an FTS5 phrase limited to `column`.
  static std::string TextIndexQuery(std::string_view column, std::string_view text);

private:
  struct ContainsQueries;
  std::vector<ListRow> Contains(const ContainsQueries& queries, std::string_view text);
  std::vector<ListRow> Run(const char* sql, const std::string& pattern,
                           const std::string* index_query = nullptr);
  bool TextIndexExists();

  records::ConfigDatabase& database_;
  bool text_index_ = false;
};

}  // namespace zv::address
