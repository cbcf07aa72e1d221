/*
 * Maps the strip's TabIds to the client area's CChildFrame records and forwards calls both ways.
 * TabClient calls resolve an id through Record; unknown or vanished tabs make them do nothing or
 * return empty values. FrameHooks calls from the client area turn records back into ids with IdOf,
 * then update the strip, the window title, the address bar and the back and forward actions. Strip
 * moves go back to the client area as a position in its tab list.
 */
#include "core/frame/tab_strip_bridge.h"

#include <algorithm>

#include "core/frame/frame_address_bar.h"
#include "core/frame/frame_closed_tabs.h"
#include "core/frame/main_frame.h"
#include "core/frame/top_panel.h"
#include "core/tabs/mdi_client.h"

namespace zv {

// The observer registration lets drag moves reach OnTabStripChanged; the destructor removes it
// again, so the bridge must not outlive the frame's strip.
TabStripBridge::TabStripBridge(CMainFrame& frame) : frame_(frame) { frame_.strip().AddObserver(this); }

TabStripBridge::~TabStripBridge() { frame_.strip().RemoveObserver(this); }

// An id yields a record only when it is mapped and the client still lists that pointer, so a
// record the client no longer holds is never handed out.
tabs::CChildFrame* TabStripBridge::Record(TabId tab) const {
  const auto found = records_.find(tab);
  if (found == records_.end() || !client_ || !client_->tabs().Contains(found->second)) return nullptr;
  return found->second;
}

// This is a linear search over the map's values. It finds nothing for records never added or
// already replaced or removed.
std::optional<TabId> TabStripBridge::IdOf(const tabs::CChildFrame* record) const {
  for (const auto& [id, candidate] : records_)
    if (candidate == record) return id;
  return std::nullopt;
}

GtkWidget* TabStripBridge::Widget() { return client_ ? client_->widget() : nullptr; }

void TabStripBridge::OpenTab(const std::string& address, const std::optional<std::string>& formText) {
  // An absent form text reaches the client as an empty string.
  if (client_) client_->OpenTab(address, formText.value_or(std::string()));
}

void TabStripBridge::ActivateTab(TabId tab) {
  if (tabs::CChildFrame* record = Record(tab)) client_->Activate(record);
}

void TabStripBridge::CloseTab(TabId tab) {
  if (tabs::CChildFrame* record = Record(tab)) client_->Close(record);
}

std::string TabStripBridge::TabAddress(TabId tab) const {
  const tabs::CChildFrame* record = Record(tab);
  return record ? record->address() : std::string();
}

std::string TabStripBridge::TabTitle(TabId tab) const {
  const tabs::CChildFrame* record = Record(tab);
  return record ? record->title() : std::string();
}

std::string TabStripBridge::TabNotePrefix(TabId tab) const {
  const tabs::CChildFrame* record = Record(tab);
  return record ? record->note_prefix() : std::string();
}

void TabStripBridge::SetTabNotePrefix(TabId tab, const std::string& prefix) {
  tabs::CChildFrame* record = Record(tab);
  if (!record) return;
  record->set_note_prefix(prefix);
  frame_.strip().SetText(tab, record->tab_text());
}

GdkPixbuf* TabStripBridge::TabIcon(TabId tab) const {
  const tabs::CChildFrame* record = Record(tab);
  return record ? record->site_icon() : nullptr;
}

void TabStripBridge::NavigateActive(const std::string& text) {
  if (!client_) return;
  // With no active tab, the text opens a new tab instead.
  if (client_->active())
    client_->Navigate(client_->active(), text);
  else
    client_->OpenTab(text);
}

void TabStripBridge::GoBack() {
  if (client_ && client_->active()) client_->GoBack(client_->active());
}

void TabStripBridge::GoForward() {
  if (client_ && client_->active()) client_->GoForward(client_->active());
}

void TabStripBridge::Refresh() {
  if (client_ && client_->active()) client_->Refresh(client_->active());
}

void TabStripBridge::SetWindowText(const std::string& text) {
  gtk_window_set_title(frame_.window(), text.c_str());
}

// Every added button gets a fresh id, replacements included. When the replaced record's button is
// still in the strip, it is swapped in place and keeps its position; otherwise the new button is
// appended. For example, with ids 1 and 2 shown, replacing the record of 2 gives id 3 in 2's slot,
// and 2 is dropped from records_.
void TabStripBridge::TabButtonAdded(tabs::CChildFrame* tab, const tabs::CChildFrame* replaced) {
  const TabId id = nextId_++;
  records_[id] = tab;
  const auto old = replaced ? IdOf(replaced) : std::nullopt;
  if (old && frame_.strip().Contains(*old)) {
    frame_.strip().ReplaceButton(*old, id, tab->tab_text());
    records_.erase(*old);
  } else {
    frame_.strip().Append(id, tab->tab_text());
  }
}

// Records without an id are ignored.
void TabStripBridge::TabButtonRemoved(const tabs::CChildFrame* tab) {
  if (const auto id = IdOf(tab)) {
    frame_.strip().Remove(*id);
    records_.erase(*id);
  }
}

void TabStripBridge::TabTextChanged(tabs::CChildFrame* tab) {
  if (const auto id = IdOf(tab)) frame_.strip().SetText(*id, tab->tab_text());
}

// Title, address, site icon and back and forward states are updated even when the record has no id
// in the strip.
void TabStripBridge::TabActivated(tabs::CChildFrame* tab) {
  if (const auto id = IdOf(tab)) frame_.strip().Activate(*id);
  gtk_window_set_title(frame_.window(), tab->title().c_str());
  SetAddressText(tab->address());
  if (FrameAddressBar* bar = frame_.addressBar()) bar->ShowSiteIcon(tab->site_icon());
  CommandStateChanged(tab);
}

// The strip repaints the button's icon; the address bar follows only the active tab.
void TabStripBridge::TabIconChanged(tabs::CChildFrame* tab) {
  if (const auto id = IdOf(tab)) frame_.strip().IconChanged(*id);
  if (!client_ || client_->active() != tab) return;
  if (FrameAddressBar* bar = frame_.addressBar()) bar->ShowSiteIcon(tab->site_icon());
}

void TabStripBridge::SetAddressText(const std::string& address) {
  if (FrameAddressBar* bar = frame_.addressBar()) bar->ShowAddress(address);
}

void TabStripBridge::TypedAddress(const std::string& address) {
  if (FrameAddressBar* bar = frame_.addressBar()) bar->AddTypedAddress(address);
}

// Changes on background tabs are dropped here and picked up when TabActivated runs for them.
void TabStripBridge::CommandStateChanged(tabs::CChildFrame* tab) {
  if (!client_ || client_->active() != tab) return;
  frame_.topPanel().SetActionEnabled("back", tab->can_go_back());
  frame_.topPanel().SetActionEnabled("forward", tab->can_go_forward());
}

void TabStripBridge::TabClosing(const tabs::CChildFrame& tab, std::optional<std::uint32_t> recycleRow) {
  // Only a nonzero recycle row is added to the closed tabs; an absent or zero row is skipped.
  if (recycleRow && *recycleRow != 0)
    if (FrameClosedTabs* closed = frame_.closedTabs())
      closed->Closed(*recycleRow, tab.title(), tab.address());
}

// Only presses go to the frame's accelerators; releases are dropped.
void TabStripBridge::PageKey(unsigned keyval, unsigned modifiers, bool pressed) {
  if (pressed) frame_.HandleGdkKey(keyval, modifiers);
}

// Only moves matter. The tab's new index in the strip order is passed to the client so both lists
// keep one order. For example, with order [4, 7, 9], dragging 9 to the front gives [9, 4, 7] and
// MoveTab(record of 9, 0). A non-null record implies client_ is set.
void TabStripBridge::OnTabStripChanged(const TabStripChange& change) {
  if (change.kind != TabStripChange::Kind::kMoved) return;
  const tabs::CChildFrame* record = Record(change.tab);
  if (!record) return;
  const std::vector<TabId> order = frame_.strip().Order();
  const auto at = std::find(order.begin(), order.end(), change.tab);
  if (at != order.end()) client_->MoveTab(record, static_cast<std::size_t>(at - order.begin()));
}

}  // namespace zv
