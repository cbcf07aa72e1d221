// zorvage-open-tab WINDOW... URL
// Asks a running browser to open URL in a new tab, with the same copy-data
// request (2031) that other windows of the suite send to a main frame.
// Tries each given window id (e.g. all that `xdotool search --class`
// found) until one of them is a frame that accepts it.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/tabstrip/suite_message.h"
#include "platform/window_messages.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s WINDOW... URL\n", argv[0]);
    return 2;
  }
  const std::string url = argv[argc - 1];
  for (int i = 1; i < argc - 1; ++i) {
    const uint64_t window = std::strtoull(argv[i], nullptr, 0);
    auto message = zv::msg::WindowMessage::CopyData(zv::kCdNewWindow, 0, zv::EncodeSuiteText(url));
    if (zv::msg::SendWindowMessage(window, message, std::chrono::seconds(5)).ok()) return 0;
  }
  std::fprintf(stderr, "no main frame accepted the request\n");
  return 1;
}
