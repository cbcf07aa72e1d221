/*
 * Stores cookies as one SQLite row each, keyed by domain, path and name, so a later write of the
 * same key replaces the row. Open prepares a read-write connection in write-ahead mode and creates
 * the table. Apply writes a batch in one transaction through two reusable prepared statements. All
 * and the read-only ReadAll share SelectAll, which returns only rows whose expiry lies after the
 * given time.
 */
#include "core/cookies/cookie_store.h"

#include <sqlite3.h>

namespace zv::cookies {
namespace {

// How long a connection waits for another connection's lock on the file before a statement fails
// as busy.
constexpr int kBusyTimeoutMs = 3000;

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS Cookies("
    " domain TEXT NOT NULL, path TEXT NOT NULL, name TEXT NOT NULL,"
    " value TEXT NOT NULL, expires INTEGER NOT NULL, secure INTEGER NOT NULL,"
    " http_only INTEGER NOT NULL, same_site INTEGER NOT NULL,"
    " PRIMARY KEY(domain, path, name))";

// Finalizes a prepared statement when it goes out of scope.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr); }
  ~Statement() { sqlite3_finalize(statement_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  sqlite3_stmt* get() const { return statement_; }
  explicit operator bool() const { return statement_ != nullptr; }

  void BindText(int index, const std::string& text) {
    sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()),
                      SQLITE_TRANSIENT);
  }

 private:
  sqlite3_stmt* statement_ = nullptr;
};

std::string ColumnText(sqlite3_stmt* statement, int column) {
  // The text pointer is taken before the byte count, and a NULL column becomes an empty string.
  const unsigned char* text = sqlite3_column_text(statement, column);
  return text ? std::string(reinterpret_cast<const char*>(text),
                            static_cast<std::size_t>(sqlite3_column_bytes(statement, column)))
              : std::string();
}

std::vector<Cookie> SelectAll(sqlite3* db, std::int64_t now) {
  std::vector<Cookie> cookies;
  Statement select(db,
                   "SELECT name, value, domain, path, expires, secure, http_only, same_site"
                   " FROM Cookies WHERE expires > ?");
  // A failed prepare yields an empty list, as if the file held no cookies.
  if (!select) return cookies;
  // Rows expiring at or before `now` are left out: with now = 100, a row expiring at 100 is
  // skipped and one at 101 is returned.
  sqlite3_bind_int64(select.get(), 1, now);
  while (sqlite3_step(select.get()) == SQLITE_ROW) {
    Cookie cookie;
    cookie.name = ColumnText(select.get(), 0);
    cookie.value = ColumnText(select.get(), 1);
    cookie.domain = ColumnText(select.get(), 2);
    cookie.path = ColumnText(select.get(), 3);
    cookie.expires = sqlite3_column_int64(select.get(), 4);
    cookie.secure = sqlite3_column_int(select.get(), 5) != 0;
    cookie.http_only = sqlite3_column_int(select.get(), 6) != 0;
    int same_site = sqlite3_column_int(select.get(), 7);
    // A stored same-site value outside 0..2 is read as Lax instead of being cast into the enum.
    cookie.same_site = same_site >= 0 && same_site <= 2 ? static_cast<SameSite>(same_site)
                                                        : SameSite::kLax;
    cookies.push_back(std::move(cookie));
  }
  return cookies;
}

bool Exec(sqlite3* db, const char* sql) {
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

}  // namespace

std::unique_ptr<CookieStore> CookieStore::Open(const std::filesystem::path& file,
                                               std::string* error) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
      SQLITE_OK) {
    *error = db ? sqlite3_errmsg(db) : "out of memory";
    sqlite3_close(db);
    return nullptr;
  }
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  // Write-ahead logging lets page hosts read while a browser writes; with it,
  // "normal" syncing keeps the file sound and only risks the last changes
  // on a power cut.
  if (!Exec(db, "PRAGMA journal_mode=WAL") || !Exec(db, "PRAGMA synchronous=NORMAL") ||
      !Exec(db, kSchema)) {
    *error = sqlite3_errmsg(db);
    sqlite3_close(db);
    return nullptr;
  }
  return std::unique_ptr<CookieStore>(new CookieStore(db));
}

CookieStore::~CookieStore() { sqlite3_close(db_); }

std::vector<CookieChange> CookieStore::Apply(const std::vector<CookieChange>& changes,
                                             std::int64_t now) {
  std::vector<CookieChange> stored;
  // IMMEDIATE takes the write lock at the start, so a concurrent writer is waited for (up to the
  // busy timeout) before any row is touched; if that fails, nothing is stored or returned.
  if (!Exec(db_, "BEGIN IMMEDIATE")) return {};
  Statement upsert(db_,
                   "INSERT OR REPLACE INTO Cookies"
                   "(domain, path, name, value, expires, secure, http_only, same_site)"
                   " VALUES(?, ?, ?, ?, ?, ?, ?, ?)");
  Statement remove(db_, "DELETE FROM Cookies WHERE domain = ? AND path = ? AND name = ?");
  // A failed prepare of either statement skips every change and leads to the rollback below.
  bool ok = upsert && remove;
  for (const CookieChange& change : changes) {
    if (!ok) break;
    const Cookie& cookie = change.cookie;
    // Sets of cookies that persistent() rejects are neither stored nor returned, while removals
    // pass through whatever the cookie.
    if (change.kind == CookieChange::Kind::kSet && !cookie.persistent()) continue;
    // A set whose expiry is not after `now` deletes the row instead: with now = 200, a set
    // expiring at 150 becomes a DELETE and is returned as a removal.
    bool removal = change.kind == CookieChange::Kind::kRemove || cookie.expires <= now;
    Statement& statement = removal ? remove : upsert;
    statement.BindText(1, cookie.domain);
    statement.BindText(2, cookie.path);
    statement.BindText(3, cookie.name);
    if (!removal) {
      statement.BindText(4, cookie.value);
      sqlite3_bind_int64(statement.get(), 5, cookie.expires);
      sqlite3_bind_int(statement.get(), 6, cookie.secure ? 1 : 0);
      sqlite3_bind_int(statement.get(), 7, cookie.http_only ? 1 : 0);
      sqlite3_bind_int(statement.get(), 8, static_cast<int>(cookie.same_site));
    }
    ok = sqlite3_step(statement.get()) == SQLITE_DONE;
    sqlite3_reset(statement.get());
    sqlite3_clear_bindings(statement.get());
    stored.push_back(removal ? CookieChange{CookieChange::Kind::kRemove, cookie} : change);
  }
  // A failed step or commit rolls back the whole batch, so the caller gets either every stored
  // change or none.
  if (!ok || !Exec(db_, "COMMIT")) {
    Exec(db_, "ROLLBACK");
    return {};
  }
  return stored;
}

std::vector<Cookie> CookieStore::All(std::int64_t now) const { return SelectAll(db_, now); }

std::vector<Cookie> CookieStore::ReadAll(const std::filesystem::path& file, std::int64_t now) {
  sqlite3* db = nullptr;
  std::vector<Cookie> cookies;
  // Read-only without create: a missing file fails to open and yields an empty list rather than
  // creating the file.
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    cookies = SelectAll(db, now);
  }
  sqlite3_close(db);
  return cookies;
}

}  // namespace zv::cookies
