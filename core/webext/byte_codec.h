// Little-endian byte writer and bounds-checked reader for our own wire
// formats (the web extension socket, the cookie messages). A reader never
// reads past its input: every getter returns std::nullopt once the input is
// short, and stays failed from then on.
//
// Plain C++; an object is used by one thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zv::webext {

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

class ByteWriter {
 public:
  void U8(std::uint8_t value);
  void U16(std::uint16_t value);
  void U32(std::uint32_t value);
  void U64(std::uint64_t value);
  void I64(std::int64_t value) { U64(static_cast<std::uint64_t>(value)); }
  // 32-bit byte length, then the bytes.
  void String(std::string_view text);

  const Bytes& bytes() const { return bytes_; }
  Bytes Take() { return std::move(bytes_); }

 private:
  Bytes bytes_;
};

class ByteReader {
 public:
  explicit ByteReader(ByteView input) : input_(input) {}

  std::optional<std::uint8_t> U8();
  std::optional<std::uint16_t> U16();
  std::optional<std::uint32_t> U32();
  std::optional<std::uint64_t> U64();
  std::optional<std::int64_t> I64();
  // A string written by ByteWriter::String, refused when longer than
  // `max_length` or than what is left of the input.
  std::optional<std::string> String(std::size_t max_length);

  std::size_t remaining() const { return failed_ ? 0 : input_.size() - offset_; }
  // True when everything was read and nothing failed: decoders use it to
  // refuse trailing garbage.
  bool AtCleanEnd() const { return !failed_ && offset_ == input_.size(); }

 private:
  std::optional<std::uint64_t> Little(std::size_t width);

  ByteView input_;
  std::size_t offset_ = 0;
  bool failed_ = false;
};

}  // namespace zv::webext
