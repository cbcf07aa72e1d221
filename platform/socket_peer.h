// Who is at the other end of a connected Unix socket. Every socket of the
// suite (window messages, the web process extension) talks only to
// processes of the same user.
#pragma once

#include <sys/types.h>

#include <optional>

namespace zv {

// The peer's process id when it runs as this process's user (SO_PEERCRED);
// nothing for another user's process or when the kernel cannot tell.
std::optional<pid_t> SameUserPeer(int fd);

}  // namespace zv
