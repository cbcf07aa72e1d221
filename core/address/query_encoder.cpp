/*
 * Encodes search text for a URL query. EncodeQuery first converts the text to CP936 bytes when
 * that charset is asked for. It then walks the bytes one character at a time: CharacterLength
 * decides how many bytes form the character, and AppendEncodedByte writes each byte as itself, as
 * '+' or as %XX. Each character is appended whole, and the loop stops at the first one that would
 * pass either limit.
 */
#include "core/address/query_encoder.h"

#include <algorithm>

#include "platform/text_codec.h"

namespace zv::address {

namespace {

// Length of the character starting at `bytes[at]` in the given encoding,
// never past the end.
std::size_t CharacterLength(std::string_view bytes, std::size_t at, QueryCharset charset) {
  // In CP936 a lead byte from 0x81 to 0xFE starts a two-byte pair; otherwise the standard UTF-8
  // lead-byte ranges give 2, 3 or 4 bytes.
  const auto lead = static_cast<unsigned char>(bytes[at]);
  std::size_t length = 1;
  if (charset == QueryCharset::kCp936) {
    if (lead >= 0x81 && lead <= 0xFE) length = 2;
  } else if (lead >= 0xF0) {
    length = 4;
  } else if (lead >= 0xE0) {
    length = 3;
  } else if (lead >= 0xC0) {
    length = 2;
  }
  // A lead byte near the end that claims more bytes than remain is cut to what is left, e.g. 1
  // instead of 3, so callers never read past the end.
  return std::min(length, bytes.size() - at);
}

bool KeepsItself(unsigned char byte) {
  return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
         (byte >= '0' && byte <= '9') || byte == '*' || byte == '-' || byte == '.' ||
         byte == '@' || byte == '_';
}

void AppendEncodedByte(std::string& out, unsigned char byte) {
  // The high nibble picks the first digit and the low nibble the second: byte 0x2F becomes "%2F".
  static constexpr char kHex[] = "0123456789ABCDEF";
  if (KeepsItself(byte)) {
    out += static_cast<char>(byte);
  } else if (byte == ' ') {
    out += '+';
  } else {
    out += '%';
    out += kHex[byte >> 4];
    out += kHex[byte & 0x0F];
  }
}

}  // namespace

std::string EncodeQuery(std::string_view utf8_text, QueryCharset charset) {
  const std::string bytes =
      charset == QueryCharset::kCp936 ? text::Utf8ToCp936(utf8_text) : std::string(utf8_text);
  std::string encoded;
  std::string character;
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t length = CharacterLength(bytes, at, charset);
    // A two-byte character starting at offset 4094 would end at 4096, past 4095, so the query
    // stops at 4094 bytes.
    if (at + length > kMaxQueryBytes) break;
    character.clear();
    for (std::size_t i = 0; i < length; ++i) {
      AppendEncodedByte(character, static_cast<unsigned char>(bytes[at + i]));
    }
    // A three-byte UTF-8 character becomes nine encoded characters, so for such text this limit is
    // reached long before the byte limit.
    if (encoded.size() + character.size() > kMaxEncodedQuery) break;
    encoded += character;
    at += length;
  }
  return encoded;
}

}  // namespace zv::address
