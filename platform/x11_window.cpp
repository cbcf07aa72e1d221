#include "platform/x11_window.h"

#include <X11/Xlib.h>

namespace zv {
namespace {

// Set by the temporary error handler; read and reset under the one-thread rule.
bool g_x_error = false;

int RecordError(Display*, XErrorEvent*) {
  g_x_error = true;
  return 0;
}

}  // namespace

bool X11WindowExists(Display* display, uint64_t xid) {
  if (!display || xid == 0 || xid > 0xFFFFFFFFu) return false;
  // Earlier requests must not report their errors to our handler.
  XSync(display, False);
  g_x_error = false;
  XErrorHandler previous = XSetErrorHandler(RecordError);
  XWindowAttributes attributes;
  Status ok = XGetWindowAttributes(display, static_cast<Window>(xid), &attributes);
  XSync(display, False);
  XSetErrorHandler(previous);
  return ok != 0 && !g_x_error;
}

bool X11WindowExists(uint64_t xid) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return false;
  bool exists = X11WindowExists(display, xid);
  XCloseDisplay(display);
  return exists;
}

}  // namespace zv
