// TabClient: what the main frame asks of the client area that owns the tab
// records, their tab windows and page hosts. The client area keeps the
// frame's TabStripModel in step with its tab list (it appends, replaces and
// removes buttons and sets their texts); the frame drives activation,
// closing and the tab commands through this interface.
// Interface thread only.
#pragma once

#include <gtk/gtk.h>

#include <optional>
#include <string>

#include "core/tabstrip/tab_strip_model.h"

namespace zv {

class TabClient {
 public:
  virtual ~TabClient() = default;

  // The widget that fills the frame's client area.
  virtual GtkWidget* Widget() = 0;

  virtual void OpenTab(const std::string& address, const std::optional<std::string>& formText) = 0;
  virtual void ActivateTab(TabId tab) = 0;
  // Closes a tab by the tab list's closing rules (locks are the frame's).
  virtual void CloseTab(TabId tab) = 0;

  virtual std::string TabAddress(TabId tab) const = 0;
  virtual std::string TabTitle(TabId tab) const = 0;
  virtual std::string TabNotePrefix(TabId tab) const = 0;
  virtual void SetTabNotePrefix(TabId tab, const std::string& prefix) = 0;
  // The tab's site icon (owned by the icon cache), null for the default.
  virtual GdkPixbuf* TabIcon(TabId tab) const = 0;

  // The active tab's page (a new tab opens when there is none).
  virtual void NavigateActive(const std::string& text) = 0;
  virtual void GoBack() = 0;
  virtual void GoForward() = 0;
  virtual void Refresh() = 0;
};

}  // namespace zv
