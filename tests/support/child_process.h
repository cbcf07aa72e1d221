// A child process for multi-process tests: started with its own
// environment additions, output captured to a file, killed and reaped when
// the object goes away so a failing test leaves nothing running.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zv::test {

class ChildProcess {
 public:
  // Starts argv[0] (a path, or a name looked up in PATH) with argv.
  // `extra_env` is added to (and overrides) this process's environment.
  ChildProcess(std::vector<std::string> argv, std::map<std::string, std::string> extra_env = {});
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t pid() const { return pid_; }
  bool Running();
  // Waits for the exit; returns the exit status (128 + signal when killed),
  // or nothing when it is still running after `timeout`.
  std::optional<int> WaitExit(std::chrono::milliseconds timeout = std::chrono::seconds(20));
  void Signal(int signal);
  // Everything the child wrote to stdout and stderr so far.
  std::string Output() const;

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
  std::filesystem::path output_path_;
};

struct ProcessInfo {
  pid_t pid;
  std::vector<std::string> argv;
};

// The contents of /proc/<pid>/<name> ("cmdline", "environ"); empty when
// the process is gone, even if it goes while the file is read.
std::string ProcessFile(pid_t pid, const std::string& name);

// Processes of this user whose executable file name is `exe_name`.
std::vector<ProcessInfo> FindProcesses(const std::string& exe_name);

// Path of a program or library built by this project (the program folder).
std::filesystem::path BuiltFile(const std::string& name);

}  // namespace zv::test
