#include "tests/support/isolated_home.h"

#include "tests/support/child_process.h"

#include <glib.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <stdexcept>
#include <thread>
#include <vector>

namespace zv::test {
namespace {
constexpr char kUnset[] = "\x01";

// This user's processes (other than this one) whose environment holds
// `entry` ("HOME=/tmp/zvhome-.../home").
std::vector<pid_t> ProcessesWithEnvironment(const std::string& entry) {
  std::vector<pid_t> found;
  std::error_code error;
  for (std::filesystem::directory_iterator it("/proc", error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    const pid_t pid = static_cast<pid_t>(std::stol(name));
    struct stat st;
    if (pid == getpid() || stat(it->path().c_str(), &st) != 0 || st.st_uid != getuid()) continue;
    const std::string environ = ProcessFile(pid, "environ");
    if (environ.compare(0, entry.size() + 1, entry + '\0') == 0 ||
        environ.find('\0' + entry + '\0') != std::string::npos)
      found.push_back(pid);
  }
  return found;
}

// Ends every process started under the home that is going away. A page
// host whose browser closed before it looked for its tab window turns into
// a browser of its own; left running, it would show up on the next test's
// X server, which often gets the same display number.
void EndProcessesOfHome(const std::filesystem::path& home) {
  const std::string entry = "HOME=" + home.string();
  for (int pass = 0; pass < 50; ++pass) {
    const std::vector<pid_t> left = ProcessesWithEnvironment(entry);
    if (left.empty()) return;
    for (pid_t pid : left) kill(pid, SIGKILL);
    // Killed processes stay as zombies without an environment; a process
    // forked meanwhile shows up in the next pass.
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

}  // namespace

IsolatedHome::IsolatedHome() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "zvhome-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  root_ = tmpl;
  for (const auto& dir : {home(), config_home(), data_home(), cache_home(), documents()})
    std::filesystem::create_directories(dir);
  std::filesystem::create_directories(runtime_dir());
  std::filesystem::permissions(runtime_dir(), std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::replace);
  std::ofstream(config_home() / "user-dirs.dirs")
      << "XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n"
      << "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n";

  vars_ = {
      {"HOME", home().string()},
      {"XDG_CONFIG_HOME", config_home().string()},
      {"XDG_DATA_HOME", data_home().string()},
      {"XDG_CACHE_HOME", cache_home().string()},
      {"XDG_RUNTIME_DIR", runtime_dir().string()},
      {"TMPDIR", (root_ / "tmp").string()},
  };
  std::filesystem::create_directories(root_ / "tmp");
  for (const auto& [name, value] : vars_) {
    const char* old = getenv(name.c_str());
    saved_[name] = old ? old : kUnset;
    setenv(name.c_str(), value.c_str(), 1);
  }
  // GLib caches the user folders on first use; make it read them anew.
  g_reload_user_special_dirs_cache();
}

IsolatedHome::~IsolatedHome() {
  EndProcessesOfHome(home());
  for (const auto& [name, value] : saved_) {
    if (value == kUnset)
      unsetenv(name.c_str());
    else
      setenv(name.c_str(), value.c_str(), 1);
  }
  std::error_code ignored;
  std::filesystem::remove_all(root_, ignored);
}

}  // namespace zv::test
