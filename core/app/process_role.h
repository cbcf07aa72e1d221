// The role of a zorvage process, decided from its command line: a page host
// for an existing tab window, or a browser with a start address.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>

namespace zv::app {

struct ProcessRole {
  bool page_host = false;
  unsigned long tab_window = 0;           // page host: the tab window's X id
  std::optional<std::string> start_url;   // browser: the address given, if any
};

// Only the first argument after the program name counts. It names a tab
// window when it is all decimal digits and `window_exists` says that X id is
// a live window; anything else (a number naming no window included) is the
// browser's start address, unchanged.
ProcessRole DecideProcessRole(std::span<const char* const> argv,
                              const std::function<bool(unsigned long)>& window_exists);

// Whether the first argument could name a tab window (the digits test of
// DecideProcessRole), for deciding before the display is open.
bool MayNameTabWindow(std::span<const char* const> argv);

}  // namespace zv::app
