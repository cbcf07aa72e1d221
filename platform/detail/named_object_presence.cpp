/*
 * Implements name liveness with flock. NamedObjectGuard holds a blocking exclusive lock on one
 * guard file while changes are made, and each NamedObjectPresence keeps a shared lock on a
 * per-name hold file. Other holders are detected by trying a non-blocking exclusive lock, which
 * succeeds only when no other open file holds a lock on it.
 */
#include "platform/detail/named_object_presence.h"

#include "platform/runtime_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace zv::detail {
namespace {

bool FlockRetrying(int fd, int operation) {
  while (flock(fd, operation) != 0) {
    // Only an interrupted call is retried; any other error is returned as failure.
    if (errno != EINTR) return false;
  }
  return true;
}

std::string HoldPath(const NamedObjectGuard& guard, std::string_view kind, const std::string& name) {
  // For example, kind "shm" and name "a" give "<folder>/shm.a.hold".
  return guard.folder() + "/" + std::string(kind) + "." + name + ".hold";
}

}  // namespace

std::optional<std::string> CleanObjectName(std::string_view name) {
  if (!name.empty() && name.front() == '/') name.remove_prefix(1);
  // For example, "/jobs" becomes "jobs", while "/" alone becomes empty and is refused.
  if (name.empty() || name.size() > 200) return std::nullopt;
  for (char c : name) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
              c == '_' || c == '-';
    if (!ok) return std::nullopt;
  }
  if (name == "." || name == "..") return std::nullopt;
  return std::string(name);
}

NamedObjectGuard::NamedObjectGuard() : folder_(RuntimeFolder()) {
  if (folder_.empty()) return;
  fd_ = open((folder_ + "/named-objects.guard").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  // If the lock cannot be taken, the descriptor is closed. held() is then false, so Join and Alive
  // refuse.
  if (fd_ >= 0 && !FlockRetrying(fd_, LOCK_EX)) {
    close(fd_);
    fd_ = -1;
  }
}

NamedObjectGuard::~NamedObjectGuard() {
  if (fd_ >= 0) close(fd_);
}

NamedObjectPresence::NamedObjectPresence(NamedObjectPresence&& other) noexcept
    : path_(std::move(other.path_)), fd_(std::exchange(other.fd_, -1)) {}

NamedObjectPresence& NamedObjectPresence::operator=(NamedObjectPresence&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) close(fd_);
    path_ = std::move(other.path_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

NamedObjectPresence::~NamedObjectPresence() {
  if (fd_ >= 0) close(fd_);
}

std::optional<NamedObjectPresence> NamedObjectPresence::Join(const NamedObjectGuard& guard,
                                                             std::string_view kind, const std::string& name,
                                                             bool& existed) {
  if (!guard.held()) return std::nullopt;
  NamedObjectPresence presence;
  presence.path_ = HoldPath(guard, kind, name);
  presence.fd_ = open(presence.path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (presence.fd_ < 0) return std::nullopt;
  // An exclusive lock is only had when no other handle holds a shared one.
  existed = flock(presence.fd_, LOCK_EX | LOCK_NB) != 0;
  // Converting is not atomic, but every change happens under the guard.
  if (!FlockRetrying(presence.fd_, LOCK_SH)) return std::nullopt;
  return presence;
}

bool NamedObjectPresence::Alive(const NamedObjectGuard& guard, std::string_view kind, const std::string& name) {
  if (!guard.held()) return false;
  // Opening without O_CREAT means a missing hold file counts as not alive, and none is created.
  int fd = open(HoldPath(guard, kind, name).c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return false;
  bool alive = flock(fd, LOCK_EX | LOCK_NB) != 0;
  close(fd);
  return alive;
}

bool NamedObjectPresence::Leave() {
  if (fd_ < 0) return false;
  flock(fd_, LOCK_UN);
  // Once this handle's own lock is gone, success means no other holder remains. Under the guard,
  // nobody can join before the unlink.
  bool last = flock(fd_, LOCK_EX | LOCK_NB) == 0;
  if (last) unlink(path_.c_str());
  close(fd_);
  fd_ = -1;
  return last;
}

}  // namespace zv::detail
