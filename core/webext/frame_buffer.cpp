/*
 * Accumulates socket bytes in pending_ and hands out whole frames from offset start_. Consumed
 * bytes are compacted away on the next Append. Once failed, both methods do nothing.
 */
#include "core/webext/frame_buffer.h"

namespace zv::webext {

void FrameBuffer::Append(const std::uint8_t* data, std::size_t size) {
  if (failed_) return;
  // Drop what was handed out before growing, so the buffer stays small.
  if (start_ > 0) {
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(start_));
    start_ = 0;
  }
  pending_.insert(pending_.end(), data, data + size);
}

std::optional<Frame> FrameBuffer::Next() {
  if (failed_) return std::nullopt;
  ByteView rest(pending_.data() + start_, pending_.size() - start_);
  ByteReader header(rest);
  auto length = header.U32();
  auto type = header.U16();
  if (!length || !type) return std::nullopt;
  if (*length > kMaxFrameBody) {
    failed_ = true;
    return std::nullopt;
  }
  // The successful header read guarantees at least 6 bytes, so this cannot wrap. For example, 10
  // bytes announcing length 4 give one frame.
  if (rest.size() - kFrameHeaderBytes < *length) return std::nullopt;
  const std::uint8_t* body = rest.data() + kFrameHeaderBytes;
  Frame frame{static_cast<MessageType>(*type), Bytes(body, body + *length)};
  start_ += kFrameHeaderBytes + *length;
  return frame;
}

}  // namespace zv::webext
