// How the browser finds its site-icon fetcher: a module in the program folder
// with one C entry. It holds libcurl, which with the libraries it brings
// (TLS, Kerberos, LDAP, SSH...) is loaded only when the first icon is
// fetched, not by every start of the browser.
#pragma once

#include <string>

namespace zv::tabs {

inline constexpr const char* kFaviconFetchModuleFile = "libzorvage-favicon.so";
inline constexpr const char* kFaviconFetchEntryName = "zorvage_fetch_favicon";
// Fills `bytes` and returns true when the answer at `icon_url` is an icon;
// see DownloadFavicon.
using FaviconFetchEntry = bool (*)(const char* icon_url, std::string* bytes);

}  // namespace zv::tabs
