// Downloads a site icon ("http://host/favicon.ico") through the fetcher
// module (core/tabs/favicon_fetch_module.h), loaded by the first call. Blocking:
// call it on a worker thread. No cookies are sent or kept; the answer is
// taken only when the status is 200, the content type is "image/x-icon"
// (any case) and a non-zero content length is announced; at most that
// many bytes are kept. Thread-safe.
#pragma once

#include <optional>
#include <string>

namespace zv::tabs {

inline constexpr const char* kFaviconUserAgent = "Mozilla/4.0 (compatible; Zorvage)";
inline constexpr long kFaviconTimeoutSeconds = 20;

// The icon's bytes, or nothing when the answer is not an icon.
std::optional<std::string> DownloadFavicon(const std::string& icon_url);

}  // namespace zv::tabs
