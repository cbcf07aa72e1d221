// SearchEngine: a named search URL template, and the building of a search
// address from it.
//
// A template holding "%s" takes the query encoded in CP936, one holding
// "%us" takes it encoded in UTF-8; a template with neither sends the query
// (CP936) to the fallback search address instead.
#pragma once

#include <string>
#include <string_view>

namespace zv::address {

struct SearchEngine {
  std::string name;          // display name
  std::string url_template;  // holds "%s" or "%us"

  bool operator==(const SearchEngine&) const = default;
};

// Used when the selected template has no place for the query.
inline constexpr std::string_view kFallbackSearchAddress = "http://www.baidu.com/s?wd=";

// The address that searches `text` (UTF-8) with `engine`.
std::string BuildSearchUrl(const SearchEngine& engine, std::string_view text);

}  // namespace zv::address
