// The user's private folder for sockets, FIFOs and lock files of the suite:
// $XDG_RUNTIME_DIR/zorvage, or /tmp/zorvage-<uid> when XDG_RUNTIME_DIR is
// unset or unusable. Created with mode 0700; an existing folder is only used
// when it is a real directory owned by this user and closed to others.
// One folder per user, whatever display a process runs on.
#pragma once

#include <string>

namespace zv {

// Path of the folder (created when missing), or "" when no safe folder can
// be had. Thread-safe; looks at the environment on every call.
std::string RuntimeFolder();

// The sub-folder of RuntimeFolder() for names that are only unique on one
// X display (window-message sockets): "<runtime>/<DisplayScope()>", made
// and checked like its parent; "" when none can be had.
std::string DisplayRuntimeFolder();

}  // namespace zv
