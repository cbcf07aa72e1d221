/*
 * Creates or opens a named POSIX shared memory segment and maps it read-write. Each handle
 * registers through NamedObjectPresence, under a NamedObjectGuard, so the handle that leaves last
 * unlinks the segment name. Create and Open share Attach, and differ only in whether a new segment
 * may be made. The destructor unmaps the block and leaves the presence, again under the guard.
 */
#include "platform/shared_memory.h"

#include "platform/display_scope.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zv {
namespace {
constexpr std::string_view kKind = "shm";
}

std::unique_ptr<SharedMemory> SharedMemory::Create(std::string_view name, std::size_t size) {
  // A size of zero is refused here because Attach takes create_size 0 to mean no creation.
  if (size == 0) return nullptr;
  return Attach(name, size, true);
}

std::unique_ptr<SharedMemory> SharedMemory::Open(std::string_view name) { return Attach(name, 0, false); }

std::unique_ptr<SharedMemory> SharedMemory::Attach(std::string_view name, std::size_t create_size,
                                                   bool may_create) {
  std::optional<std::string> suite_name = detail::CleanObjectName(name);
  if (!suite_name) return nullptr;
  const std::string scoped = DisplayScope() + "-" + *suite_name;
  detail::NamedObjectGuard guard;
  if (!guard.held()) return nullptr;
  // The block's destructor takes the guard itself, so it must not run
  // while this function holds it: segment_ is only set on success.
  std::unique_ptr<SharedMemory> block(new SharedMemory);
  const std::string segment = "/zorvage-" + std::to_string(getuid()) + "-" + scoped;
  // Join adds this handle to the holders of `scoped` and sets existed_ when another live holder is
  // already there.
  std::optional<detail::NamedObjectPresence> presence =
      detail::NamedObjectPresence::Join(guard, kKind, scoped, block->existed_);
  if (!presence) return nullptr;
  if (!may_create && !block->existed_) {
    // Nobody held it: whatever is left under that name is stale.
    presence->Leave();
    shm_unlink(segment.c_str());
    return nullptr;
  }
  block->presence_ = std::move(*presence);

  int fd = -1;
  if (block->existed_) {
    fd = shm_open(segment.c_str(), O_RDWR | O_CLOEXEC, 0);
  } else {
    // With no live holder, any segment left under the name is stale. It is removed before the
    // O_EXCL create, so the new block starts at `create_size` zero bytes.
    shm_unlink(segment.c_str());  // left by a holder that was killed
    fd = shm_open(segment.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0 && ftruncate(fd, static_cast<off_t>(create_size)) != 0) {
      close(fd);
      fd = -1;
    }
  }
  struct stat st {};
  // The size comes from fstat, so a block that was opened gets its creator's size. A segment owned
  // by another uid or with zero size is refused.
  bool ok = fd >= 0 && fstat(fd, &st) == 0 && st.st_uid == getuid() && st.st_size > 0;
  if (ok) {
    block->size_ = static_cast<std::size_t>(st.st_size);
    void* map = mmap(nullptr, block->size_, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    ok = map != MAP_FAILED;
    if (ok) block->data_ = static_cast<uint8_t*>(map);
  }
  if (fd >= 0) close(fd);
  if (!ok) {
    if (block->data_) munmap(block->data_, block->size_);
    // Leave returns true for the last holder, and only then is the name unlinked.
    if (block->presence_.Leave()) shm_unlink(segment.c_str());
    return nullptr;
  }
  // segment_ is set only here. A non-empty segment_ is what tells the destructor that it has a
  // mapping and a presence to release.
  block->segment_ = segment;
  return block;
}

SharedMemory::~SharedMemory() {
  if (segment_.empty()) return;
  munmap(data_, size_);
  detail::NamedObjectGuard guard;
  if (presence_.Leave()) shm_unlink(segment_.c_str());
}

}  // namespace zv
