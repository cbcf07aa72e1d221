// One HTTP cookie as the suite passes it between page hosts and the
// browser's cookie store, and one change to a set of cookies.
//
// Plain C++; safe on any thread.
#pragma once

#include <compare>
#include <cstdint>
#include <string>

namespace zv::cookies {

enum class SameSite : std::uint8_t { kNone = 0, kLax = 1, kStrict = 2 };

struct Cookie {
  std::string name;
  std::string value;
  // As the cookie jar keeps it: ".example.com" for a domain cookie,
  // "example.com" for a host-only one.
  std::string domain;
  std::string path = "/";
  // Seconds since the epoch; 0 for a session cookie (gone with its page host).
  std::int64_t expires = 0;
  bool secure = false;
  bool http_only = false;
  SameSite same_site = SameSite::kLax;

  bool persistent() const { return expires != 0; }
  bool operator==(const Cookie&) const = default;
};

// What identifies a cookie in a jar: a new cookie with the same key
// replaces the old one.
struct CookieKey {
  std::string domain;
  std::string path;
  std::string name;
  auto operator<=>(const CookieKey&) const = default;
};

inline CookieKey KeyOf(const Cookie& cookie) {
  return CookieKey{cookie.domain, cookie.path, cookie.name};
}

struct CookieChange {
  enum class Kind : std::uint8_t { kSet = 1, kRemove = 2 };
  Kind kind = Kind::kSet;
  // For kRemove only domain, path and name matter.
  Cookie cookie;
  bool operator==(const CookieChange&) const = default;
};

}  // namespace zv::cookies
