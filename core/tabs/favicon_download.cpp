/*
 * Loads the fetcher module on the first download and calls its entry. If the module or its entry
 * cannot be found, that download and every later one give nothing.
 */
#include "core/tabs/favicon_download.h"

#include <dlfcn.h>

#include <cstdio>

#include "core/tabs/favicon_fetch_module.h"
#include "platform/launch.h"

namespace zv::tabs {
namespace {

FaviconFetchEntry LoadFetcher() {
  void* handle = LoadProgramModule(kFaviconFetchModuleFile, true);
  auto entry = handle ? reinterpret_cast<FaviconFetchEntry>(dlsym(handle, kFaviconFetchEntryName)) : nullptr;
  if (handle && !entry) std::fprintf(stderr, "zorvage: %s lacks its entry\n", kFaviconFetchModuleFile);
  return entry;
}

}  // namespace

std::optional<std::string> DownloadFavicon(const std::string& icon_url) {
  // A function-local static, so the module is looked up only once, even when several worker
  // threads call at the same time.
  static const FaviconFetchEntry fetch = LoadFetcher();
  std::string bytes;
  if (!fetch || !fetch(icon_url.c_str(), &bytes)) return std::nullopt;
  return bytes;
}

}  // namespace zv::tabs
