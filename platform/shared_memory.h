// Named shared memory between the user's processes (POSIX shm, mode 0600).
//
// A block lives while some process holds a handle on it: the last handle to
// close removes the name. A process killed while holding a block leaves the
// segment behind only until the next Create or Open of that name, which
// finds no live holder and removes it first (see NamedObjectPresence).
// Names are the suite's names ("Zorvage_0040000a", "Zorvage.HotKey.File");
// the segment itself is "/zorvage-<uid>-<display scope>-<name>" (see
// display_scope.h): users never collide, and neither do two displays of
// one user, whose window ids (and so tab block names) repeat.
//
// A handle may be used from any thread; the bytes are not guarded.
#pragma once

#include "platform/detail/named_object_presence.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace zv {

class SharedMemory {
 public:
  // Creates the block with `size` zero bytes, or, when a live block of that
  // name exists, opens it with its own size (existed() is then true).
  static std::unique_ptr<SharedMemory> Create(std::string_view name, std::size_t size);
  // Opens a live block; nullptr when there is none.
  static std::unique_ptr<SharedMemory> Open(std::string_view name);
  ~SharedMemory();
  SharedMemory(const SharedMemory&) = delete;
  SharedMemory& operator=(const SharedMemory&) = delete;

  uint8_t* data() const { return data_; }
  std::size_t size() const { return size_; }
  bool existed() const { return existed_; }

 private:
  SharedMemory() = default;
  static std::unique_ptr<SharedMemory> Attach(std::string_view name, std::size_t create_size, bool may_create);

  std::string segment_;
  detail::NamedObjectPresence presence_;
  uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
  bool existed_ = false;
};

}  // namespace zv
