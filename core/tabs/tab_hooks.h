// What the tabs need from the rest of the browser, as interfaces that the
// main frame, the favorites library and page recognition fill in.
// Every method has a do-nothing default so a host can fill only what it
// has. All calls come on the interface thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/tabs/child_frame.h"

namespace zv::tabs {

// The main frame around the client area: window text, address bar, tab
// buttons, status bar, back/forward buttons, keyboard shortcuts.
class FrameHooks {
public:
  virtual ~FrameHooks() = default;
  virtual void SetWindowText(const std::string& /*text*/) {}
  virtual void SetAddressText(const std::string& /*address*/) {}
  // A tab button for `tab`: appended, or taking over `replaced`'s button
  // (a blank tab standing in for the last tab that closed).
  virtual void TabButtonAdded(CChildFrame* /*tab*/, const CChildFrame* /*replaced*/) {}
  virtual void TabButtonRemoved(const CChildFrame* /*tab*/) {}
  // The button text (note prefix + title) changed.
  virtual void TabTextChanged(CChildFrame* /*tab*/) {}
  // Refresh everything the frame shows for the newly active tab.
  virtual void TabActivated(CChildFrame* /*tab*/) {}
  virtual void CommandStateChanged(CChildFrame* /*tab*/) {}
  // The tab's site icon changed (tab button; address bar when active).
  virtual void TabIconChanged(CChildFrame* /*tab*/) {}
  virtual void StatusText(const std::string& /*text*/) {}
  virtual void GameLabelChanged(CChildFrame* /*tab*/) {}
  // Statistics: an address the user navigated to.
  virtual void NavigationReported(const std::string& /*address*/) {}
  // The address bar's typed address list.
  virtual void TypedAddress(const std::string& /*address*/) {}
  // A key pressed or released while a page had the focus.
  virtual void PageKey(unsigned /*keyval*/, unsigned /*modifiers*/, bool /*pressed*/) {}
  // The page finished loading its document (form autofill answers here).
  virtual void DocumentComplete(CChildFrame* /*tab*/) {}
  // A tab record is about to be destroyed; its Recycle row was written
  // (`recycle_row`: the row id, 0 when the write failed, nothing when the
  // tab is not recorded). The closed-tabs list takes it from here.
  virtual void TabClosing(const CChildFrame& /*tab*/, std::optional<std::uint32_t> /*recycle_row*/) {}
  // The mute state sent to pages that report ready; nothing when muting is off.
  virtual std::optional<bool> MuteState() { return std::nullopt; }
};

// The favorites library's add operation, called for a page's addFavorite.
class FavoritesHook {
public:
  virtual ~FavoritesHook() = default;
  virtual void AddFavorite(const std::string& /*a*/, const std::string& /*b*/) {}
};

// Page recognition: asked with the tab's address (kind 2) or title
// (kind 3); the answer comes back through CMDIClient::ApplyRecognition.
class RecognitionHook {
public:
  virtual ~RecognitionHook() = default;
  virtual void Ask(CChildFrame* /*tab*/, RecognitionKind /*kind*/, const std::string& /*text*/) {}
};

}  // namespace zv::tabs
