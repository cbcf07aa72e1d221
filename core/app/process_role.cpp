/*
 * Decides from the first command-line argument whether this process hosts a page for an existing X
 * window or is a browser with a start address. The digits test alone serves before the display is
 * open.
 */
#include "core/app/process_role.h"

#include <charconv>
#include <cstdint>
#include <string_view>

namespace zv::app {

namespace {

// The X id a decimal argument names; nothing unless the whole argument is
// digits that fit an X id.
std::optional<unsigned long> ParseWindowId(std::string_view argument) {
  if (argument.empty()) return std::nullopt;
  std::uint32_t value = 0;
  auto [end, error] = std::from_chars(argument.data(), argument.data() + argument.size(), value);
  // Rejects values past 32 bits, zero and trailing non-digits: "123abc" parses only up to "abc",
  // so end falls short and the argument becomes a start address.
  if (error != std::errc() || end != argument.data() + argument.size() || value == 0) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

bool MayNameTabWindow(std::span<const char* const> argv) {
  return argv.size() >= 2 && argv[1] != nullptr && ParseWindowId(argv[1]).has_value();
}

ProcessRole DecideProcessRole(std::span<const char* const> argv,
                              const std::function<bool(unsigned long)>& window_exists) {
  ProcessRole role;
  // With no argument, start_url stays unset, so the browser keeps its default start address.
  if (argv.size() < 2 || argv[1] == nullptr) return role;
  const std::string_view argument = argv[1];
  std::optional<unsigned long> window = ParseWindowId(argument);
  if (window && window_exists(*window)) {
    role.page_host = true;
    role.tab_window = *window;
  } else {
    role.start_url = std::string(argument);
  }
  return role;
}

}  // namespace zv::app
