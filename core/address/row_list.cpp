/*
 * Keeps an ordered list of rows in which address rows are normalised and held once, while action
 * rows stay grouped at the end. AddMatches and SetActionRows lift the action rows out with
 * TakeActionRows, change the rest and then append the action rows. Append adds a row after
 * everything. MergeIntoExisting is where an incoming address row is normalised and compared with
 * the existing address rows.
 */
#include "core/address/row_list.h"

#include <algorithm>

#include "core/address/address_text.h"

namespace zv::address {

std::string RowList::NormaliseAddress(std::string_view address) {
  // Only the first colon counts, so "localhost:8080/x" is taken as having a scheme and is returned
  // unchanged.
  const std::size_t colon = address.find(':');
  if (colon == std::string_view::npos) {
    if (address.starts_with("//")) return "http:" + std::string(address);
    return "http://" + std::string(address);
  }
  if (colon == 0) {
    if (address.substr(1).starts_with("//")) return "http" + std::string(address);
    return "http://" + std::string(address.substr(1));
  }
  return std::string(address);
}

bool RowList::SameAddress(std::string_view existing, std::string_view added) {
  std::string aligned(added);
  if (existing.ends_with('/')) {
    if (!aligned.ends_with('/')) aligned += '/';
  } else if (aligned.ends_with('/')) {
    aligned.pop_back();
  }
  return EqualsNoCase(existing, aligned);
}

bool RowList::MergeIntoExisting(ListRow& row) {
  row.address = NormaliseAddress(row.address);
  for (ListRow& existing : rows_) {
    if (existing.kind != RowKind::kAddress) continue;
    if (!SameAddress(existing.address, row.address)) continue;
    // The existing row keeps its place and address; only a non-empty title overwrites its title.
    if (!row.title.empty()) existing.title = row.title;
    return true;
  }
  return false;
}

std::vector<ListRow> RowList::TakeActionRows() {
  std::vector<ListRow> actions;
  // erase_if keeps the relative order of both the rows that stay and the action rows that are
  // taken.
  std::erase_if(rows_, [&](const ListRow& row) {
    if (!row.is_action()) return false;
    actions.push_back(row);
    return true;
  });
  return actions;
}

void RowList::AddMatches(const std::vector<ListRow>& rows) {
  std::vector<ListRow> actions = TakeActionRows();
  for (ListRow row : rows) {
    // Rows added earlier in the same call are compared too, so duplicates within one batch also
    // collapse into the first.
    if (!MergeIntoExisting(row)) rows_.push_back(std::move(row));
  }
  rows_.insert(rows_.end(), actions.begin(), actions.end());
}

void RowList::SetActionRows(std::vector<ListRow> action_rows) {
  // The old action rows are discarded here.
  TakeActionRows();
  rows_.insert(rows_.end(), action_rows.begin(), action_rows.end());
}

void RowList::Append(ListRow row) {
  // Only address rows are normalised and merged; any other kind is appended as it is, after the
  // existing action rows.
  if (row.kind == RowKind::kAddress && MergeIntoExisting(row)) return;
  rows_.push_back(std::move(row));
}

void RowList::Clear() { rows_.clear(); }

}  // namespace zv::address
