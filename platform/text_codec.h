// Text conversions at the edges of the program. Inside, text is UTF-8
// std::string; the library files and the product's wire formats use CP936
// (GBK), tab messages and shared blocks use UTF-16LE, and buffers that the
// suite sizes "in characters" count UTF-16 code units.
//
// All functions are pure and thread-safe. Invalid input never fails a
// conversion: every character that cannot be read or written becomes "?".
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zv::text {

// CP936 bytes to UTF-8. Invalid or truncated byte sequences become "?".
std::string Cp936ToUtf8(std::string_view cp936);

// UTF-8 to CP936 bytes. Characters CP936 lacks (and invalid UTF-8) become "?".
std::string Utf8ToCp936(std::string_view utf8);

// UTF-16 (host order units) to UTF-8; an unpaired surrogate becomes "?".
std::string Utf16ToUtf8(std::u16string_view utf16);

// UTF-8 to UTF-16 units; invalid UTF-8 bytes become "?".
std::u16string Utf8ToUtf16(std::string_view utf8);

// UTF-16LE bytes to UTF-8. Reading stops at the first zero unit (the
// terminator of a text payload) or at the end; an odd last byte is ignored.
std::string Utf16LeBytesToUtf8(std::span<const uint8_t> bytes);

// UTF-8 to UTF-16LE bytes, with a zero unit appended when `terminate` is set
// (the form of a text payload: (length + 1) * 2 bytes).
std::vector<uint8_t> Utf8ToUtf16LeBytes(std::string_view utf8, bool terminate);

// Number of UTF-16 units the text takes (characters outside the basic plane
// count two). Invalid UTF-8 bytes count one unit each, as they convert to "?".
std::size_t Utf16Length(std::string_view utf8);

// The longest prefix of `utf8` that takes at most `max_units` UTF-16 units,
// never splitting a character (a surrogate pair is kept or dropped whole).
std::string CutToUtf16Units(std::string_view utf8, std::size_t max_units);

}  // namespace zv::text
