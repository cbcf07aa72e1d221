/*
 * Keeps cookies in a map ordered by key, so two sets can be compared in one merged walk: Diff
 * pairs entries of equal key and emits a removal, a set or nothing for each, while Apply keeps one
 * cookie per key, the later change winning. Find and All only read the map.
 */
#include "core/cookies/cookie_set.h"

namespace zv::cookies {

CookieSet::CookieSet(const std::vector<Cookie>& cookies) {
  // A later cookie with the same key as an earlier one overwrites it.
  for (const Cookie& cookie : cookies) cookies_[KeyOf(cookie)] = cookie;
}

bool CookieSet::Apply(const CookieChange& change) {
  CookieKey key = KeyOf(change.cookie);
  if (change.kind == CookieChange::Kind::kRemove) return cookies_.erase(key) > 0;
  auto [it, inserted] = cookies_.try_emplace(std::move(key), change.cookie);
  if (inserted) return true;
  // An identical cookie already under the key counts as no change, so repeating a set returns
  // false.
  if (it->second == change.cookie) return false;
  it->second = change.cookie;
  return true;
}

std::vector<CookieChange> CookieSet::Diff(const CookieSet& before, const CookieSet& after) {
  std::vector<CookieChange> changes;
  auto old_it = before.cookies_.begin();
  auto new_it = after.cookies_.begin();
  // Both maps are sorted by key: walk them side by side.
  while (old_it != before.cookies_.end() || new_it != after.cookies_.end()) {
    // Example with keys a < b < c: before {a, b}, after {b', c} gives remove a, then set b' only
    // if it differs from b, then set c.
    if (new_it == after.cookies_.end() ||
        (old_it != before.cookies_.end() && old_it->first < new_it->first)) {
      changes.push_back({CookieChange::Kind::kRemove, old_it->second});
      ++old_it;
    } else if (old_it == before.cookies_.end() || new_it->first < old_it->first) {
      changes.push_back({CookieChange::Kind::kSet, new_it->second});
      ++new_it;
    } else {
      if (!(old_it->second == new_it->second))
        changes.push_back({CookieChange::Kind::kSet, new_it->second});
      ++old_it;
      ++new_it;
    }
  }
  return changes;
}

const Cookie* CookieSet::Find(const CookieKey& key) const {
  auto it = cookies_.find(key);
  return it == cookies_.end() ? nullptr : &it->second;
}

std::vector<Cookie> CookieSet::All() const {
  std::vector<Cookie> all;
  all.reserve(cookies_.size());
  for (const auto& [key, cookie] : cookies_) all.push_back(cookie);
  return all;
}

}  // namespace zv::cookies
