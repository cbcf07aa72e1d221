// Small fixtures for the platform tests: a private folder that the user's
// config, runtime folder and machine hive point into, and starting the
// helper program as a second process.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace zv::test {

// Creates a fresh folder under /tmp, points XDG_CONFIG_HOME,
// XDG_RUNTIME_DIR and ZORVAGE_MACHINE_HIVE into it, and removes it (and
// restores the variables) on destruction.
class PlatformTestEnv {
 public:
  PlatformTestEnv();
  ~PlatformTestEnv();
  PlatformTestEnv(const PlatformTestEnv&) = delete;
  PlatformTestEnv& operator=(const PlatformTestEnv&) = delete;

  const std::string& folder() const { return folder_; }

 private:
  std::string folder_;
  std::vector<std::pair<std::string, std::string>> saved_;  // name, old value ("\x01" = unset)
};

// Starts platform_test_helper (beside the test program) with `args`;
// returns its pid, or -1.
pid_t StartHelper(const std::vector<std::string>& args);

// Waits for a helper to end; returns its exit status, or -1 when it was
// killed by a signal or could not be waited for.
int WaitHelper(pid_t pid);

}  // namespace zv::test
