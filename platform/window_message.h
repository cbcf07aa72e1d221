// A window message as it travels between processes, and its wire frame.
//
// Frame (all integers little-endian, no padding):
//   u32 body length (bytes after this field) = 32 + payload length
//   u8  kind: 1 send (wants a reply), 2 post, 3 reply
//   u8[3] zero
//   u32 message number
//   u64 wParam
//   i64 lParam            (for a reply: the handler's result)
//   u32 copy-data code    (meaningful when message is kWmCopyData)
//   u32 payload length    (at most kMaxPayloadSize)
//   payload bytes
// A frame whose lengths disagree or exceed the limit ends the connection.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace zv::msg {

// Message number of a copy-data message (code and payload in the message).
constexpr uint32_t kWmCopyData = 0x004A;
constexpr uint32_t kMaxPayloadSize = 1024 * 1024;

struct WindowMessage {
  uint32_t message = 0;
  uint64_t wparam = 0;
  int64_t lparam = 0;
  uint32_t copydata_code = 0;
  std::vector<uint8_t> payload;
  // Filled in on receipt from the connection's credentials.
  pid_t sender_pid = 0;

  static WindowMessage CopyData(uint32_t code, uint64_t wparam, std::vector<uint8_t> payload) {
    return WindowMessage{kWmCopyData, wparam, 0, code, std::move(payload), 0};
  }
};

enum class FrameKind : uint8_t { Send = 1, Post = 2, Reply = 3 };

struct Frame {
  FrameKind kind = FrameKind::Post;
  WindowMessage message;
};

std::vector<uint8_t> EncodeFrame(FrameKind kind, const WindowMessage& message);

// Collects bytes from a stream and cuts them into frames.
class FrameReader {
 public:
  void Feed(std::span<const uint8_t> bytes);
  // The next whole frame, if one has arrived. Sets broken() (and returns
  // nothing from then on) when the stream holds an invalid frame.
  std::optional<Frame> Next();
  bool broken() const { return broken_; }
  // True when bytes of an unfinished frame are waiting.
  bool partial() const { return buffer_.size() > consumed_; }

 private:
  std::vector<uint8_t> buffer_;
  std::size_t consumed_ = 0;
  bool broken_ = false;
};

}  // namespace zv::msg
