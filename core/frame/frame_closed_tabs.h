// FrameClosedTabs: the recently closed tabs behind the "回收站" menu and the
// reopen button. Closed tabs come in from the client area; the menu ids
// 36001 upwards reopen one, 32810 clears them all. Owned by the main frame;
// borrows the browsing records. Interface thread only.
#pragma once

#include <functional>
#include <string>

#include "core/records/closed_tab_list.h"

namespace zv {

class CMainFrame;

class FrameClosedTabs {
 public:
  using OpenTab = std::function<void(const std::string& address)>;

  FrameClosedTabs(CMainFrame& frame, records::BrowsingRecords& records, OpenTab openTab);

  // A tab closed and its Recycle row was written.
  void Closed(std::uint32_t rowId, const std::string& title, const std::string& address);

 private:
  void Reopen(std::optional<records::ClosedTabRow> row);

  CMainFrame& frame_;
  records::ClosedTabList list_;
  OpenTab openTab_;
};

}  // namespace zv
