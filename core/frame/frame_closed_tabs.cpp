/*
 * Keeps the closed-tab list in step with the top panel's undo button and the closed-tabs submenu.
 * The list's change callback enables or disables the button, and the button reopens the newest
 * entry. Menu ids in the closed-entry range reopen that entry, and the clear command empties the
 * list. Reopening hands the row's address to the openTab callback.
 */
#include "core/frame/frame_closed_tabs.h"

#include "core/frame/main_frame.h"
#include "core/frame/top_panel.h"
#include "core/tabstrip/command_ids.h"

namespace zv {

FrameClosedTabs::FrameClosedTabs(CMainFrame& frame, records::BrowsingRecords& records,
                                 OpenTab openTab)
    : frame_(frame), list_(records), openTab_(std::move(openTab)) {
  list_.SetChangedCallback(
      [this] { frame_.topPanel().SetActionEnabled("undo", list_.menu().reopen_enabled()); });
  list_.Load();
  // Sets the button's initial state from the list just loaded, whether or not loading fired the
  // change callback.
  frame_.topPanel().SetActionEnabled("undo", list_.menu().reopen_enabled());
  frame_.topPanel().SetActionHandler("undo", [this] { Reopen(list_.ReopenNewest()); });

  frame_.AddCommandHandler([this](int command) {
    if (command == cmd::kClearClosed) {
      list_.Clear();
      return true;
    }
    // Menu command ids are the entry ids themselves (see the filler below), so a command in range
    // converts straight back to the entry to reopen.
    if (command < cmd::kClosedEntryFirst || command > cmd::kClosedEntryLast) return false;
    Reopen(list_.Reopen(static_cast<std::uint32_t>(command)));
    return true;
  });
  frame_.SetSubmenuFiller(kMenuClosed, [this](std::vector<MenuItem>& items) {
    for (const auto& entry : list_.menu().items()) {
      MenuItem item;
      item.command = static_cast<int>(entry.id);
      item.text = entry.text;
      items.push_back(item);
    }
  });
}

void FrameClosedTabs::Closed(std::uint32_t rowId, const std::string& title,
                             const std::string& address) {
  list_.Add(records::ClosedTabRow{rowId, title, address});
}

void FrameClosedTabs::Reopen(std::optional<records::ClosedTabRow> row) {
  // An empty optional (no such entry, or nothing left to reopen) does nothing, and so does a
  // missing callback.
  if (row && openTab_) openTab_(row->address);
}

}  // namespace zv
