// A set of cookies keyed by (domain, path, name), with the two operations
// the page hosts and the browser need: the changes that turn one set into
// another, and applying changes.
//
// Plain C++; an object is used by one thread at a time.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "core/cookies/cookie.h"

namespace zv::cookies {

class CookieSet {
 public:
  CookieSet() = default;
  explicit CookieSet(const std::vector<Cookie>& cookies);

  // Returns whether the set changed.
  bool Apply(const CookieChange& change);
  // Changes that make `before` equal `after`: sets for new or altered
  // cookies, removals for cookies gone; in key order.
  static std::vector<CookieChange> Diff(const CookieSet& before, const CookieSet& after);

  const Cookie* Find(const CookieKey& key) const;
  std::vector<Cookie> All() const;
  std::size_t size() const { return cookies_.size(); }
  bool operator==(const CookieSet&) const = default;

 private:
  std::map<CookieKey, Cookie> cookies_;
};

}  // namespace zv::cookies
