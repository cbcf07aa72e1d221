// How the zorvage program finds the page host: a module in the program
// folder with one C entry that runs a page host for a tab window and returns
// the process exit status.
#pragma once

namespace zv::tabs {

inline constexpr const char* kPageHostModuleFile = "libzorvage-pagehost.so";
inline constexpr const char* kPageHostEntryName = "zorvage_run_page_host";
using PageHostEntry = int (*)(unsigned long tab_xid);

}  // namespace zv::tabs
