// ConfigDatabase: the process-wide connection to MyConfig.db.
//
// Owns one sqlite3 connection for its whole life. Every connection gets a
// busy time-out, because the file is shared with the alarm clock and with
// other browser processes: a statement that meets another connection's lock
// waits for it instead of failing. Interface thread only.
#pragma once

#include <string>
#include <vector>

struct sqlite3;

namespace zv::records {

class ConfigDatabase {
public:
  // How long a statement waits for another connection's lock.
  static constexpr int kBusyTimeoutMs = 5000;

  ConfigDatabase() = default;
  ~ConfigDatabase();
  ConfigDatabase(const ConfigDatabase&) = delete;
  ConfigDatabase& operator=(const ConfigDatabase&) = delete;

  // Opens (creating when missing) the database file at `utf8_path`.
  // On failure returns false, the connection stays closed and
  // last_error() holds SQLite's message.
  bool Open(const std::string& utf8_path);
  void Close();
  bool is_open() const { return db_ != nullptr; }

  // Creates the browser's four tables in their fixed order. Returns the
  // error message of every statement that failed (empty when all worked).
  std::vector<std::string> CreateTables();

  // Runs a statement without parameters; returns false on failure.
  bool Execute(const char* sql);

  const std::string& last_error() const { return last_error_; }
  sqlite3* handle() const { return db_; }

private:
  sqlite3* db_ = nullptr;
  std::string last_error_;
};

}  // namespace zv::records
