#include "core/tabs/cookie_lines.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace zv::tabs {
namespace {

std::string_view Trim(std::string_view text) {
  // Line feeds never reach here, but a trailing '\r' from CRLF text is removed with the spaces.
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!text.empty() && space(text.front())) text.remove_prefix(1);
  while (!text.empty() && space(text.back())) text.remove_suffix(1);
  return text;
}

// Only `text` is lowered, so `prefix` must be given in lower case; "Path=/" matches "path=".
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

bool IsPlainHostName(std::string_view host) {
  // 253 is the longest DNS name; anything beyond letters, digits, dots and hyphens, such as
  // "x.com:80" or "x.com/a", is refused.
  if (host.empty() || host.size() > 253) return false;
  return std::all_of(host.begin(), host.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-';
  });
}

// Control characters would let a line smuggle extra header fields.
bool HasControlCharacters(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

std::optional<CookieLine> ParseLine(std::string_view line) {
  std::string text(Trim(line));
  if (text.empty() || HasControlCharacters(text)) return std::nullopt;
  // The closing ';' makes every part end in one; on a last part without it, find would give npos,
  // npos + 1 wraps to 0, and `rest` would never shrink.
  if (text.back() != ';') text.push_back(';');

  std::string cookie;
  std::string domain;
  std::string_view rest(text);
  while (!rest.empty()) {
    std::size_t end = rest.find(';');
    std::string_view part = Trim(rest.substr(0, end));
    rest.remove_prefix(end + 1);
    // Parts before the first one holding '=' are skipped, so "secure; a=b" keeps "a=b" as the
    // cookie.
    if (cookie.empty()) {
      if (part.find('=') != std::string_view::npos) cookie = std::string(part);
    } else if (StartsWithNoCase(part, "path=")) {
      cookie.append("; ").append(part);
    } else if (StartsWithNoCase(part, "domain=")) {
      // substr(7) drops "domain="; when several domain parts appear, the last one wins.
      domain = std::string(Trim(part.substr(7)));
    }
  }
  // Only one leading dot goes; an empty or missing domain then fails IsPlainHostName and the line
  // is dropped.
  if (!domain.empty() && domain.front() == '.') domain.erase(0, 1);
  if (cookie.empty() || !IsPlainHostName(domain)) return std::nullopt;
  // A domain cookie, like those the site sets for itself: it reaches every
  // host of the domain and replaces the site's cookie of the same name.
  cookie.append("; domain=").append(domain);
  return CookieLine{cookie, domain, "http://" + domain};
}

}  // namespace

std::vector<CookieLine> ParseCookieLines(std::string_view text) {
  std::vector<CookieLine> lines;
  std::size_t start = 0;
  // Text after the last line feed is never parsed, so "a=b; domain=x.com" without a line feed
  // yields no lines.
  for (std::size_t end = text.find('\n'); end != std::string_view::npos; end = text.find('\n', start)) {
    if (auto parsed = ParseLine(text.substr(start, end - start))) lines.push_back(std::move(*parsed));
    start = end + 1;
  }
  return lines;
}

}  // namespace zv::tabs
