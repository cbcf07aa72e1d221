// SearchEngineList: the search engines of the address bar, the selected one
// and the model of the engine menu.
//
// Engines come from the string values of the registry key
// Software\Zorvage\Search of the current user (value name = engine name,
// data = URL template), in the key's value order; when that key is missing
// or yields no usable engine, the three built-in engines are used. The
// selected index is the "SearchId" dword of Software\Zorvage modulo the
// number of engines. Interface thread only.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/address/search_engine.h"

namespace zv::address {

struct EngineMenuItem {
  int command_id = 0;
  std::string name;
  bool checked = false;
};

class SearchEngineList {
public:
  static constexpr int kFirstCommandId = 37001;
  // Longest usable name and template, in UTF-16 units.
  static constexpr std::size_t kMaxNameUnits = 63;
  static constexpr std::size_t kMaxTemplateUnits = 255;

  static std::vector<SearchEngine> BuiltInEngines();

  // Reads the engines and the selected index from the registry.
  void Load();

  const std::vector<SearchEngine>& engines() const { return engines_; }
  std::size_t selected_index() const { return selected_; }
  const SearchEngine& selected() const { return engines_.at(selected_); }

  // Makes engine `index` the selected one and stores "SearchId". Returns
  // false (and changes nothing) for the engine already selected or an index
  // out of range.
  bool Select(std::size_t index);

  // The address that searches `text` with the selected engine.
  std::string SearchUrl(std::string_view text) const;

  // One item per engine, ids 37001 upwards, the selected one checked.
  std::vector<EngineMenuItem> MenuItems() const;
  // The engine index of a menu command id, nullopt outside the engines' ids.
  std::optional<std::size_t> IndexForCommand(int command_id) const;

private:
  static std::vector<SearchEngine> ReadRegistryEngines();

  std::vector<SearchEngine> engines_ = BuiltInEngines();
  std::size_t selected_ = 0;
};

}  // namespace zv::address
