#include "core/app/page_host_forker.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>

#include "core/app/page_host_module_loader.h"

namespace zv::app {
namespace {

void SetSignal(int signal_number, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = flags;
  sigemptyset(&action.sa_mask);
  sigaction(signal_number, &action, nullptr);
}

class Forker {
public:
  explicit Forker(int requests) : requests_(requests) {}

  [[noreturn]] void Run(bool start_first_host) {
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
  // Runs `host` with the page-host module in a forked child that ends with
  // its status. The module is loaded after the fork: WebKit starts threads
  // as it loads, and a process with threads cannot be forked safely.
  template <typename Host>
  bool ForkHost(Host host) {
    pid_t child = fork();
    if (child != 0) return child > 0;
    close(requests_);
    if (first_host_window_ >= 0) close(first_host_window_);
    SetSignal(SIGCHLD, SIG_DFL, 0);
    SetSignal(SIGPIPE, SIG_DFL, 0);
    std::optional<PageHostModule> module = LoadPageHostModule();
    std::exit(module ? host(*module) : 1);
  }

  void StartFirstHost() {
    int window_pipe[2];
    if (pipe2(window_pipe, O_CLOEXEC) != 0) return;
    const bool started = ForkHost([&](const PageHostModule& module) {
      close(window_pipe[1]);
      return module.run_for_later_window(window_pipe[0]);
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
    ForkHost([&](const PageHostModule& module) { return module.run(static_cast<unsigned long>(tab_window)); });
  }

  int requests_;
  int first_host_window_ = -1;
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
