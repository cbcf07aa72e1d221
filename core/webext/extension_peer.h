// One web process's connection to the page host (see ExtensionHost): reads
// its frames on the page host's main loop, answers its calls through the
// host's callbacks, and carries the pings to it.
//
// Owned by ExtensionHost; interface thread only.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>

#include "core/webext/extension_host.h"
#include "core/webext/frame_buffer.h"

namespace zv::webext {

class ExtensionPeer {
 public:
  // Takes ownership of the connected, non-blocking socket `fd`.
  ExtensionPeer(ExtensionHost* host, int fd, pid_t pid);
  ~ExtensionPeer();
  ExtensionPeer(const ExtensionPeer&) = delete;
  ExtensionPeer& operator=(const ExtensionPeer&) = delete;

  void Ping(std::chrono::milliseconds deadline, std::function<void(PingResult)> done);
  pid_t pid() const { return pid_; }

 private:
  struct PendingPing {
    std::function<void(PingResult)> done;
    unsigned timeout_source = 0;
  };

  static int OnReadable(int fd, unsigned condition, void* self);
  // False when the connection has to be closed.
  bool ReadAvailable();
  bool Handle(const Frame& frame);
  bool Send(const Bytes& frame);
  void ResolvePing(std::uint32_t sequence, PingResult result);
  // Unhooks the socket and tells the host, which destroys this object.
  void Close();

  ExtensionHost* host_;
  int fd_;
  pid_t pid_;
  unsigned read_source_ = 0;
  bool greeted_ = false;
  FrameBuffer buffer_;
  std::uint32_t next_ping_ = 1;
  std::map<std::uint32_t, PendingPing> pings_;
};

}  // namespace zv::webext
