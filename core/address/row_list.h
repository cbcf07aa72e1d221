// RowList: an ordered list of address-bar rows that keeps each address once.
//
// Address rows are normalised to a full address ("http://" in front when the
// scheme is missing) and merged: a row whose address equals one already in
// the list (without case, trailing slash aligned) is not added again, but a
// non-empty title of it replaces the existing row's title. Visit and search
// rows ("action rows") carry the typed text, which is neither normalised nor
// merged; a later source's rows go in front of them again (AddMatches).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/address/list_row.h"

namespace zv::address {

class RowList {
public:
  // "host/path" -> "http://host/path", "//host" -> "http://host",
  // "://host" -> "http://host", ":host" -> "http://host". Addresses with a
  // scheme stay as they are.
  static std::string NormaliseAddress(std::string_view address);

  // True when `added` names the same address as `existing`: without case,
  // after giving `added` the trailing slash state of `existing`.
  static bool SameAddress(std::string_view existing, std::string_view added);

  // Adds the rows of one source: the action rows are taken out, the rows
  // appended (normalised, merged) and the action rows put back at the end.
  void AddMatches(const std::vector<ListRow>& rows);
  // Replaces the action rows; they go to the end of the list.
  void SetActionRows(std::vector<ListRow> action_rows);
  // Appends a row after everything, action rows included (normalised and
  // merged like AddMatches()).
  void Append(ListRow row);

  const std::vector<ListRow>& rows() const { return rows_; }
  bool empty() const { return rows_.empty(); }
  std::size_t size() const { return rows_.size(); }
  void Clear();

private:
  // Normalises `row` and merges it into an equal address row already in the
  // list; true when it was merged (and must not be added).
  bool MergeIntoExisting(ListRow& row);
  std::vector<ListRow> TakeActionRows();

  std::vector<ListRow> rows_;
};

}  // namespace zv::address
