/*
 * Wraps one prepared SQLite statement. A null stmt_, left by a failed prepare or a closed
 * connection, turns every call into a no-op that returns false, 0 or empty text.
 */
#include "core/records/statement.h"

#include <sqlite3.h>

namespace zv::records {

Statement::Statement(sqlite3* db, const char* sql) {
  if (db) sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

Statement& Statement::Bind(int index, std::string_view text) {
  if (stmt_) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the view need not outlive the call.
    sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  }
  return *this;
}

Statement& Statement::Bind(int index, std::int64_t value) {
  if (stmt_) sqlite3_bind_int64(stmt_, index, value);
  return *this;
}

bool Statement::Step() { return stmt_ && sqlite3_step(stmt_) == SQLITE_ROW; }

bool Statement::Run() {
  if (!stmt_) return false;
  int rc = sqlite3_step(stmt_);
  // A statement that yields a row also counts as completed, although only its first step runs.
  return rc == SQLITE_DONE || rc == SQLITE_ROW;
}

std::string Statement::ColumnText(int column) const {
  const unsigned char* text = stmt_ ? sqlite3_column_text(stmt_, column) : nullptr;
  // A SQL NULL gives a null pointer and so an empty string. Otherwise the length comes from the
  // byte count, taken after the text conversion.
  if (!text) return {};
  return std::string(reinterpret_cast<const char*>(text),
                     static_cast<size_t>(sqlite3_column_bytes(stmt_, column)));
}

std::int64_t Statement::ColumnInt(int column) const {
  return stmt_ ? sqlite3_column_int64(stmt_, column) : 0;
}

}  // namespace zv::records
