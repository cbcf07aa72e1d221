/*
 * Turns an X display name into a name fragment made only of letters, digits, '.', '_' and '-'. The
 * screen suffix is dropped and local spellings are merged, so one local server always yields one
 * fragment.
 */
#include "platform/display_scope.h"

#include <cstdlib>

namespace zv {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Each other byte, including every byte of a multibyte UTF-8 character, becomes '_'. For example
// "tcp/host" gives "tcp_host".
std::string NamePart(std::string_view text) {
  std::string part;
  for (char c : text) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || IsDigit(c) || c == '.' || c == '-';
    part.push_back(plain ? c : '_');
  }
  return part;
}

}  // namespace

std::string DisplayScopeOf(std::string_view display) {
  if (display.empty()) return "display-none";
  // "[protocol/][host]:number[.screen]"; the screen does not change the
  // server, so it does not change the scope.
  const std::size_t colon = display.rfind(':');
  // A name with no colon is kept whole after replacing bytes, so "foo" gives "display-foo".
  if (colon == std::string_view::npos) return "display-" + NamePart(display);
  std::string_view host = display.substr(0, colon);
  std::string_view number = display.substr(colon + 1);
  number = number.substr(0, number.find('.'));
  if (number.empty() || number.find_first_not_of("0123456789") != std::string_view::npos)
    return "display-" + NamePart(display);
  if (!host.empty() && host.back() == ':') host.remove_suffix(1);  // "host::n" (DECnet)
  // For example "unix:0.1" gives "display-0", and "tcp/host:12.3" gives "display-tcp_host_12".
  if (host.empty() || host == "unix") return "display-" + std::string(number);
  return "display-" + NamePart(host) + "_" + std::string(number);
}

std::string DisplayScope() {
  const char* display = std::getenv("DISPLAY");
  return DisplayScopeOf(display ? display : "");
}

}  // namespace zv
