/*
 * Attaches a process to a named mutex by joining its presence record under the shared object guard
 * and opening a per-name lock file. A recursive in-process timed mutex sits in front of an
 * exclusive flock on that file. Only the outermost Lock takes the flock, and the Unlock that
 * brings the depth back to zero drops it. The destructor closes the file, which also frees any
 * flock, then leaves the presence under a fresh guard.
 */
#include "platform/named_mutex.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

namespace zv {
namespace {

constexpr std::string_view kKind = "mutex";
// How often a timed wait looks at the lock again.
constexpr auto kPollInterval = std::chrono::milliseconds(2);

}  // namespace

std::unique_ptr<NamedMutex> NamedMutex::Create(std::string_view name) { return Attach(name, true); }

std::unique_ptr<NamedMutex> NamedMutex::Open(std::string_view name) { return Attach(name, false); }

// Create and Open differ only in may_create. The lock file is opened either way, but Open leaves
// the presence and fails when no other handle existed.
std::unique_ptr<NamedMutex> NamedMutex::Attach(std::string_view name, bool may_create) {
  std::optional<std::string> clean = detail::CleanObjectName(name);
  if (!clean) return nullptr;
  detail::NamedObjectGuard guard;
  if (!guard.held()) return nullptr;
  std::unique_ptr<NamedMutex> mutex(new NamedMutex);
  std::optional<detail::NamedObjectPresence> presence =
      detail::NamedObjectPresence::Join(guard, kKind, *clean, mutex->existed_);
  if (!presence) return nullptr;
  mutex->lock_fd_ = open((guard.folder() + "/mutex." + *clean + ".lock").c_str(),
                         O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (mutex->lock_fd_ < 0 || (!may_create && !mutex->existed_)) {
    presence->Leave();
    return nullptr;
  }
  mutex->presence_ = std::move(*presence);
  mutex->attached_ = true;  // from here on the destructor leaves (taking the guard)
  return mutex;
}

NamedMutex::~NamedMutex() {
  if (lock_fd_ >= 0) close(lock_fd_);  // also releases ownership
  if (!attached_) return;
  detail::NamedObjectGuard guard;
  presence_.Leave();
}

bool NamedMutex::Lock(std::optional<std::chrono::milliseconds> timeout) {
  // A zero timeout makes the deadline now, so TryLock makes one thread try and one non-blocking
  // flock attempt.
  auto deadline = std::chrono::steady_clock::now() + timeout.value_or(std::chrono::milliseconds(0));
  if (!timeout) {
    thread_lock_.lock();
  } else if (!thread_lock_.try_lock_until(deadline)) {
    return false;
  }
  // Deeper levels already hold the file lock through the outermost call.
  if (depth_++ > 0) return true;  // recursive lock by the owner
  for (;;) {
    if (flock(lock_fd_, timeout ? LOCK_EX | LOCK_NB : LOCK_EX) == 0) return true;
    int error = errno;
    if (error == EINTR) continue;
    // Any error other than EWOULDBLOCK ends the wait. A timed wait retries every kPollInterval
    // until the deadline, so a 10 ms timeout gives about five attempts.
    if (error != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline) break;
    std::this_thread::sleep_for(kPollInterval);
  }
  // On failure the depth and thread lock are undone, leaving the handle as it was before the call.
  --depth_;
  thread_lock_.unlock();
  return false;
}

void NamedMutex::Unlock() {
  // An Unlock with no lock held does nothing.
  if (depth_ == 0) return;
  if (--depth_ == 0) flock(lock_fd_, LOCK_UN);
  thread_lock_.unlock();
}

}  // namespace zv
