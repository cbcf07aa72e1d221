/*
 * Loads the search engines from the current user's registry settings, falling back to the built-in
 * list, and keeps the selected index stored there as a dword. engines_ starts as the built-in
 * list, so the object is usable before Load. Engine i is shown in the menu as command
 * kFirstCommandId + i, and IndexForCommand maps such an id back to i.
 */
#include "core/address/search_engine_list.h"

#include "platform/registry.h"
#include "platform/text_codec.h"

namespace zv::address {

namespace {

constexpr std::string_view kSettingsKey = "Software\\Zorvage";
constexpr std::string_view kSearchSubkey = "Search";
constexpr std::string_view kSearchIdValue = "SearchId";

bool IsUsable(const std::string& name, const std::string& url_template) {
  // Lengths count UTF-16 units, so a name is usable up to 63 units and a template up to 255.
  return !name.empty() && !url_template.empty() &&
         text::Utf16Length(name) <= SearchEngineList::kMaxNameUnits &&
         text::Utf16Length(url_template) <= SearchEngineList::kMaxTemplateUnits;
}

}  // namespace

std::vector<SearchEngine> SearchEngineList::BuiltInEngines() {
  return {
      {"百度", "http://www.baidu.com/s?wd=%s"},
      {"谷歌", "http://www.google.com/search?q=%us"},
      {"搜搜", "http://www.soso.com/q?w=%s"},
  };
}

std::vector<SearchEngine> SearchEngineList::ReadRegistryEngines() {
  std::vector<SearchEngine> engines;
  const auto settings = reg::RegistryKey::Open(reg::Root::CurrentUser, kSettingsKey);
  if (!settings) return engines;
  const auto search = settings->OpenSubkey(kSearchSubkey);
  if (!search) return engines;
  for (const auto& [name, value] : search->Values()) {
    // Values that are not strings, and strings that fail to read, are skipped.
    if (value.type != reg::ValueType::String) continue;
    const std::optional<std::string> url_template = search->ReadString(name);
    if (url_template && IsUsable(name, *url_template)) engines.push_back({name, *url_template});
  }
  return engines;
}

void SearchEngineList::Load() {
  engines_ = ReadRegistryEngines();
  // After this engines_ is never empty, which keeps the modulo below defined.
  if (engines_.empty()) engines_ = BuiltInEngines();
  std::uint32_t search_id = 0;
  if (const auto settings = reg::RegistryKey::Open(reg::Root::CurrentUser, kSettingsKey)) {
    search_id = settings->ReadDword(kSearchIdValue).value_or(0);
  }
  // A stored id past the end wraps around: id 5 with three engines selects 2. A missing value
  // gives 0.
  selected_ = search_id % engines_.size();
}

bool SearchEngineList::Select(std::size_t index) {
  if (index >= engines_.size() || index == selected_) return false;
  selected_ = index;
  // The key is created if needed; a failed write is ignored, and the selection still changes and
  // true is returned.
  if (const auto settings = reg::RegistryKey::Create(reg::Root::CurrentUser, kSettingsKey)) {
    settings->WriteDword(kSearchIdValue, static_cast<std::uint32_t>(index));
  }
  return true;
}

std::string SearchEngineList::SearchUrl(std::string_view text) const {
  return BuildSearchUrl(selected(), text);
}

std::vector<EngineMenuItem> SearchEngineList::MenuItems() const {
  std::vector<EngineMenuItem> items;
  for (std::size_t i = 0; i < engines_.size(); ++i) {
    // Engine 2 gets command id 37003.
    items.push_back({kFirstCommandId + static_cast<int>(i), engines_[i].name, i == selected_});
  }
  return items;
}

std::optional<std::size_t> SearchEngineList::IndexForCommand(int command_id) const {
  // Ids below the first are rejected before the subtraction, so the difference cast to size_t is
  // never negative.
  if (command_id < kFirstCommandId) return std::nullopt;
  const auto index = static_cast<std::size_t>(command_id - kFirstCommandId);
  if (index >= engines_.size()) return std::nullopt;
  return index;
}

}  // namespace zv::address
