// WindowStackingList: the browser process's own shown top-level windows
// (other than the main frame), oldest first, so that they can be kept
// stacked in the order they were shown, the newest on top. At most 100 are
// tracked; a window shown while the list is full is not tracked.
// Thread-safe: windows may be shown or hidden from any thread.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

namespace zv {

class WindowStackingList {
 public:
  using Handle = std::uintptr_t;
  static constexpr std::size_t kCapacity = 100;

  // Adds a newly shown window; false when it was already listed or the list
  // is full (nothing to restack then).
  bool Shown(Handle window);
  // Removes a hidden window; false when it was not listed.
  bool Hidden(Handle window);
  // Newest first: the order to stack them from the top down.
  std::vector<Handle> TopDown() const;

 private:
  mutable std::mutex mutex_;
  std::vector<Handle> windows_;  // oldest first
};

}  // namespace zv
