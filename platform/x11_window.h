// X11 look-ups the role decision needs without a toolkit.
//
// Thread-safety: Xlib error handlers are process-wide; call from one
// thread at a time (the interface thread), as Xlib itself wants.
#pragma once

#include <cstdint>

// Xlib's Display, declared here so that callers do not inherit Xlib's macros.
struct _XDisplay;

namespace zv {

// Whether `xid` names an existing window on `display`. A bad id is
// answered false; the X error it causes is caught, never fatal.
bool X11WindowExists(_XDisplay* display, uint64_t xid);

// The same on a connection of its own to $DISPLAY; false without a display.
bool X11WindowExists(uint64_t xid);

}  // namespace zv
