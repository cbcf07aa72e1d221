/*
 * Builds the named semaphore on a FIFO. The creator makes the FIFO, opens it for reading and
 * writing and becomes owner; any other handle opens only the write end, which fails once no reader
 * remains. Release writes one byte. Collect drains the waiting bytes into count_, capped at
 * maximum_, and TakeOne collects and then takes one under mutex_, so Wait and the main-loop watch
 * share one count. The owner records the FIFO's inode so its destructor removes only the file it
 * made.
 */
#include "platform/named_semaphore.h"

#include "platform/detail/named_object_presence.h"

#include <fcntl.h>
#include <glib-unix.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace zv {
namespace {

// Opens the write end of a live owner's FIFO, or -1.
int OpenWriteEnd(const std::string& path) {
  // O_NONBLOCK makes the open fail at once instead of blocking until a reader appears.
  int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;  // ENXIO: nobody reads, the owner is gone
  struct stat st {};
  // The descriptor is kept only when it refers to a FIFO owned by the calling user.
  if (fstat(fd, &st) != 0 || !S_ISFIFO(st.st_mode) || st.st_uid != getuid()) {
    close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

std::unique_ptr<NamedSemaphore> NamedSemaphore::Create(std::string_view name, unsigned initial_count,
                                                       unsigned maximum_count) {
  std::optional<std::string> clean = detail::CleanObjectName(name);
  // Rejects, for example, an initial count of 3 with a maximum of 2, and any maximum of 0.
  if (!clean || maximum_count == 0 || initial_count > maximum_count) return nullptr;
  detail::NamedObjectGuard guard;
  if (!guard.held()) return nullptr;
  std::unique_ptr<NamedSemaphore> semaphore(new NamedSemaphore);
  semaphore->fifo_path_ = guard.folder() + "/semaphore." + *clean + ".fifo";
  semaphore->fd_ = OpenWriteEnd(semaphore->fifo_path_);
  // This handle is not the owner, so existed() reports true and Wait and Watch refuse it.
  if (semaphore->fd_ >= 0) return semaphore;  // a live owner has it

  unlink(semaphore->fifo_path_.c_str());  // left by an owner that was killed
  if (mkfifo(semaphore->fifo_path_.c_str(), 0600) != 0) return nullptr;
  // Open for reading and writing: the owner never sees end-of-file.
  semaphore->fd_ = open(semaphore->fifo_path_.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  // The inode taken here is what the destructor compares before unlinking.
  struct stat st {};
  if (semaphore->fd_ < 0 || fstat(semaphore->fd_, &st) != 0) {
    unlink(semaphore->fifo_path_.c_str());
    return nullptr;
  }
  semaphore->owner_ = true;
  semaphore->fifo_inode_ = st.st_ino;
  semaphore->maximum_ = maximum_count;
  // The initial count waits in the FIFO like any release, so a watch sees it.
  for (unsigned i = 0; i < initial_count; ++i) semaphore->Release();
  return semaphore;
}

std::unique_ptr<NamedSemaphore> NamedSemaphore::Open(std::string_view name) {
  std::optional<std::string> clean = detail::CleanObjectName(name);
  if (!clean) return nullptr;
  detail::NamedObjectGuard guard;
  if (!guard.held()) return nullptr;
  std::unique_ptr<NamedSemaphore> semaphore(new NamedSemaphore);
  semaphore->fifo_path_ = guard.folder() + "/semaphore." + *clean + ".fifo";
  semaphore->fd_ = OpenWriteEnd(semaphore->fifo_path_);
  if (semaphore->fd_ < 0) return nullptr;
  return semaphore;
}

NamedSemaphore::~NamedSemaphore() {
  if (watch_) {
    g_source_destroy(watch_);
    g_source_unref(watch_);
  }
  if (owner_) {
    detail::NamedObjectGuard guard;
    struct stat st {};
    // Unlinks only while the path still names the FIFO this owner made, so a newer FIFO of the
    // same name is left in place.
    if (stat(fifo_path_.c_str(), &st) == 0 && st.st_ino == fifo_inode_) unlink(fifo_path_.c_str());
  }
  if (fd_ >= 0) close(fd_);
}

bool NamedSemaphore::Release() {
  // Writing to a FIFO whose owner died raises SIGPIPE: block it for this
  // thread and swallow the one the write leaves pending.
  sigset_t pipe_only, old_mask;
  sigemptyset(&pipe_only);
  sigaddset(&pipe_only, SIGPIPE);
  sigset_t pending;
  // A SIGPIPE that was already pending must stay pending, so only one raised by this write is
  // consumed below.
  sigpending(&pending);
  bool was_pending = sigismember(&pending, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe_only, &old_mask);
  const char one = 1;
  ssize_t n;
  do {
    n = write(fd_, &one, 1);
  } while (n < 0 && errno == EINTR);
  int error = errno;
  if (n < 0 && error == EPIPE && !was_pending) {
    timespec no_wait{0, 0};
    // With a zero timeout this takes the blocked SIGPIPE off the pending set without waiting.
    sigtimedwait(&pipe_only, nullptr, &no_wait);
  }
  pthread_sigmask(SIG_SETMASK, &old_mask, nullptr);
  // A full pipe holds far more releases than any maximum: the owner has its
  // count already.
  return n == 1 || (n < 0 && error == EAGAIN);
}

void NamedSemaphore::Collect() {
  char bytes[256];
  for (;;) {
    ssize_t n = read(fd_, bytes, sizeof bytes);
    if (n < 0 && errno == EINTR) continue;
    // Once the FIFO is empty, the non-blocking read fails with EAGAIN, which ends the drain.
    if (n <= 0) return;
    // With maximum 2 and count 1, reading 5 bytes leaves a count of 2; the other releases are
    // lost.
    count_ = static_cast<unsigned>(std::min<std::size_t>(maximum_, count_ + static_cast<std::size_t>(n)));
  }
}

bool NamedSemaphore::TakeOne() {
  std::lock_guard lock(mutex_);
  Collect();
  if (count_ == 0) return false;
  --count_;
  return true;
}

bool NamedSemaphore::Wait(std::optional<std::chrono::milliseconds> timeout) {
  // A non-owner holds only the write end, so it has nothing to wait on.
  if (!owner_) return false;
  auto deadline = std::chrono::steady_clock::now() + timeout.value_or(std::chrono::milliseconds(0));
  for (;;) {
    if (TakeOne()) return true;
    int wait_ms = -1;
    if (timeout) {
      // The remaining time is recomputed each round, so wake-ups without a count do not stretch
      // the total wait.
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return false;
      wait_ms = static_cast<int>(left.count());
    }
    pollfd p{fd_, POLLIN, 0};
    // The poll result is ignored: the loop retries TakeOne, and after a timed-out poll the
    // deadline check returns false.
    poll(&p, 1, wait_ms);
  }
}

gboolean NamedSemaphore::OnFifoReady(gint, GIOCondition, gpointer data) {
  auto* semaphore = static_cast<NamedSemaphore*>(data);
  // Every available count is taken now, with one on_signal call per count; later releases wake the
  // source again.
  while (semaphore->TakeOne()) {
    if (!semaphore->on_signal_()) {
      // Clearing watch_ after dropping the reference Watch kept stops the destructor from
      // destroying the source again and allows a new Watch.
      g_source_unref(semaphore->watch_);
      semaphore->watch_ = nullptr;
      return G_SOURCE_REMOVE;
    }
  }
  return G_SOURCE_CONTINUE;
}

bool NamedSemaphore::Watch(GMainContext* context, std::function<bool()> on_signal) {
  if (!owner_ || watch_) return false;
  on_signal_ = std::move(on_signal);
  // The callback holds this without a destroy notifier, so the destructor destroys the source
  // before the object goes.
  watch_ = g_unix_fd_source_new(fd_, G_IO_IN);
  g_source_set_callback(watch_, G_SOURCE_FUNC(OnFifoReady), this, nullptr);
  g_source_attach(watch_, context);
  return true;
}

}  // namespace zv
