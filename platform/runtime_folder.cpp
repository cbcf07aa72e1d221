/*
 * Finds or makes the user's private runtime folder and its per-display sub-folder, and accepts a
 * folder only after checking its type, owner and mode.
 */
#include "platform/runtime_folder.h"

#include "platform/display_scope.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace zv {
namespace {

bool UsablePrivateFolder(const std::string& path) {
  // An existing folder is fine. lstat is used so that a symlink fails the directory test. A folder
  // owned by another uid is refused. Group or other bits are removed with chmod.
  if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid()) return false;
  if ((st.st_mode & 077) != 0 && chmod(path.c_str(), 0700) != 0) return false;
  return true;
}

}  // namespace

std::string RuntimeFolder() {
  const char* runtime = getenv("XDG_RUNTIME_DIR");
  if (runtime && runtime[0] == '/') {
    std::string path = std::string(runtime) + "/zorvage";
    if (UsablePrivateFolder(path)) return path;
  }
  std::string fallback = "/tmp/zorvage-" + std::to_string(getuid());
  return UsablePrivateFolder(fallback) ? fallback : std::string();
}

std::string DisplayRuntimeFolder() {
  const std::string runtime = RuntimeFolder();
  if (runtime.empty()) return {};
  // The sub-folder is made and checked like its parent, so each display gets its own private
  // folder.
  std::string path = runtime + "/" + DisplayScope();
  return UsablePrivateFolder(path) ? path : std::string();
}

}  // namespace zv
