// A mutex shared by name between the user's processes.
//
// The name exists while some process holds a handle (existed() reports
// whether another handle was alive at Create). Ownership is an exclusive
// flock on "<runtime>/mutex.<name>.lock", so the kernel frees a mutex whose
// owner dies, even by kill -9. Within a process the handle also excludes
// other threads and counts recursive locks by the owning thread.
//
// Thread-safe.
#pragma once

#include "platform/detail/named_object_presence.h"

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>

namespace zv {

class NamedMutex {
 public:
  // Creates the mutex (not owned), or opens it when it already lives.
  static std::unique_ptr<NamedMutex> Create(std::string_view name);
  // Opens a live mutex; nullptr when no process holds one of that name.
  static std::unique_ptr<NamedMutex> Open(std::string_view name);
  ~NamedMutex();
  NamedMutex(const NamedMutex&) = delete;
  NamedMutex& operator=(const NamedMutex&) = delete;

  bool existed() const { return existed_; }

  // Waits for ownership, without limit or up to `timeout`; false on time-out.
  bool Lock(std::optional<std::chrono::milliseconds> timeout = std::nullopt);
  bool TryLock() { return Lock(std::chrono::milliseconds(0)); }
  // Called by the owning thread, once per successful Lock.
  void Unlock();

 private:
  NamedMutex() = default;
  static std::unique_ptr<NamedMutex> Attach(std::string_view name, bool may_create);

  detail::NamedObjectPresence presence_;
  bool existed_ = false;
  bool attached_ = false;
  int lock_fd_ = -1;
  std::recursive_timed_mutex thread_lock_;  // excludes the process's other threads
  int depth_ = 0;                           // recursion of the owning thread
};

}  // namespace zv
