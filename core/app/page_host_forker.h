// Page hosts forked rather than started as programs.
//
// The browser starts the forker first thing, before it initialises GTK: a
// copy of the browser process as it is then (orphaned at once, so the
// browser never waits for it; named "zorvage-forker"), which forks a page
// host for every tab window the browser names. The first host is forked at
// once, before the browser has a window for it: it loads the page-host
// module and readies its web context, cookies and web process while the
// browser builds its frame, and takes the first tab window the browser
// names. For the hosts after it the forker loads the module once itself;
// they then skip starting a program and loading WebKit, and share the
// memory the dynamic linker wrote for WebKit and the libraries under it
// instead of holding a copy each.
//
// The forker ends when the browser closes its end of the socket, and a
// first page host still waiting for a window ends with it. Page hosts end
// with their tab windows, as ever.
#pragma once

#include <cstdint>
#include <memory>

namespace zv::app {

inline constexpr const char* kPageHostForkerName = "zorvage-forker";

class PageHostForker {
public:
  // nullptr when the forker cannot be started. Call while the process has
  // one thread and no display connection.
  static std::unique_ptr<PageHostForker> Start(bool start_first_host);
  ~PageHostForker();
  PageHostForker(const PageHostForker&) = delete;
  PageHostForker& operator=(const PageHostForker&) = delete;

  // Asks for a page host for `tab_window`; never blocks. False when the
  // forker is gone (the caller then starts the page host itself).
  bool Launch(std::uint64_t tab_window);

private:
  explicit PageHostForker(int socket) : socket_(socket) {}
  int socket_;
};

}  // namespace zv::app
