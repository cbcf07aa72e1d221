/*
 * Marks live windows of a class with files in the runtime folder, and lists them. Create makes an
 * exclusively flocked file that holds the window id. The marker keeps the descriptor open, and
 * with it the lock, until it is destroyed. WindowsOfClass tries a non-blocking shared lock on each
 * marker: success means no holder is left, so it deletes the file; failure means the marker is
 * live, so it reads the id.
 */
#include "platform/window_class_marker.h"

#include "platform/detail/named_object_presence.h"
#include "platform/runtime_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>

namespace zv {
namespace {

// Combined with the pid, the serial keeps each marker file name distinct within one process, for
// example "class.Main.42-3".
std::atomic<unsigned> g_serial{0};

std::string Prefix(const std::string& class_name) { return "class." + class_name + "."; }

}  // namespace

std::unique_ptr<WindowClassMarker> WindowClassMarker::Create(std::string_view class_name, uint64_t window_id) {
  std::optional<std::string> clean = detail::CleanObjectName(class_name);
  std::string folder = RuntimeFolder();
  if (!clean || folder.empty()) return nullptr;
  std::string stem = folder + "/" + Prefix(*clean) + std::to_string(getpid()) + "-" + std::to_string(++g_serial);
  std::string temp = stem + ".making";
  int fd = open(temp.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return nullptr;
  std::string id = std::to_string(window_id);
  // The lock is taken before the rename to ".mark", so a look-up never finds an unlocked marker
  // that is still being made.
  bool ok = flock(fd, LOCK_EX) == 0 && write(fd, id.data(), id.size()) == static_cast<ssize_t>(id.size()) &&
            rename(temp.c_str(), (stem + ".mark").c_str()) == 0;
  if (!ok) {
    unlink(temp.c_str());
    close(fd);
    return nullptr;
  }
  return std::unique_ptr<WindowClassMarker>(new WindowClassMarker(stem + ".mark", fd));
}

WindowClassMarker::~WindowClassMarker() {
  // The name is removed while the lock is still held, so no look-up can read the file as a live
  // marker after it is gone.
  unlink(path_.c_str());
  close(fd_);
}

std::vector<uint64_t> WindowsOfClass(std::string_view class_name) {
  std::vector<uint64_t> ids;
  std::optional<std::string> clean = detail::CleanObjectName(class_name);
  std::string folder = RuntimeFolder();
  if (!clean || folder.empty()) return ids;
  DIR* dir = opendir(folder.c_str());
  if (!dir) return ids;
  const std::string prefix = Prefix(*clean);
  while (dirent* entry = readdir(dir)) {
    std::string_view name = entry->d_name;
    if (!name.starts_with(prefix) || !name.ends_with(".mark")) continue;
    std::string path = folder + "/" + std::string(name);
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    // Each open makes its own open file description. The shared lock therefore fails against any
    // exclusive holder, including one in this process.
    if (flock(fd, LOCK_SH | LOCK_NB) == 0) {
      unlink(path.c_str());  // nobody holds it: its process has ended
    } else {
      char text[32] = {};
      // At most 31 bytes are read, so the zero-filled buffer stays terminated for strtoull.
      ssize_t n = pread(fd, text, sizeof text - 1, 0);
      if (n > 0) ids.push_back(strtoull(text, nullptr, 10));
    }
    close(fd);
  }
  closedir(dir);
  return ids;
}

bool WindowOfClassExists(std::string_view class_name) { return !WindowsOfClass(class_name).empty(); }

}  // namespace zv
