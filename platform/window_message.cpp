/*
 * Encodes window messages as length-prefixed frames and splits a byte stream back into frames. The
 * frame starts with a 4-byte little-endian body length. The 32-byte header follows: a kind byte,
 * three zero bytes, message, wparam, lparam, copydata_code and payload size. The payload comes
 * last. FrameReader gathers bytes from Feed, and Next returns one complete frame at a time. After
 * the first malformed frame it stays broken and returns nothing.
 */
#include "platform/window_message.h"

namespace zv::msg {
namespace {

constexpr std::size_t kHeaderSize = 32;  // body bytes before the payload

void Put(std::vector<uint8_t>& out, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

uint64_t Get(const uint8_t* p, int bytes) {
  uint64_t value = 0;
  for (int i = 0; i < bytes; ++i) value |= uint64_t(p[i]) << (8 * i);
  return value;
}

}  // namespace

std::vector<uint8_t> EncodeFrame(FrameKind kind, const WindowMessage& m) {
  std::vector<uint8_t> out;
  out.reserve(4 + kHeaderSize + m.payload.size());
  // The body length counts the header and the payload. A 10-byte payload gives 42 here, and a
  // 46-byte frame in all.
  Put(out, kHeaderSize + m.payload.size(), 4);
  Put(out, static_cast<uint8_t>(kind), 1);
  Put(out, 0, 3);
  Put(out, m.message, 4);
  Put(out, m.wparam, 8);
  Put(out, static_cast<uint64_t>(m.lparam), 8);
  Put(out, m.copydata_code, 4);
  Put(out, m.payload.size(), 4);
  out.insert(out.end(), m.payload.begin(), m.payload.end());
  return out;
}

void FrameReader::Feed(std::span<const uint8_t> bytes) {
  if (broken_) return;
  // The buffer is reset only when every byte has been consumed, so a partial frame is never
  // dropped.
  if (consumed_ > 0 && consumed_ == buffer_.size()) {
    buffer_.clear();
    consumed_ = 0;
  }
  buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
}

std::optional<Frame> FrameReader::Next() {
  if (broken_) return std::nullopt;
  std::size_t available = buffer_.size() - consumed_;
  if (available < 4) return std::nullopt;
  const uint8_t* p = buffer_.data() + consumed_;
  uint64_t body = Get(p, 4);
  // The length is checked before waiting for the rest of the body, so a bogus length breaks the
  // stream at once instead of buffering without limit.
  if (body < kHeaderSize || body > kHeaderSize + kMaxPayloadSize) {
    broken_ = true;
    return std::nullopt;
  }
  if (available < 4 + body) return std::nullopt;
  const uint8_t* h = p + 4;
  uint8_t kind = h[0];
  uint64_t payload_size = Get(h + 28, 4);
  // The two size fields must agree, the kind must be 1 to 3, and the padding bytes must be zero.
  if (payload_size != body - kHeaderSize || kind < 1 || kind > 3 || h[1] || h[2] || h[3]) {
    broken_ = true;
    return std::nullopt;
  }
  Frame frame;
  frame.kind = static_cast<FrameKind>(kind);
  frame.message.message = static_cast<uint32_t>(Get(h + 4, 4));
  frame.message.wparam = Get(h + 8, 8);
  frame.message.lparam = static_cast<int64_t>(Get(h + 16, 8));
  frame.message.copydata_code = static_cast<uint32_t>(Get(h + 24, 4));
  frame.message.payload.assign(h + kHeaderSize, h + kHeaderSize + payload_size);
  consumed_ += 4 + body;
  if (consumed_ == buffer_.size()) {
    buffer_.clear();
    consumed_ = 0;
  }
  return frame;
}

}  // namespace zv::msg
