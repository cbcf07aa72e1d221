// ClosedTabMenu: the model of the closed-tabs ("回收站") menu and of the
// reopen-closed-tab tool button.
//
// Holds the menu items that follow the menu's two fixed items (the clear
// command and a separator), so items()[0] is the item at menu position 2.
// The window that shows the menu reads this model after every change of its
// ClosedTabList; the model itself knows nothing of any toolkit.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zv::records {

struct ClosedTabMenuItem {
  std::uint32_t id = 0;
  std::string text;
  bool operator==(const ClosedTabMenuItem&) const = default;
};

class ClosedTabMenu {
public:
  static constexpr std::uint32_t kClearCommandId = 32810;
  static constexpr std::uint32_t kEntryIdBase = 36000;  // entries use 36001..36999
  static constexpr std::uint32_t kLastEntryId = 36999;
  static constexpr std::uint32_t kPlaceholderId = 37000;
  static constexpr const char* kPlaceholderText = "(无最近标签)";
  static constexpr int kFirstItemPosition = 2;  // after the clear command and a separator

  const std::vector<ClosedTabMenuItem>& items() const { return items_; }
  bool reopen_enabled() const { return reopen_enabled_; }

  void InsertFirst(ClosedTabMenuItem item);
  void Append(ClosedTabMenuItem item);
  void DeleteById(std::uint32_t id);
  void DeleteAll();
  void ShowPlaceholder();
  void SetReopenEnabled(bool enabled) { reopen_enabled_ = enabled; }

private:
  std::vector<ClosedTabMenuItem> items_;
  bool reopen_enabled_ = false;
};

}  // namespace zv::records
