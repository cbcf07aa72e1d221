/*
 * Runs a program as a child process with posix_spawnp. The constructor merges this process's
 * environment with extra_env, points stdout and stderr at a new temporary file and stdin at
 * /dev/null. Running reaps the child without blocking and caches its decoded status in status_.
 * WaitExit polls Running, and both Signal and the destructor check status_ so they never signal a
 * pid already reaped. Free helpers read /proc to find processes of this user and their files.
 */
#include "tests/support/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

// POSIX requires this declaration to be written by the program.
extern char** environ;

namespace zv::test {
namespace {

// A normal exit gives its code and a signal gives 128 plus its number (SIGKILL 9 gives 137); any
// other status gives -1.
int DecodeStatus(int raw) {
  if (WIFEXITED(raw)) return WEXITSTATUS(raw);
  if (WIFSIGNALED(raw)) return 128 + WTERMSIG(raw);
  return -1;
}

}  // namespace

ChildProcess::ChildProcess(std::vector<std::string> argv,
                           std::map<std::string, std::string> extra_env) {
  // The map keeps one value per name, so extra_env entries applied afterwards override inherited
  // ones.
  std::map<std::string, std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string entry = *e;
    auto eq = entry.find('=');
    if (eq != std::string::npos) env[entry.substr(0, eq)] = entry.substr(eq + 1);
  }
  for (auto& [k, v] : extra_env) env[k] = v;
  std::vector<std::string> env_strings;
  for (auto& [k, v] : env) env_strings.push_back(k + "=" + v);
  // These hold pointers into env_strings and argv, so both vectors must stay unchanged until the
  // spawn returns.
  std::vector<char*> envp, args;
  for (auto& s : env_strings) envp.push_back(s.data());
  envp.push_back(nullptr);
  for (auto& s : argv) args.push_back(s.data());
  args.push_back(nullptr);

  std::string tmpl = (std::filesystem::temp_directory_path() / "zvchild-XXXXXX").string();
  // mkstemp fills in the XXXXXX and opens the file. The child gets the descriptor on both stdout
  // and stderr, sharing one offset, so the two streams interleave in write order.
  int fd = mkstemp(tmpl.data());
  if (fd < 0) throw std::runtime_error("mkstemp failed");
  output_path_ = tmpl;

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fd, STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, fd, STDERR_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  // posix_spawnp searches PATH when argv[0] has no slash, and returns an error number instead of
  // setting errno.
  int rc = posix_spawnp(&pid_, args[0], &actions, nullptr, args.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // The parent's copy is closed once the child holds its own duplicates; Output reopens the file
  // by path.
  close(fd);
  if (rc != 0) throw std::runtime_error("cannot start " + argv[0]);
}

ChildProcess::~ChildProcess() {
  // Only a child not yet reaped is killed; the blocking waitpid then reaps it, so no zombie
  // remains.
  if (pid_ > 0 && !status_) {
    kill(pid_, SIGKILL);
    int raw = 0;
    waitpid(pid_, &raw, 0);
  }
  std::error_code ignored;
  std::filesystem::remove(output_path_, ignored);
}

bool ChildProcess::Running() {
  if (status_) return false;
  int raw = 0;
  // WNOHANG returns the pid once the child has exited, 0 while it runs, and -1 on error, which
  // this reports as not running without a status.
  pid_t r = waitpid(pid_, &raw, WNOHANG);
  if (r == pid_) {
    status_ = DecodeStatus(raw);
    return false;
  }
  return r == 0;
}

std::optional<int> ChildProcess::WaitExit(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  // Polls every 20 ms; the result can be nullopt when Running stopped because of a waitpid error
  // rather than an exit.
  while (Running()) {
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return status_;
}

void ChildProcess::Signal(int signal) {
  if (!status_) kill(pid_, signal);
}

// Reads whatever the file holds at the moment of the call; the child may still be appending.
std::string ChildProcess::Output() const {
  std::ifstream in(output_path_);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string ProcessFile(pid_t pid, const std::string& name) {
  // Binary mode keeps the NUL separators of cmdline and environ intact.
  std::ifstream in("/proc/" + std::to_string(pid) + "/" + name, std::ios::binary);
  std::ostringstream text;
  try {
    text << in.rdbuf();  // a process that ends meanwhile fails the read
  } catch (const std::exception&) {
    return {};
  }
  return text.str();
}

std::vector<ProcessInfo> FindProcesses(const std::string& exe_name) {
  std::vector<ProcessInfo> found;
  const uid_t me = getuid();
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename();
    // Only all-digit names under /proc are processes; stat on that folder gives the owner's uid.
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    struct stat st;
    if (stat(entry.path().c_str(), &st) != 0 || st.st_uid != me) continue;
    const std::string raw = ProcessFile(static_cast<pid_t>(std::stol(name)), "cmdline");
    std::vector<std::string> argv;
    for (size_t start = 0; start < raw.size();) {
      size_t end = raw.find('\0', start);
      if (end == std::string::npos) end = raw.size();
      argv.push_back(raw.substr(start, end - start));
      start = end + 1;
    }
    // An empty cmdline, as kernel threads and zombies have, is skipped.
    if (argv.empty()) continue;
    // Only the file name is compared, so "/opt/bin/zorvage" matches "zorvage".
    if (std::filesystem::path(argv[0]).filename() == exe_name)
      found.push_back({static_cast<pid_t>(std::stol(name)), argv});
  }
  return found;
}

std::filesystem::path BuiltFile(const std::string& name) {
  // ZV_TEST_BIN_DIR is a macro supplied by the build.
  return std::filesystem::path(ZV_TEST_BIN_DIR) / name;
}

}  // namespace zv::test
