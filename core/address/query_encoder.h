// URL query encoding of search text.
//
// The text is converted to the engine's byte encoding (CP936 or UTF-8), then
// every byte is written as itself (A-Z, a-z, 0-9 and "*-.@_"), as "+" (a
// blank) or as "%XX" (upper-case hex). Queries whose converted form would
// pass 4095 bytes, or whose encoded form would pass 4095 characters, are cut
// at the last whole character that fits. Pure functions.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zv::address {

enum class QueryCharset { kCp936, kUtf8 };

inline constexpr std::size_t kMaxQueryBytes = 4095;
inline constexpr std::size_t kMaxEncodedQuery = 4095;

// `utf8_text` encoded for a URL query in `charset`.
std::string EncodeQuery(std::string_view utf8_text, QueryCharset charset);

}  // namespace zv::address
