// Page hosts forked from a process that has WebKit loaded already.
//
// The browser starts the forker first thing, before it initialises GTK: a
// copy of the browser process as it is then (adopted by init), which forks
// a page host for every tab window the browser names. A forked page host
// skips starting a program and linking GTK and the libraries under it, and
// shares the memory the dynamic linker wrote for them with the browser and
// its sibling hosts; it loads the page-host module itself.
//
// Asked to, the forker also starts the first page host at once, before the
// browser has a window for it: that host readies its web context, cookies
// and web process while the browser builds its frame, and takes the first
// tab window the browser names.
//
// The forker ends when the browser closes its end of the socket, and a
// first page host still waiting for a window ends with it.
#pragma once

#include <cstdint>
#include <memory>

namespace zv::app {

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
