// TabStripBridge: joins the client area that owns the tabs (CMDIClient)
// to the main frame. Toward the frame it is the TabClient; toward the
// client area it is the frame's hooks, keeping the tab strip model in step
// (buttons added, replaced, removed, retitled, activated), the window text,
// and passing keys pressed inside pages to the frame's accelerators. It
// watches the strip too: a button dragged to another place moves its tab
// in the client area's tab list, so both keep one order.
// Tab records are known to the strip by ids handed out here, never reused,
// so a stale id finds no tab. Interface thread only.
#pragma once

#include <map>

#include "core/frame/tab_client.h"
#include "core/tabs/tab_hooks.h"

namespace zv::tabs {
class CMDIClient;
}

namespace zv {

class CMainFrame;

class TabStripBridge : public TabClient, public tabs::FrameHooks, public TabStripObserver {
 public:
  explicit TabStripBridge(CMainFrame& frame);
  ~TabStripBridge() override;
  TabStripBridge(const TabStripBridge&) = delete;
  TabStripBridge& operator=(const TabStripBridge&) = delete;
  // The client area; set once, before any tab opens.
  void Attach(tabs::CMDIClient* client) { client_ = client; }

  // TabClient
  GtkWidget* Widget() override;
  void OpenTab(const std::string& address, const std::optional<std::string>& formText) override;
  void ActivateTab(TabId tab) override;
  void CloseTab(TabId tab) override;
  std::string TabAddress(TabId tab) const override;
  std::string TabTitle(TabId tab) const override;
  std::string TabNotePrefix(TabId tab) const override;
  void SetTabNotePrefix(TabId tab, const std::string& prefix) override;
  GdkPixbuf* TabIcon(TabId tab) const override;
  void NavigateActive(const std::string& text) override;
  void GoBack() override;
  void GoForward() override;
  void Refresh() override;

  // tabs::FrameHooks
  void SetWindowText(const std::string& text) override;
  void TabButtonAdded(tabs::CChildFrame* tab, const tabs::CChildFrame* replaced) override;
  void TabButtonRemoved(const tabs::CChildFrame* tab) override;
  void TabTextChanged(tabs::CChildFrame* tab) override;
  void TabActivated(tabs::CChildFrame* tab) override;
  void PageKey(unsigned keyval, unsigned modifiers, bool pressed) override;
  void SetAddressText(const std::string& address) override;
  void TypedAddress(const std::string& address) override;
  void CommandStateChanged(tabs::CChildFrame* tab) override;
  void TabIconChanged(tabs::CChildFrame* tab) override;
  void TabClosing(const tabs::CChildFrame& tab, std::optional<std::uint32_t> recycleRow) override;

  // TabStripObserver
  void OnTabStripChanged(const TabStripChange& change) override;

 private:
  tabs::CChildFrame* Record(TabId tab) const;
  std::optional<TabId> IdOf(const tabs::CChildFrame* record) const;

  CMainFrame& frame_;
  tabs::CMDIClient* client_ = nullptr;
  TabId nextId_ = 1;
  std::map<TabId, tabs::CChildFrame*> records_;
};

}  // namespace zv
