// ClosedTabList: the recently closed tabs of one main window, newest first,
// and the menu model that mirrors them.
//
// Owned by the main window's client area for the window's whole life;
// borrows the BrowsingRecords for the Recycle rows behind the entries. An
// entry whose address is empty counts as removed; it keeps its place (so the
// menu ids of the others stay valid) until the next rebuild of the menu.
// After every public operation the changed callback runs so the window can
// redraw its menu and the reopen button. Interface thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "core/records/browsing_records.h"
#include "core/records/closed_tab_menu.h"

namespace zv::records {

class ClosedTabList {
public:
  static constexpr std::size_t kMaxEntries = 20;

  explicit ClosedTabList(BrowsingRecords& records);

  void SetChangedCallback(std::function<void()> on_changed) { on_changed_ = std::move(on_changed); }

  // Fills the list from the newest Recycle rows (at main window creation).
  void Load();

  // Records a closed tab in Recycle and puts it at the front of the list.
  void RecordClosedTab(std::string_view address, std::string_view title);

  // Puts an already recorded Recycle row at the front of the list.
  void Add(ClosedTabRow row);

  // Takes the entry behind menu id `command_id` (36001..36999) out of the
  // list and out of Recycle and returns it for opening in a new tab.
  // Nothing happens for an id that names no live entry.
  std::optional<ClosedTabRow> Reopen(std::uint32_t command_id);

  // The same for the newest live entry.
  std::optional<ClosedTabRow> ReopenNewest();

  // Empties the list and deletes every Recycle row.
  void Clear();

  const std::vector<ClosedTabRow>& entries() const { return entries_; }
  const ClosedTabMenu& menu() const { return menu_; }

private:
  std::uint32_t MenuIdAt(std::size_t index) const;
  void Rebuild();
  void ShowEmpty();
  void CheckEmptiness();
  void NotifyChanged();

  BrowsingRecords& records_;
  std::vector<ClosedTabRow> entries_;
  ClosedTabMenu menu_;
  std::function<void()> on_changed_;
};

}  // namespace zv::records
