/*
 * Reads the peer's credentials with SO_PEERCRED and keeps the pid only for a same-uid peer.
 */
#include "platform/socket_peer.h"

#include <sys/socket.h>
#include <unistd.h>

namespace zv {

std::optional<pid_t> SameUserPeer(int fd) {
  ucred cred{};
  socklen_t length = sizeof cred;
  if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &length) != 0 || cred.uid != getuid()) return std::nullopt;
  return cred.pid;
}

}  // namespace zv
