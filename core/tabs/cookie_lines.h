// Parses the cookie lines a tab hands to its page (after the address in
// the start text, and in CD_SET_COOKIES): one cookie per line,
// "name=value; path=/; domain=.example.com;". Text from outside the page
// host, so every line is checked and anything odd is skipped.
//
// Plain C++; safe on any thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zv::tabs {

struct CookieLine {
  // "name=value", any "; path=..." parts and "; domain=<domain>", as a
  // Set-Cookie header value: a cookie for the whole domain.
  std::string cookie;
  // The domain without a leading dot.
  std::string domain;
  // "http://" + domain: where the cookie is set.
  std::string url;
  bool operator==(const CookieLine&) const = default;
};

// Lines are separated by line feeds; a last line without its line feed is
// ignored. Lines without both a cookie and a plain host-name domain are
// dropped.
std::vector<CookieLine> ParseCookieLines(std::string_view text);

}  // namespace zv::tabs
