/*
 * The writer appends fixed-width integers least significant byte first, and strings as a 32-bit
 * length plus raw bytes; the reader mirrors it, with every integer getter going through Little,
 * whose bounds check sets the sticky failed_ flag.
 */
#include "core/webext/byte_codec.h"

namespace zv::webext {

void ByteWriter::U8(std::uint8_t value) { bytes_.push_back(value); }

void ByteWriter::U16(std::uint16_t value) {
  // Example: 0x1234 is written as 34 then 12.
  for (int i = 0; i < 2; ++i) bytes_.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void ByteWriter::U32(std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void ByteWriter::U64(std::uint64_t value) {
  for (int i = 0; i < 8; ++i) bytes_.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void ByteWriter::String(std::string_view text) {
  U32(static_cast<std::uint32_t>(text.size()));
  bytes_.insert(bytes_.end(), text.begin(), text.end());
}

std::optional<std::uint64_t> ByteReader::Little(std::size_t width) {
  // offset_ never exceeds the input size, so the subtraction cannot wrap; once failed_ is set
  // every later read fails without moving offset_.
  if (failed_ || input_.size() - offset_ < width) {
    failed_ = true;
    return std::nullopt;
  }
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < width; ++i) value |= std::uint64_t{input_[offset_ + i]} << (8 * i);
  offset_ += width;
  return value;
}

std::optional<std::uint8_t> ByteReader::U8() {
  auto value = Little(1);
  if (!value) return std::nullopt;
  return static_cast<std::uint8_t>(*value);
}

std::optional<std::uint16_t> ByteReader::U16() {
  auto value = Little(2);
  if (!value) return std::nullopt;
  return static_cast<std::uint16_t>(*value);
}

std::optional<std::uint32_t> ByteReader::U32() {
  auto value = Little(4);
  if (!value) return std::nullopt;
  return static_cast<std::uint32_t>(*value);
}

std::optional<std::uint64_t> ByteReader::U64() { return Little(8); }

std::optional<std::int64_t> ByteReader::I64() {
  auto value = Little(8);
  // Two's complement round trip: a written -1 reads as 0xFFFFFFFFFFFFFFFF and casts back to -1.
  if (!value) return std::nullopt;
  return static_cast<std::int64_t>(*value);
}

std::optional<std::string> ByteReader::String(std::size_t max_length) {
  auto length = U32();
  if (!length) return std::nullopt;
  // A length over max_length or over what is left of the input fails the reader, so every later
  // getter fails too; the bytes are copied and skipped only when they fit.
  if (*length > max_length || *length > input_.size() - offset_) {
    failed_ = true;
    return std::nullopt;
  }
  std::string text(reinterpret_cast<const char*>(input_.data() + offset_), *length);
  offset_ += *length;
  return text;
}

}  // namespace zv::webext
