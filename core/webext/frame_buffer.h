// Collects bytes read from a stream socket and cuts them into frames
// (u32 body length | u16 type | body). A header that announces a body
// larger than kMaxFrameBody puts the buffer in a failed state: the
// connection is then closed by its owner, since the stream cannot be
// resynchronised.
//
// Plain C++; used by one thread at a time.
#pragma once

#include <cstddef>
#include <optional>

#include "core/webext/extension_messages.h"

namespace zv::webext {

class FrameBuffer {
 public:
  void Append(const std::uint8_t* data, std::size_t size);
  // The next complete frame, or nothing when more bytes are needed or the
  // buffer failed.
  std::optional<Frame> Next();
  bool failed() const { return failed_; }

 private:
  Bytes pending_;
  std::size_t start_ = 0;  // bytes of pending_ already handed out
  bool failed_ = false;
};

}  // namespace zv::webext
