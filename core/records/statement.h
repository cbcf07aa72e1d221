// Statement: one prepared SQLite statement with bound parameters.
//
// Text reaches SQL only through Bind(), never by formatting it into the
// statement. Owns the sqlite3_stmt and finalizes it on destruction. A
// statement that failed to prepare (or runs on a closed connection) steps to
// "no row" and Run() reports failure, so callers treat it as "not found".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace zv::records {

class Statement {
public:
  Statement(sqlite3* db, const char* sql);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // Parameters are numbered from 1 in the order of their '?' in the SQL.
  Statement& Bind(int index, std::string_view text);
  Statement& Bind(int index, std::int64_t value);

  // Advances to the next row; false when there is none or on error.
  bool Step();
  // Runs a statement that returns no rows; true when it completed.
  bool Run();

  std::string ColumnText(int column) const;
  std::int64_t ColumnInt(int column) const;

private:
  sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace zv::records
