// The user's private folder for sockets, FIFOs and lock files of the suite:
// $XDG_RUNTIME_DIR/zorvage, or /tmp/zorvage-<uid> when XDG_RUNTIME_DIR is
// unset or unusable. Created with mode 0700; an existing folder is only used
// when it is a real directory owned by this user and closed to others.
#pragma once

#include <string>

namespace zv {

// Path of the folder (created when missing), or "" when no safe folder can
// be had. Thread-safe; looks at the environment on every call.
std::string RuntimeFolder();

}  // namespace zv
