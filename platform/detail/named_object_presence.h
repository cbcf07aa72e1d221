// Bookkeeping shared by the named objects (shared memory, mutexes,
// semaphores): which names are alive, meaning some live process holds a
// handle on them.
//
// Every handle keeps a shared flock on "<runtime>/<kind>.<name>.hold". The
// kernel drops the lock when the process ends, even by kill -9, so a name
// whose hold file nobody locks is dead and its leftovers may be removed.
// Changes (join, leave, create, remove) happen under one exclusive flock on
// "<runtime>/named-objects.guard", so they never interleave across
// processes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zv::detail {

// True for names made of letters, digits, '.', '_' and '-' (a leading '/'
// is dropped first), at most 200 bytes.
std::optional<std::string> CleanObjectName(std::string_view name);

// Holds the guard lock for its lifetime.
class NamedObjectGuard {
 public:
  NamedObjectGuard();
  ~NamedObjectGuard();
  NamedObjectGuard(const NamedObjectGuard&) = delete;
  NamedObjectGuard& operator=(const NamedObjectGuard&) = delete;
  bool held() const { return fd_ >= 0; }
  // The runtime folder the guard lives in.
  const std::string& folder() const { return folder_; }

 private:
  std::string folder_;
  int fd_ = -1;
};

// One handle's hold on a name. Join and Leave must run under the guard.
class NamedObjectPresence {
 public:
  NamedObjectPresence() = default;
  NamedObjectPresence(NamedObjectPresence&& other) noexcept;
  NamedObjectPresence& operator=(NamedObjectPresence&& other) noexcept;
  ~NamedObjectPresence();

  // Takes a hold; `existed` tells whether another handle was alive.
  static std::optional<NamedObjectPresence> Join(const NamedObjectGuard& guard, std::string_view kind,
                                                 const std::string& name, bool& existed);
  // Whether any handle on the name is alive (without joining).
  static bool Alive(const NamedObjectGuard& guard, std::string_view kind, const std::string& name);
  // Gives the hold up; true when it was the last one (the name is dead now).
  bool Leave();

 private:
  std::string path_;
  int fd_ = -1;
};

}  // namespace zv::detail
