/*
 * Keeps the closed-tab entries and their menu model in step, and writes each change through to the
 * Recycle rows. Entries are newest first. A removed entry has its address cleared but keeps its
 * slot, so the ids MenuIdAt gives the other entries stay the same until Rebuild compacts the list
 * and renumbers the menu. When every entry is removed the list is emptied and the placeholder is
 * shown, so the next Add knows to take the placeholder away. Each public operation ends by running
 * the changed callback.
 */
#include "core/records/closed_tab_list.h"

#include <algorithm>

namespace zv::records {

namespace {

bool IsRemoved(const ClosedTabRow& entry) { return entry.address.empty(); }

const std::string& MenuText(const ClosedTabRow& entry) {
  return entry.title.empty() ? entry.address : entry.title;
}

}  // namespace

ClosedTabList::ClosedTabList(BrowsingRecords& records) : records_(records) {}

// Counting from the end keeps ids stable when an entry is pushed to the front: with 3 entries,
// index 0 is 36003; after an insert the size is 4 and that entry, now at index 1, is still 36003.
std::uint32_t ClosedTabList::MenuIdAt(std::size_t index) const {
  // The newest entry carries the highest id, the oldest 36001.
  return ClosedTabMenu::kEntryIdBase + static_cast<std::uint32_t>(entries_.size() - index);
}

void ClosedTabList::Load() {
  for (ClosedTabRow& row : records_.LoadClosedTabs(static_cast<int>(kMaxEntries))) {
    if (IsRemoved(row)) continue;
    // Rows arrive newest first, so only the newest row of each address is kept.
    if (std::ranges::find(entries_, row.address, &ClosedTabRow::address) != entries_.end()) continue;
    entries_.push_back(std::move(row));
  }
  if (entries_.empty()) {
    ShowEmpty();
  } else {
    Rebuild();
    menu_.SetReopenEnabled(true);
  }
  NotifyChanged();
}

void ClosedTabList::RecordClosedTab(std::string_view address, std::string_view title) {
  std::optional<std::uint32_t> row_id = records_.RecordClosedTab(address, title);
  if (row_id) Add({*row_id, std::string(title), std::string(address)});
}

void ClosedTabList::Add(ClosedTabRow row) {
  // An entry without an address could never be reopened.
  if (IsRemoved(row)) return;
  if (entries_.empty()) {
    menu_.DeleteById(ClosedTabMenu::kPlaceholderId);
    menu_.SetReopenEnabled(true);
  }
  auto same = std::ranges::find(entries_, row.address, &ClosedTabRow::address);
  if (same != entries_.end() && same == entries_.begin()) {
    // Closed again while it is still the newest entry: only the row changes.
    same->row_id = row.row_id;
    NotifyChanged();
    return;
  }
  if (same != entries_.end()) {
    // Further down: it moves to the front as a new entry.
    menu_.DeleteById(MenuIdAt(static_cast<std::size_t>(same - entries_.begin())));
    same->title.clear();
    same->address.clear();
  }
  entries_.insert(entries_.begin(), std::move(row));
  // Up to kMaxEntries the new entry just gets the next id on top. At 21 entries, Rebuild drops the
  // removed slots and, if the list is still too long, the oldest entry, then renumbers the menu
  // from 36001 upward.
  if (entries_.size() <= kMaxEntries) {
    menu_.InsertFirst({MenuIdAt(0), MenuText(entries_.front())});
  } else {
    Rebuild();
  }
  NotifyChanged();
}

std::optional<ClosedTabRow> ClosedTabList::Reopen(std::uint32_t command_id) {
  if (command_id <= ClosedTabMenu::kEntryIdBase || command_id > ClosedTabMenu::kLastEntryId) {
    return std::nullopt;
  }
  // This is the inverse of MenuIdAt: with 5 entries, id 36005 gives offset 5 and index 0, the
  // newest entry.
  const std::size_t offset = command_id - ClosedTabMenu::kEntryIdBase;
  if (offset > entries_.size()) return std::nullopt;
  ClosedTabRow& entry = entries_[entries_.size() - offset];
  if (IsRemoved(entry)) return std::nullopt;

  ClosedTabRow reopened = entry;
  entry.title.clear();
  entry.address.clear();
  records_.DeleteClosedTab(reopened.row_id);
  menu_.DeleteById(command_id);
  CheckEmptiness();
  NotifyChanged();
  return reopened;
}

std::optional<ClosedTabRow> ClosedTabList::ReopenNewest() {
  auto newest = std::ranges::find_if_not(entries_, IsRemoved);
  if (newest == entries_.end()) return std::nullopt;
  return Reopen(MenuIdAt(static_cast<std::size_t>(newest - entries_.begin())));
}

void ClosedTabList::Clear() {
  menu_.DeleteAll();
  entries_.clear();
  // DeleteAll also removed the placeholder, so ShowEmpty puts it back.
  ShowEmpty();
  records_.DeleteAllClosedTabs();
  NotifyChanged();
}

void ClosedTabList::Rebuild() {
  menu_.DeleteAll();
  std::erase_if(entries_, IsRemoved);
  if (entries_.size() > kMaxEntries) entries_.resize(kMaxEntries);
  for (std::size_t index = 0; index < entries_.size(); ++index) {
    menu_.Append({MenuIdAt(index), MenuText(entries_[index])});
  }
}

void ClosedTabList::ShowEmpty() {
  menu_.SetReopenEnabled(false);
  menu_.ShowPlaceholder();
}

void ClosedTabList::CheckEmptiness() {
  // A list whose entries are all removed is cleared rather than kept, so the empty check in Add
  // sees it and deletes the placeholder.
  if (!std::ranges::all_of(entries_, IsRemoved)) return;
  entries_.clear();
  ShowEmpty();
}

void ClosedTabList::NotifyChanged() {
  if (on_changed_) on_changed_();
}

}  // namespace zv::records
