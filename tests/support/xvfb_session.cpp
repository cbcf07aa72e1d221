/*
 * Starts a private Xvfb server and an openbox window manager for one test, points DISPLAY at that
 * server, and opens the test's own connection to it. The constructor learns the display number
 * through a pipe passed to Xvfb as -displayfd. It then polls until the window manager has
 * announced itself on the root window. The destructor closes the connection, stops both children
 * in that order and restores DISPLAY.
 */
#include "tests/support/xvfb_session.h"

#include <X11/Xatom.h>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>

#include "tests/support/wait.h"

namespace zv::test {
namespace {

// Reads the display number Xvfb writes to -displayfd once it is ready.
std::string ReadDisplayNumber(int fd) {
  std::string number;
  // Reads one byte at a time until a newline, end of file, or 60 s without data; a partial or
  // empty result is left for the caller to reject.
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 60000) <= 0) break;
    char c;
    if (read(fd, &c, 1) != 1 || c == '\n') break;
    number += c;
  }
  return number;
}

bool WindowManagerRunning(Display* display) {
  Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  // A running window manager sets _NET_SUPPORTING_WM_CHECK on the root; count == 1 means one
  // window id is present.
  bool found = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                  XA_WINDOW, &type, &format, &count, &after, &data) == Success &&
               count == 1;
  if (data) XFree(data);
  return found;
}

// Windows of the programs under test come and go while a test walks the
// tree or reads their properties; a vanished window is no reason to abort.
int IgnoreVanishedWindows(Display*, XErrorEvent* error) {
  if (error->error_code == BadWindow || error->error_code == BadDrawable ||
      error->error_code == BadMatch)
    return 0;
  // Anything else is reported; the test's own checks decide whether it fails.
  char text[256];
  XGetErrorText(error->display, error->error_code, text, sizeof text);
  std::fprintf(stderr, "X error: %s (request %d)\n", text, error->request_code);
  return 0;
}

}  // namespace

XvfbSession::XvfbSession(int width, int height) {
  // The handler is process-wide and installed before any connection opens, so every Xlib
  // connection in the test uses it.
  XSetErrorHandler(IgnoreVanishedWindows);
  int fds[2];
  if (pipe2(fds, 0) != 0) throw std::runtime_error("pipe failed");
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  server_ = std::make_unique<ChildProcess>(std::vector<std::string>{
      "Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", screen, "-nolisten", "tcp",
      "-noreset"});
  // The parent closes its write end, so that if Xvfb dies the read sees end of file instead of
  // waiting for the poll timeout.
  close(fds[1]);
  const std::string number = ReadDisplayNumber(fds[0]);
  close(fds[0]);
  if (number.empty()) throw std::runtime_error("Xvfb did not start: " + server_->Output());
  display_name_ = ":" + number;

  if (const char* old = getenv("DISPLAY")) {
    had_display_ = true;
    saved_display_ = old;
  }
  // Set before openbox starts, so that child uses this display.
  setenv("DISPLAY", display_name_.c_str(), 1);
  display_ = XOpenDisplay(display_name_.c_str());
  if (!display_) throw std::runtime_error("cannot open " + display_name_);

  window_manager_ = std::make_unique<ChildProcess>(std::vector<std::string>{"openbox"});
  if (!WaitUntil([&] { return WindowManagerRunning(display_); }, std::chrono::seconds(60)))
    throw std::runtime_error("openbox did not start: " + window_manager_->Output());
}

XvfbSession::~XvfbSession() {
  if (display_) XCloseDisplay(display_);
  // The window manager is stopped before the server it runs on.
  window_manager_.reset();
  server_.reset();
  if (had_display_)
    setenv("DISPLAY", saved_display_.c_str(), 1);
  else
    unsetenv("DISPLAY");
}

}  // namespace zv::test
