// The page-host module's entries. WebKit, and every library it pulls in, is
// loaded with this module, so a process that only shows the browser frame
// does not pay for mapping and initialising it.
#include "core/tabs/page_host.h"
#include "core/tabs/page_host_module.h"

#include <type_traits>

extern "C" __attribute__((visibility("default"))) int zorvage_run_page_host(unsigned long tab_xid) {
  static_assert(std::is_same_v<decltype(&zorvage_run_page_host), zv::tabs::PageHostEntry>);
  return zv::tabs::RunPageHost(tab_xid);
}

extern "C" __attribute__((visibility("default"))) int zorvage_run_page_host_for_later_window(int window_fd) {
  static_assert(std::is_same_v<decltype(&zorvage_run_page_host_for_later_window), zv::tabs::LaterWindowEntry>);
  return zv::tabs::RunPageHostForLaterWindow(window_fd);
}
