// Small text helpers shared by the address bar's matching and row rules.
//
// Texts are UTF-8. "Without case" means ASCII letters fold; other bytes
// compare as they are, which leaves multi-byte characters intact.
#pragma once

#include <string_view>

namespace zv::address {

char FoldAscii(char c);
bool EqualsNoCase(std::string_view a, std::string_view b);
bool StartsWithNoCase(std::string_view text, std::string_view prefix);

// `text` without `prefix` when it starts with it (without case).
std::string_view StripPrefixNoCase(std::string_view text, std::string_view prefix);

// `text` without its leading blanks (spaces, tabs, line breaks).
std::string_view TrimLeft(std::string_view text);
// `text` without leading and trailing blanks.
std::string_view Trim(std::string_view text);

// True for "about:blank" in any letter case.
bool IsAboutBlank(std::string_view address);

// True when `text` holds one of ".", "/", ":" or "\" and no blank: the
// shape of an address rather than of a search phrase.
bool LooksLikeAddress(std::string_view text);

}  // namespace zv::address
