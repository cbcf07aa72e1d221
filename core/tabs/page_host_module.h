// How the zorvage program finds the page host: a module in the program
// folder with C entries that run a page host and return the process exit
// status: one for a known tab window, one for a window named later through
// a descriptor.
#pragma once

namespace zv::tabs {

inline constexpr const char* kPageHostModuleFile = "libzorvage-pagehost.so";
// What a page host calls itself in process lists, however it was started.
inline constexpr const char* kPageHostProcessName = "zorvage-page";
inline constexpr const char* kPageHostEntryName = "zorvage_run_page_host";
using PageHostEntry = int (*)(unsigned long tab_xid);
inline constexpr const char* kLaterWindowEntryName = "zorvage_run_page_host_for_later_window";
using LaterWindowEntry = int (*)(int window_fd);

}  // namespace zv::tabs
