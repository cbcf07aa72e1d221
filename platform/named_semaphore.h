// A counting semaphore shared by name, owned by the process that created it.
//
// The owner keeps a FIFO "<runtime>/semaphore.<name>.fifo" open for reading;
// a release from any process writes one byte into it, and the owner counts
// the bytes (never beyond the maximum) and takes them in Wait or in a main
// loop watch. The name exists exactly while its owner lives: when the owner
// ends, even by kill -9, opening the FIFO for writing fails and Open returns
// nothing. Only the owner waits; other handles release.
//
// Thread-safe.
#pragma once

#include <glib.h>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace zv {

class NamedSemaphore {
 public:
  // Creates and owns the semaphore. When a live owner of that name exists,
  // returns a handle on it instead with existed() true (it can only
  // release). nullptr when neither works.
  static std::unique_ptr<NamedSemaphore> Create(std::string_view name, unsigned initial_count,
                                                unsigned maximum_count);
  // A release-only handle on a live semaphore; nullptr when there is none.
  static std::unique_ptr<NamedSemaphore> Open(std::string_view name);
  ~NamedSemaphore();
  NamedSemaphore(const NamedSemaphore&) = delete;
  NamedSemaphore& operator=(const NamedSemaphore&) = delete;

  bool existed() const { return !owner_; }
  bool owner() const { return owner_; }

  // Adds one to the count. False when the owner is gone. (A release beyond
  // the maximum is dropped by the owner.)
  bool Release();

  // Owner only: takes one from the count, waiting without limit or up to
  // `timeout`; false on time-out (or for a handle that is not the owner).
  bool Wait(std::optional<std::chrono::milliseconds> timeout = std::nullopt);

  // Owner only: calls `on_signal` on `context` (nullptr: the default
  // context) each time a count can be taken; it takes that count. Returning
  // false from `on_signal` ends the watch (it must not destroy the
  // semaphore itself). One watch at a time; it ends at the latest with the
  // semaphore.
  bool Watch(GMainContext* context, std::function<bool()> on_signal);

 private:
  NamedSemaphore() = default;
  // Reads the bytes waiting in the FIFO into the count.
  void Collect();
  bool TakeOne();
  static gboolean OnFifoReady(gint fd, GIOCondition, gpointer data);

  bool owner_ = false;
  std::string fifo_path_;
  ino_t fifo_inode_ = 0;
  int fd_ = -1;  // owner: read and write end; others: write end
  unsigned maximum_ = 1;
  std::mutex mutex_;
  unsigned count_ = 0;
  GSource* watch_ = nullptr;
  std::function<bool()> on_signal_;
};

}  // namespace zv
