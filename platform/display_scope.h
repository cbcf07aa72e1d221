// Names scoped by X display. X window ids are handed out per X server, so
// the same id exists on every display: whatever the suite names after a
// window id (window-message sockets, tab blocks) carries the display too.
//
// The display is the one this process talks to, $DISPLAY, read on every
// call (a test may switch it). Plain functions, any thread.
#pragma once

#include <string>
#include <string_view>

namespace zv {

// The display name as a part of file and object names: "display-<n>" for
// a local display number n (":0", ":0.1" and "unix:0" are one server),
// "display-<host>_<n>" for a display reached through another host name,
// "display-none" without a display. Only letters, digits, '.', '_' and '-'.
std::string DisplayScopeOf(std::string_view display);

// DisplayScopeOf($DISPLAY).
std::string DisplayScope();

}  // namespace zv
