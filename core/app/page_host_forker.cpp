#include "core/app/page_host_forker.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>

#include "core/app/page_host_module_loader.h"
#include "platform/launch.h"

namespace zv::app {
namespace {

// Tells WebKit's allocator to leave allocation to the C library (see
// Forker::Preload).
constexpr const char* kSystemMallocVariable = "Malloc";

void SetSignal(int signal_number, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = flags;
  sigemptyset(&action.sa_mask);
  sigaction(signal_number, &action, nullptr);
}

// fork() copies only the calling thread: a child of a process with more
// threads may find a lock held forever.
bool OneThread() {
  DIR* tasks = opendir("/proc/self/task");
  if (!tasks) return false;
  int count = 0;
  while (dirent* entry = readdir(tasks))
    if (entry->d_name[0] != '.') ++count;
  closedir(tasks);
  return count == 1;
}

class Forker {
public:
  explicit Forker(int requests) : requests_(requests) {}

  [[noreturn]] void Run(bool start_first_host) {
    prctl(PR_SET_NAME, kPageHostForkerName);
    // Page hosts keep only standard input, output and error of what the
    // browser was started with, as started programs do.
    close_range(3, requests_ - 1, 0);
    close_range(requests_ + 1, ~0U, 0);
    // Page hosts are reaped by the system; a first host that went away
    // must not end the forker when it is written to.
    SetSignal(SIGCHLD, SIG_IGN, SA_NOCLDWAIT);
    SetSignal(SIGPIPE, SIG_IGN, 0);
    if (start_first_host) StartFirstHost();
    for (;;) {
      std::uint64_t tab_window = 0;
      ssize_t got = recv(requests_, &tab_window, sizeof tab_window, 0);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;  // the browser is gone
      if (got == static_cast<ssize_t>(sizeof tab_window) && tab_window) StartHost(tab_window);
    }
    _exit(0);
  }

private:
  // Runs `host` in a forked child that ends with its status.
  template <typename Host>
  bool ForkHost(Host host) {
    pid_t child = fork();
    if (child != 0) return child > 0;
    close(requests_);
    if (first_host_window_ >= 0) close(first_host_window_);
    SetSignal(SIGCHLD, SIG_DFL, 0);
    SetSignal(SIGPIPE, SIG_DFL, 0);
    std::exit(host());
  }

  // The first host loads the module itself, beside the browser building its
  // frame: loading it here first would hold the page up.
  void StartFirstHost() {
    int window_pipe[2];
    if (pipe2(window_pipe, O_CLOEXEC) != 0) return;
    const bool started = ForkHost([&] {
      close(window_pipe[1]);
      std::optional<PageHostModule> module = LoadPageHostModule(false);
      return module ? module->run_for_later_window(window_pipe[0]) : 1;
    });
    close(window_pipe[0]);
    if (started) {
      first_host_window_ = window_pipe[1];
    } else {
      close(window_pipe[1]);
    }
  }

  void StartHost(std::uint64_t tab_window) {
    if (first_host_window_ >= 0) {
      const int pipe_end = first_host_window_;
      first_host_window_ = -1;
      const bool taken = write(pipe_end, &tab_window, sizeof tab_window) == sizeof tab_window;
      close(pipe_end);
      if (taken) return;  // otherwise the first host is gone: start another
    }
    Preload();
    if (!preloaded_ ||
        !ForkHost([&] { return preloaded_->run(static_cast<unsigned long>(tab_window)); }))
      LaunchProgram(std::nullopt, std::to_string(tab_window));
  }

  // Loads the page-host module here once, with every symbol bound, so that
  // the hosts forked afterwards start at once and share what the dynamic
  // linker wrote. WebKit's allocator would start a thread as the engine
  // loads, and a process with threads cannot be forked safely; so the engine
  // loaded here allocates through the C library. The variable is gone again
  // before any page host starts WebKit's web and network processes, which
  // keep their own allocator. Should a thread exist all the same, page hosts
  // start as programs.
  void Preload() {
    if (preload_tried_) return;
    preload_tried_ = true;
    const bool had_setting = getenv(kSystemMallocVariable) != nullptr;
    if (!had_setting) setenv(kSystemMallocVariable, "1", 1);
    preloaded_ = LoadPageHostModule(true);
    if (!had_setting) unsetenv(kSystemMallocVariable);
    if (!OneThread()) preloaded_.reset();
  }

  int requests_;
  int first_host_window_ = -1;
  bool preload_tried_ = false;
  std::optional<PageHostModule> preloaded_;
};

}  // namespace

std::unique_ptr<PageHostForker> PageHostForker::Start(bool start_first_host) {
  int ends[2];
  if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0) return nullptr;
  pid_t middle = fork();
  if (middle < 0) {
    close(ends[0]);
    close(ends[1]);
    return nullptr;
  }
  if (middle == 0) {
    // A child that exits at once leaves the forker to init: the browser
    // never has to wait for it.
    close(ends[0]);
    if (fork() == 0) Forker(ends[1]).Run(start_first_host);
    _exit(0);
  }
  close(ends[1]);
  while (waitpid(middle, nullptr, 0) < 0 && errno == EINTR) {
  }
  return std::unique_ptr<PageHostForker>(new PageHostForker(ends[0]));
}

PageHostForker::~PageHostForker() { close(socket_); }

bool PageHostForker::Launch(std::uint64_t tab_window) {
  ssize_t sent;
  do sent = send(socket_, &tab_window, sizeof tab_window, MSG_NOSIGNAL | MSG_DONTWAIT);
  while (sent < 0 && errno == EINTR);
  return sent == static_cast<ssize_t>(sizeof tab_window);
}

}  // namespace zv::app
