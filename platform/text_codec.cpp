#include "platform/text_codec.h"

#include <glib.h>
#include <iconv.h>

#include <cerrno>

namespace zv::text {
namespace {

// Length of the UTF-8 character at the start of `text`, or 0 when the bytes
// there are not a valid character.
std::size_t Utf8CharLength(std::string_view text) {
  gunichar c = g_utf8_get_char_validated(text.data(), static_cast<gssize>(text.size()));
  if (c == static_cast<gunichar>(-1) || c == static_cast<gunichar>(-2)) return 0;
  return static_cast<std::size_t>(g_utf8_next_char(text.data()) - text.data());
}

// Runs iconv over the whole input. When a sequence cannot be read or written,
// emits "?" (in the target encoding, which is ASCII-compatible or UTF-16LE)
// and skips `skip(input_rest)` bytes of input.
template <typename SkipFn>
std::string Convert(const char* to, const char* from, std::string_view input,
                    std::string_view question_mark, SkipFn skip) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return {};
  std::string out;
  out.reserve(input.size() * 2 + 8);
  char buffer[4096];
  char* in = const_cast<char*>(input.data());
  std::size_t in_left = input.size();
  while (in_left > 0) {
    char* out_ptr = buffer;
    std::size_t out_left = sizeof buffer;
    std::size_t rc = iconv(cd, &in, &in_left, &out_ptr, &out_left);
    out.append(buffer, static_cast<std::size_t>(out_ptr - buffer));
    if (rc != static_cast<std::size_t>(-1)) continue;
    if (errno == E2BIG) continue;
    // EILSEQ or EINVAL (truncated sequence at the end): replace and move on.
    out.append(question_mark);
    std::size_t n = skip(std::string_view(in, in_left));
    if (n == 0 || n > in_left) n = 1;
    in += n;
    in_left -= n;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);  // reset shift state
  }
  char* out_ptr = buffer;
  std::size_t out_left = sizeof buffer;
  iconv(cd, nullptr, nullptr, &out_ptr, &out_left);
  out.append(buffer, static_cast<std::size_t>(out_ptr - buffer));
  iconv_close(cd);
  return out;
}

const char* Cp936Name() {
  // glibc knows "CP936"; fall back to plain GBK on a C library that does not.
  static const char* name = [] {
    iconv_t cd = iconv_open("UTF-8", "CP936");
    if (cd == reinterpret_cast<iconv_t>(-1)) return "GBK";
    iconv_close(cd);
    return "CP936";
  }();
  return name;
}

std::size_t SkipOneByte(std::string_view) { return 1; }

std::size_t SkipUtf8Char(std::string_view rest) {
  std::size_t n = Utf8CharLength(rest);
  return n == 0 ? 1 : n;
}

std::size_t SkipUtf16Unit(std::string_view) { return 2; }

}  // namespace

std::string Cp936ToUtf8(std::string_view cp936) {
  return Convert("UTF-8", Cp936Name(), cp936, "?", SkipOneByte);
}

std::string Utf8ToCp936(std::string_view utf8) {
  return Convert(Cp936Name(), "UTF-8", utf8, "?", SkipUtf8Char);
}

std::string Utf16LeBytesToUtf8(std::span<const uint8_t> bytes) {
  std::size_t units = bytes.size() / 2;
  std::size_t end = 0;
  while (end < units && (bytes[2 * end] | bytes[2 * end + 1]) != 0) ++end;
  std::string_view input(reinterpret_cast<const char*>(bytes.data()), end * 2);
  return Convert("UTF-8", "UTF-16LE", input, "?", SkipUtf16Unit);
}

std::vector<uint8_t> Utf8ToUtf16LeBytes(std::string_view utf8, bool terminate) {
  std::string le = Convert("UTF-16LE", "UTF-8", utf8, std::string_view("?\0", 2), SkipUtf8Char);
  std::vector<uint8_t> out(le.begin(), le.end());
  if (terminate) out.insert(out.end(), {0, 0});
  return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
  std::string bytes;
  bytes.reserve(utf16.size() * 2);
  for (char16_t unit : utf16) {
    bytes.push_back(static_cast<char>(unit & 0xFF));
    bytes.push_back(static_cast<char>(unit >> 8));
  }
  return Convert("UTF-8", "UTF-16LE", bytes, "?", SkipUtf16Unit);
}

std::u16string Utf8ToUtf16(std::string_view utf8) {
  std::vector<uint8_t> bytes = Utf8ToUtf16LeBytes(utf8, false);
  std::u16string out(bytes.size() / 2, u'\0');
  for (std::size_t i = 0; i < out.size(); ++i)
    out[i] = static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
  return out;
}

std::size_t Utf16Length(std::string_view utf8) {
  std::size_t units = 0;
  while (!utf8.empty()) {
    std::size_t n = Utf8CharLength(utf8);
    if (n == 0) {
      n = 1;
      units += 1;
    } else {
      units += n == 4 ? 2 : 1;  // four-byte UTF-8 is exactly the supplementary planes
    }
    utf8.remove_prefix(n);
  }
  return units;
}

std::string CutToUtf16Units(std::string_view utf8, std::size_t max_units) {
  std::size_t units = 0;
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    std::size_t n = Utf8CharLength(utf8.substr(pos));
    std::size_t need = n == 4 ? 2 : 1;
    if (n == 0) n = 1;
    if (units + need > max_units) break;
    units += need;
    pos += n;
  }
  return std::string(utf8.substr(0, pos));
}

}  // namespace zv::text
