// The site-icon fetcher module: libcurl behind one C entry.
#include <curl/curl.h>
#include <strings.h>

#include <type_traits>

#include "core/tabs/favicon_download.h"
#include "core/tabs/favicon_fetch_module.h"

namespace zv::tabs {
namespace {

// 1 << 20 is 1048576 bytes: the most the body keeps and the largest content length accepted.
constexpr curl_off_t kMaxIconBytes = 1 << 20;

struct Body {
  std::string bytes;
  curl_off_t limit = kMaxIconBytes;
};

// Returning the full length even when less is kept lets curl finish; a smaller return value would
// make curl stop the transfer with a write error. Bytes past `limit` are dropped.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* body = static_cast<Body*>(user);
  size_t length = size * count;
  size_t room = static_cast<size_t>(body->limit) - body->bytes.size();
  body->bytes.append(data, length < room ? length : room);
  return length;
}

bool FetchFavicon(const char* icon_url, std::string& bytes) {
  CURL* curl = curl_easy_init();
  if (!curl) return false;
  Body body;
  curl_easy_setopt(curl, CURLOPT_URL, icon_url);
  curl_easy_setopt(curl, CURLOPT_USERAGENT, kFaviconUserAgent);
  // Redirects or addresses to any other scheme are refused by curl.
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  // Stops curl from using signals for its timeouts, which matters on the worker thread this runs
  // on.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, kFaviconTimeoutSeconds);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
  CURLcode code = curl_easy_perform(curl);

  long status = 0;
  char* content_type = nullptr;
  // Stays -1 when the answer announces no length, which the check below refuses.
  curl_off_t length = -1;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  curl_easy_getinfo(curl, CURLINFO_CONTENT_TYPE, &content_type);
  curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
  bool accepted = code == CURLE_OK && status == 200 && content_type &&
                  strcasecmp(content_type, "image/x-icon") == 0 && length > 0 && length <= kMaxIconBytes;
  curl_easy_cleanup(curl);
  if (!accepted) return false;
  // When the server sent more than it announced, only the announced count is kept.
  if (body.bytes.size() > static_cast<size_t>(length)) body.bytes.resize(static_cast<size_t>(length));
  bytes = std::move(body.bytes);
  return true;
}

}  // namespace
}  // namespace zv::tabs

extern "C" __attribute__((visibility("default"))) bool zorvage_fetch_favicon(const char* icon_url, std::string* bytes) {
  // Checks at build time that the exported entry matches the pointer type the loader casts dlsym's
  // result to.
  static_assert(std::is_same_v<decltype(&zorvage_fetch_favicon), zv::tabs::FaviconFetchEntry>);
  return zv::tabs::FetchFavicon(icon_url, *bytes);
}
