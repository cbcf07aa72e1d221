// Starting the suite's programs, and loading its modules, from the folder
// of the running program.
// Thread-safe; never blocks on the started program.
#pragma once

#include <optional>
#include <string>

namespace zv {

// Folder of the running executable (from /proc/self/exe), without a
// trailing slash.
std::string ProgramFolder();

// Loads the module `file_name` from the program folder (dlopen, symbols
// kept local; `bind_now` binds them all at once rather than at first call).
// nullptr, after saying why on standard error, when it cannot be loaded.
void* LoadProgramModule(const std::string& file_name, bool bind_now);

// Starts the running program, or the program `file_name` in the same folder,
// with `argument` as its one argument when given. The argument is passed as a
// single argv entry: no shell, no splitting at blanks. The child inherits no
// file descriptors beyond standard input, output and error, the caller does
// not wait for it, and it is reaped by the system (no zombie remains).
// Returns true when the program was started.
bool LaunchProgram(const std::optional<std::string>& file_name,
                   const std::optional<std::string>& argument);

}  // namespace zv
