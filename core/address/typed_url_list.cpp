/*
 * Keeps the history of typed addresses in registry values "url1", "url2" and so on, newest first.
 * Read collects the values from url1 up to the first missing number. Add puts the new address
 * first, drops stored entries that SameAddress matches, and rewrites at most kMaxEntries values.
 */
#include "core/address/typed_url_list.h"

#include <algorithm>

#include "core/address/address_text.h"
#include "core/address/row_list.h"
#include "platform/registry.h"

namespace zv::address {

namespace {

std::string ValueName(std::size_t number) { return "url" + std::to_string(number); }

std::vector<std::string> ReadValues(const reg::RegistryKey& key) {
  std::vector<std::string> values;
  // Reading stops at the first gap: with url1, url2 and url4 present, only two values are
  // returned.
  for (std::size_t number = 1;; ++number) {
    std::optional<std::string> value = key.ReadString(ValueName(number));
    if (!value) break;
    values.push_back(std::move(*value));
  }
  return values;
}

}  // namespace

std::vector<std::string> TypedUrlList::Read() {
  const auto key = reg::RegistryKey::Open(reg::Root::CurrentUser, kKeyPath);
  return key ? ReadValues(*key) : std::vector<std::string>{};
}

void TypedUrlList::Add(std::string_view address) {
  // Empty addresses and the blank page are not recorded.
  if (address.empty() || IsAboutBlank(address)) return;
  const auto key = reg::RegistryKey::Create(reg::Root::CurrentUser, kKeyPath);
  if (!key) return;
  std::vector<std::string> entries{std::string(address)};
  for (std::string& entry : ReadValues(*key)) {
    if (!RowList::SameAddress(address, entry)) entries.push_back(std::move(entry));
  }
  const std::size_t count = std::min(entries.size(), kMaxEntries);
  // Values are rewritten from url1 in order, so the new address becomes url1 and older ones move
  // down.
  for (std::size_t i = 0; i < count; ++i) key->WriteString(ValueName(i + 1), entries[i]);
}

}  // namespace zv::address
