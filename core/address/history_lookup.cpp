#include "core/address/history_lookup.h"

#include "core/address/address_text.h"
#include "core/records/browsing_records.h"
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

constexpr const char* kTextIndexStatements[] = {
    "CREATE VIRTUAL TABLE IF NOT EXISTS HistoryText USING fts5(Title, Address, "
    "content='History', content_rowid='rowid', tokenize='trigram');",
    "CREATE TRIGGER IF NOT EXISTS HistoryTextInsert AFTER INSERT ON History BEGIN "
    "INSERT INTO HistoryText(rowid, Title, Address) VALUES(new.rowid, new.Title, new.Address); "
    "END;",
    "CREATE TRIGGER IF NOT EXISTS HistoryTextUpdate AFTER UPDATE ON History BEGIN "
    "INSERT INTO HistoryText(HistoryText, rowid, Title, Address) "
    "VALUES('delete', old.rowid, old.Title, old.Address); "
    "INSERT INTO HistoryText(rowid, Title, Address) VALUES(new.rowid, new.Title, new.Address); "
    "END;",
};
constexpr const char* kCreateDeleteTrigger =
    "CREATE TRIGGER IF NOT EXISTS HistoryTextDelete AFTER DELETE ON History BEGIN "
    "INSERT INTO HistoryText(HistoryText, rowid, Title, Address) "
    "VALUES('delete', old.rowid, old.Title, old.Address); "
    "END;";

constexpr const char* kTitleForAddress =
    "SELECT Title FROM History WHERE Address=?1 ORDER BY LasTime DESC LIMIT 1;";

// Limit of every "contains" query.
constexpr std::size_t kContainsLimit = 10;

std::size_t CharacterCount(std::string_view utf8) {
  std::size_t count = 0;
  for (char c : utf8) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

// The part of `text` the text index is asked for. Nearly every address
// holds "http://" and "www", whose trigrams would make the index walk all
// rows; any part of the text still finds every row that holds the whole
// text, and LIKE then checks the whole text. "www.ab" asks for ".ab".
std::string_view IndexedPart(std::string_view column, std::string_view text) {
  if (column != "Address") return text;
  std::string_view part = StripPrefixNoCase(text, "http://");
  if (StartsWithNoCase(part, "www.")) part.remove_prefix(3);
  return CharacterCount(part) >= 3 ? part : text;
}

}  // namespace

// The three forms of one "contains" query on a column: over the newest
// rows, over the text index's candidates, and over the whole table.
struct HistoryLookup::ContainsQueries {
  explicit ContainsQueries(const std::string& column)
      : column(column),
        recent("SELECT Title, Address FROM History WHERE LasTime >= (SELECT LasTime FROM History "
               "ORDER BY LasTime DESC LIMIT 1 OFFSET " + std::to_string(kRecentRows - 1) + ") AND " +
               column + " LIKE ?1 ESCAPE '\\' ORDER BY LasTime DESC LIMIT 10;"),
        indexed("SELECT Title, Address FROM History WHERE RowId IN (SELECT rowid FROM HistoryText "
                "WHERE HistoryText MATCH ?2) AND " + column +
                " LIKE ?1 ESCAPE '\\' ORDER BY LasTime DESC LIMIT 10;"),
        full("SELECT Title, Address FROM History WHERE " + column +
             " LIKE ?1 ESCAPE '\\' ORDER BY LasTime DESC LIMIT 10;") {}

  std::string column, recent, indexed, full;
};

void HistoryLookup::EnsureIndexes() {
  if (!database_.is_open()) return;
  for (const char* sql : kIndexStatements) database_.Execute(sql);

  const bool existed = TextIndexExists();
  bool ok = database_.Execute("BEGIN IMMEDIATE;");
  for (const char* sql : kTextIndexStatements) ok = ok && database_.Execute(sql);
  ok = ok && database_.Execute(kCreateDeleteTrigger);
  if (!existed) ok = ok && database_.Execute("INSERT INTO HistoryText(HistoryText) VALUES('rebuild');");
  ok = ok && database_.Execute("COMMIT;");
  if (!ok) database_.Execute("ROLLBACK;");
  text_index_ = TextIndexExists();
}

bool HistoryLookup::TextIndexExists() {
  records::Statement statement(
      database_.handle(), "SELECT 1 FROM sqlite_master WHERE type='table' AND name='HistoryText';");
  return statement.Step();
}

std::optional<std::string> HistoryLookup::TitleFor(std::string_view address) {
  if (!database_.is_open()) return std::nullopt;
  records::Statement statement(database_.handle(), kTitleForAddress);
  statement.Bind(1, address);
  if (!statement.Step()) return std::nullopt;
  return statement.ColumnText(0);
}

std::vector<ListRow> HistoryLookup::AddressContains(std::string_view text) {
  static const ContainsQueries queries("Address");
  return Contains(queries, text);
}

std::vector<ListRow> HistoryLookup::TitleContains(std::string_view text) {
  static const ContainsQueries queries("Title");
  return Contains(queries, text);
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

std::string HistoryLookup::TextIndexQuery(std::string_view column, std::string_view text) {
  std::string query = std::string(column) + " : \"";
  for (char c : text) {
    if (c == '"') query += '"';
    query += c;
  }
  query += '"';
  return query;
}

std::vector<ListRow> HistoryLookup::Contains(const ContainsQueries& queries,
                                             std::string_view text) {
  if (!database_.is_open()) return {};
  const std::string pattern = ContainsPattern(text);
  std::vector<ListRow> rows = Run(queries.recent.c_str(), pattern);
  if (rows.size() == kContainsLimit) return rows;
  // The trigram index finds every row holding a text of three or more
  // characters (case folded more widely than LIKE does, so LIKE decides).
  if (text_index_ && CharacterCount(text) >= 3) {
    const std::string index_query = TextIndexQuery(queries.column, IndexedPart(queries.column, text));
    return Run(queries.indexed.c_str(), pattern, &index_query);
  }
  return Run(queries.full.c_str(), pattern);
}

std::vector<ListRow> HistoryLookup::Run(const char* sql, const std::string& pattern,
                                        const std::string* index_query) {
  std::vector<ListRow> rows;
  records::Statement statement(database_.handle(), sql);
  statement.Bind(1, pattern);
  if (index_query) statement.Bind(2, *index_query);
  while (statement.Step()) {
    ListRow row;
    row.title = statement.ColumnText(0);
    row.address = statement.ColumnText(1);
    rows.push_back(std::move(row));
  }
  return rows;
}

void HistoryLookup::ClearHistory(records::BrowsingRecords& records) {
  if (!database_.is_open()) return;
  if (!text_index_) {
    records.ClearHistory();
    return;
  }
  // Deleting row by row through the trigger takes seconds on a large
  // History; the index is emptied at once instead, in the same transaction,
  // and only when History really became empty.
  if (!database_.Execute("BEGIN IMMEDIATE;")) return;
  bool ok = database_.Execute("DROP TRIGGER IF EXISTS HistoryTextDelete;");
  records.ClearHistory();
  ok = ok && !records::Statement(database_.handle(), "SELECT 1 FROM History LIMIT 1;").Step();
  ok = ok && database_.Execute("INSERT INTO HistoryText(HistoryText) VALUES('delete-all');");
  ok = ok && database_.Execute(kCreateDeleteTrigger);
  ok = ok && database_.Execute("COMMIT;");
  if (!ok) database_.Execute("ROLLBACK;");
}

}  // namespace zv::address
