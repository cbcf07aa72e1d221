// HistoryLookup: the address bar's own queries on the History table.
//
// Borrows the browser's ConfigDatabase; every query answers nothing while
// the connection is closed. The typed text is bound as a parameter and its
// "%", "_" and "\" are escaped, so it matches only as literal text inside
// LIKE. Interface thread only.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/address/list_row.h"

namespace zv::records {
class ConfigDatabase;
}

namespace zv::address {

class HistoryLookup {
public:
  explicit HistoryLookup(records::ConfigDatabase& database) : database_(database) {}

  // Adds the indexes that keep these queries fast on a large History.
  // Safe to call at every start.
  void EnsureIndexes();

  // Title of the newest row for exactly `address`.
  std::optional<std::string> TitleFor(std::string_view address);

  // Newest rows whose address (or title) contains `text`, without ASCII case.
  std::vector<ListRow> AddressContains(std::string_view text);
  std::vector<ListRow> TitleContains(std::string_view text);

  // `text` as a LIKE pattern matching it anywhere, with "\" as escape.
  static std::string ContainsPattern(std::string_view text);

private:
  std::vector<ListRow> Contains(const char* sql, std::string_view text);

  records::ConfigDatabase& database_;
};

}  // namespace zv::address
