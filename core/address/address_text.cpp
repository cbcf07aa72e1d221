/*
 * Case-insensitive comparison, prefix stripping, trimming and a rough address test for address-bar
 * text. Case folding touches ASCII A to Z only, so every other byte, UTF-8 included, must match
 * exactly.
 */
#include "core/address/address_text.h"

#include <algorithm>

namespace zv::address {

namespace {
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
}  // namespace

char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(),
                    [](char x, char y) { return FoldAscii(x) == FoldAscii(y); });
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

std::string_view StripPrefixNoCase(std::string_view text, std::string_view prefix) {
  return StartsWithNoCase(text, prefix) ? text.substr(prefix.size()) : text;
}

// Blanks are space, tab, CR and LF only; the result views the same buffer as the input.
std::string_view TrimLeft(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  return text;
}

std::string_view Trim(std::string_view text) {
  text = TrimLeft(text);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool IsAboutBlank(std::string_view address) { return EqualsNoCase(address, "about:blank"); }

// Example: "qq.com" is true, "a.b c" is false because of the space, and "hello" is false because
// it has none of . / : \.
bool LooksLikeAddress(std::string_view text) {
  return text.find_first_of("./:\\") != std::string_view::npos &&
         text.find(' ') == std::string_view::npos;
}

}  // namespace zv::address
