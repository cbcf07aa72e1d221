/*
 * Builds the sandbox that the platform tests run in. The constructor makes a temporary folder and
 * points the config, runtime and machine-hive variables into it, saving their old values. The
 * destructor puts those values back and deletes the folder. StartHelper spawns the helper program
 * without reaping it, and WaitHelper is the call that collects its exit status.
 */
#include "tests/platform/platform_test_env.h"

#include "platform/launch.h"

#include <glib.h>
#include <glib/gstdio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

namespace zv::test {
namespace {
// Compared by content in the destructor, so a variable that was set to exactly this value would be
// unset there.
constexpr const char* kUnset = "\x01";
}

PlatformTestEnv::PlatformTestEnv() {
  gchar* dir = g_dir_make_tmp("zv-platform-XXXXXX", nullptr);
  // If the folder cannot be made, folder_ stays empty and the destructor deletes nothing.
  folder_ = dir ? dir : "";
  g_free(dir);
  const std::pair<const char*, std::string> vars[] = {
      {"XDG_CONFIG_HOME", folder_ + "/config"},
      {"XDG_RUNTIME_DIR", folder_ + "/run"},
      {"ZORVAGE_MACHINE_HIVE", folder_ + "/machine/machine.hive"},
  };
  // Old values are saved before overwriting so that the destructor can restore them in its loop.
  for (const auto& [name, value] : vars) {
    const char* old = getenv(name);
    saved_.emplace_back(name, old ? old : kUnset);
    setenv(name, value.c_str(), 1);
  }
  // Only the runtime folder is created here, private to the user. The config and machine paths are
  // left for the code under test to create.
  g_mkdir_with_parents((folder_ + "/run").c_str(), 0700);
}

PlatformTestEnv::~PlatformTestEnv() {
  for (const auto& [name, value] : saved_) {
    if (value == kUnset) unsetenv(name.c_str());
    else setenv(name.c_str(), value.c_str(), 1);
  }
  // The error_code overload keeps a failed removal from throwing out of a destructor.
  std::error_code ignored;
  if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
}

pid_t StartHelper(const std::vector<std::string>& args) {
  std::string program = ProgramFolder() + "/platform_test_helper";
  std::vector<char*> argv{program.data()};
  // argv needs mutable char pointers, so the arguments are copied. The copies must outlive the
  // spawn call.
  std::vector<std::string> copies = args;
  for (std::string& arg : copies) argv.push_back(arg.data());
  argv.push_back(nullptr);
  GPid pid = -1;
  GError* error = nullptr;
  // G_SPAWN_DO_NOT_REAP_CHILD leaves the child for WaitHelper's waitpid to collect.
  if (!g_spawn_async(nullptr, argv.data(), nullptr, G_SPAWN_DO_NOT_REAP_CHILD, nullptr, nullptr,
                     &pid, &error)) {
    g_error_free(error);
    return -1;
  }
  return pid;
}

int WaitHelper(pid_t pid) {
  int status = 0;
  // Retries when a signal interrupts the wait. Any other error returns -1.
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace zv::test
