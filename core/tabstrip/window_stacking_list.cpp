/*
 * Keeps shown windows in a mutex-guarded vector, appended in the order shown, and hands out
 * newest-first copies; each method takes the lock itself.
 */
#include "core/tabstrip/window_stacking_list.h"

#include <algorithm>

namespace zv {

bool WindowStackingList::Shown(Handle window) {
  std::lock_guard lock(mutex_);
  // A duplicate is refused before the capacity check.
  if (std::find(windows_.begin(), windows_.end(), window) != windows_.end()) return false;
  if (windows_.size() >= kCapacity) return false;
  windows_.push_back(window);
  return true;
}

bool WindowStackingList::Hidden(Handle window) {
  std::lock_guard lock(mutex_);
  const auto found = std::find(windows_.begin(), windows_.end(), window);
  if (found == windows_.end()) return false;
  windows_.erase(found);
  return true;
}

std::vector<WindowStackingList::Handle> WindowStackingList::TopDown() const {
  std::lock_guard lock(mutex_);
  // Copied under the lock so callers can iterate without holding it.
  return {windows_.rbegin(), windows_.rend()};
}

}  // namespace zv
