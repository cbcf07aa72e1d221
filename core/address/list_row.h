// ListRow: one row of the address bar's pop-up list and of every candidate
// list the bar builds while the user types. Plain value type.
#pragma once

#include <string>
#include <string_view>

namespace zv::address {

enum class RowKind {
  kAddress = 0,       // a known address: typed list, History or suggestion
  kVisit = 1,         // "visit the typed text"
  kSearch = 2,        // "search the typed text"
  kClearHistory = 3,  // "clear the typed addresses and History"
};

struct ListRow {
  std::string address;  // for visit and search rows: the typed text
  std::string title;    // may be empty
  RowKind kind = RowKind::kAddress;
  int icon_index = -1;  // index into the list's icon images, -1 until drawn

  bool is_action() const { return kind == RowKind::kVisit || kind == RowKind::kSearch; }
  bool operator==(const ListRow&) const = default;
};

// The text of the list's first column for `row`; `engine_name` is the name
// of the selected search engine (used by search rows).
std::string RowAddressColumnText(const ListRow& row, std::string_view engine_name);

}  // namespace zv::address
