/*
 * Opens, closes and runs plain SQL on the single SQLite connection, and keeps the last failure
 * message in last_error_ for callers and for CreateTables.
 */
#include "core/records/config_database.h"

#include <sqlite3.h>

namespace zv::records {

namespace {

// CreateTables runs these in this order. IF NOT EXISTS leaves tables that already exist, and their
// rows, untouched on every start.
constexpr const char* kCreateTableStatements[] = {
    "CREATE TABLE IF NOT EXISTS History(LasTime INT, Title VARCHAR(256), Address VARCHAR(256));",
    "CREATE TABLE IF NOT EXISTS Recycle(LasTime INT, Title VARCHAR(256), Address VARCHAR(256));",
    "CREATE TABLE IF NOT EXISTS Statistics(OpTime INT, OpName INT, OpValue VARCHAR(256));",
    "CREATE TABLE IF NOT EXISTS RecentGames(LasTime INT, PlatName VARCHAR(16), GameName VARCHAR(16), Address VARCHAR(100));",
};

}  // namespace

ConfigDatabase::~ConfigDatabase() { Close(); }

bool ConfigDatabase::Open(const std::string& utf8_path) {
  // Opening again first drops any current connection, so a failed reopen leaves the database
  // closed.
  Close();
  sqlite3* db = nullptr;
  int rc = sqlite3_open(utf8_path.c_str(), &db);
  if (rc != SQLITE_OK) {
    // sqlite3_open hands back a connection even on failure, carrying the message.
    last_error_ = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close(db);
    return false;
  }
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  db_ = db;
  last_error_.clear();
  return true;
}

void ConfigDatabase::Close() {
  if (db_) {
    // sqlite3_close_v2 postpones the real close while prepared statements are still unfinalized,
    // instead of failing.
    sqlite3_close_v2(db_);
    db_ = nullptr;
  }
}

std::vector<std::string> ConfigDatabase::CreateTables() {
  std::vector<std::string> errors;
  for (const char* sql : kCreateTableStatements) {
    // A failed statement does not stop the rest; each failure adds its own message.
    if (!Execute(sql)) errors.push_back(last_error_);
  }
  return errors;
}

bool ConfigDatabase::Execute(const char* sql) {
  if (!db_) return false;
  char* message = nullptr;
  int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &message);
  if (rc != SQLITE_OK) {
    last_error_ = message ? message : sqlite3_errmsg(db_);
    sqlite3_free(message);
    return false;
  }
  return true;
}

}  // namespace zv::records
