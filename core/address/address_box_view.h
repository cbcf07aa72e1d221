// AddressBoxView: what the address bar's logic needs from the edit box and
// its pop-up list on screen. The window layer implements it; tests
// implement it with plain members. Offsets are UTF-8 byte offsets.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/address/list_row.h"

namespace zv::address {

class AddressBoxView {
public:
  virtual ~AddressBoxView() = default;

  virtual std::string Text() const = 0;
  // Byte offset where the selection (or the caret) starts.
  virtual std::size_t SelectionStart() const = 0;
  // Replaces the text and selects from `selection_start` to the end (the
  // caret ends up at the end when nothing is selected).
  virtual void ShowText(const std::string& text, std::size_t selection_start) = 0;
  virtual void SelectAll() = 0;

  virtual bool HasFocus() const = 0;
  virtual void FocusBox() = 0;

  // Opens the pop-up list under the bar as the current pop-up (closing any
  // other), closes it, tells whether it is open.
  virtual void OpenList() = 0;
  virtual void CloseList() = 0;
  virtual bool IsListOpen() const = 0;
  // Shows `rows` in the open list with `hot_row` highlighted (-1: none).
  virtual void ShowRows(const std::vector<ListRow>& rows, int hot_row) = 0;
};

}  // namespace zv::address
