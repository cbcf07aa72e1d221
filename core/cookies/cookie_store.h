// The persistent cookies of all page hosts, kept by the browser process in
// one SQLite file of the configuration folder ("Cookies.db"). Only browser
// processes write it, one change at a time (a row per cookie, bound
// parameters), so several browser processes can share it; page hosts only
// read it at start (ReadAll) and otherwise learn changes from the browser.
//
// Session cookies never come here: they stay inside their page host.
//
// Plain C++ with SQLite; one thread at a time per object.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/cookies/cookie.h"

typedef struct sqlite3 sqlite3;

namespace zv::cookies {

inline constexpr const char* kCookieFileName = "Cookies.db";

class CookieStore {
 public:
  // Opens or creates the file. nullptr with `error` set on failure.
  static std::unique_ptr<CookieStore> Open(const std::filesystem::path& file, std::string* error);
  ~CookieStore();
  CookieStore(const CookieStore&) = delete;
  CookieStore& operator=(const CookieStore&) = delete;

  // Stores the changes in one transaction and returns them as stored, for
  // forwarding to the other page hosts: a set whose expiry has passed
  // becomes a removal, session cookies are dropped. Nothing is returned
  // when the write failed.
  std::vector<CookieChange> Apply(const std::vector<CookieChange>& changes, std::int64_t now);
  // Every cookie not yet expired at `now`.
  std::vector<Cookie> All(std::int64_t now) const;

  // What a page host reads at start: the cookies of `file`, opened read-only;
  // empty when the file does not exist yet or cannot be read.
  static std::vector<Cookie> ReadAll(const std::filesystem::path& file, std::int64_t now);

 private:
  explicit CookieStore(sqlite3* db) : db_(db) {}
  sqlite3* db_;
};

}  // namespace zv::cookies
