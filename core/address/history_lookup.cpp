#include "core/address/history_lookup.h"

#include "core/records/config_database.h"
#include "core/records/statement.h"

namespace zv::address {

namespace {

// Address lookups read (Address, LasTime); the "contains" queries walk the
// newest rows first through (LasTime, ...) and read only that index.
constexpr const char* kIndexStatements[] = {
    "CREATE INDEX IF NOT EXISTS HistoryByAddress ON History(Address, LasTime);",
    "CREATE INDEX IF NOT EXISTS HistoryByTimeAddress ON History(LasTime, Address, Title);",
};

constexpr const char* kTitleForAddress =
    "SELECT Title FROM History WHERE Address=?1 ORDER BY LasTime DESC LIMIT 1;";
constexpr const char* kAddressContains =
    "SELECT Title, Address FROM History WHERE Address LIKE ?1 ESCAPE '\\' "
    "ORDER BY LasTime DESC LIMIT 10;";
constexpr const char* kTitleContains =
    "SELECT Title, Address FROM History WHERE Title LIKE ?1 ESCAPE '\\' "
    "ORDER BY LasTime DESC LIMIT 10;";

}  // namespace

void HistoryLookup::EnsureIndexes() {
  if (!database_.is_open()) return;
  for (const char* sql : kIndexStatements) database_.Execute(sql);
}

std::optional<std::string> HistoryLookup::TitleFor(std::string_view address) {
  if (!database_.is_open()) return std::nullopt;
  records::Statement statement(database_.handle(), kTitleForAddress);
  statement.Bind(1, address);
  if (!statement.Step()) return std::nullopt;
  return statement.ColumnText(0);
}

std::vector<ListRow> HistoryLookup::AddressContains(std::string_view text) {
  return Contains(kAddressContains, text);
}

std::vector<ListRow> HistoryLookup::TitleContains(std::string_view text) {
  return Contains(kTitleContains, text);
}

std::string HistoryLookup::ContainsPattern(std::string_view text) {
  std::string pattern = "%";
  for (char c : text) {
    if (c == '%' || c == '_' || c == '\\') pattern += '\\';
    pattern += c;
  }
  pattern += '%';
  return pattern;
}

std::vector<ListRow> HistoryLookup::Contains(const char* sql, std::string_view text) {
  std::vector<ListRow> rows;
  if (!database_.is_open()) return rows;
  records::Statement statement(database_.handle(), sql);
  statement.Bind(1, ContainsPattern(text));
  while (statement.Step()) {
    ListRow row;
    row.title = statement.ColumnText(0);
    row.address = statement.ColumnText(1);
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace zv::address
