// TypedUrlList: the list of addresses typed into the address bar, kept in
// the current user's registry key
// Software\Microsoft\Internet Explorer\TypedURLs as string values "url1",
// "url2", ... (newest first, no gaps, at most 24 written by us).
//
// Clearing history deletes the whole key (BrowsingRecords::ClearHistory).
// Every call reads or writes the hive at once, so other browser processes
// see changes immediately. Interface thread only.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/records/browsing_records.h"

namespace zv::address {

class TypedUrlList {
public:
  static constexpr std::string_view kKeyPath = records::BrowsingRecords::kTypedUrlsKey;
  static constexpr std::size_t kMaxEntries = 24;

  // The values "url1", "url2", ... up to the first one missing.
  static std::vector<std::string> Read();

  // Puts `address` first; an entry equal to it (without case, trailing slash
  // aligned to `address`) is dropped; the first 24 entries are written back.
  // Values numbered beyond the written ones stay as they were.
  // "about:blank" is never added.
  static void Add(std::string_view address);
};

}  // namespace zv::address
