/*
 * Edits the ordered item list of the closed-tabs menu model: items are added at the front or the
 * back and removed by id.
 */
#include "core/records/closed_tab_menu.h"

#include <algorithm>

namespace zv::records {

void ClosedTabMenu::InsertFirst(ClosedTabMenuItem item) {
  items_.insert(items_.begin(), std::move(item));
}

void ClosedTabMenu::Append(ClosedTabMenuItem item) { items_.push_back(std::move(item)); }

void ClosedTabMenu::DeleteById(std::uint32_t id) {
  auto found = std::ranges::find(items_, id, &ClosedTabMenuItem::id);
  if (found != items_.end()) items_.erase(found);
}

void ClosedTabMenu::DeleteAll() { items_.clear(); }

void ClosedTabMenu::ShowPlaceholder() {
  // Removing any existing placeholder first keeps at most one, and always at the top.
  DeleteById(kPlaceholderId);
  InsertFirst({kPlaceholderId, kPlaceholderText});
}

}  // namespace zv::records
