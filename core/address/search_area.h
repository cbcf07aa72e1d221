// SearchArea: the search side of the top panel: the engine button (a
// toolkit button showing the selected engine's site icon, dropping the
// engine menu) and the search box LMyEdit. Enter in the box, and the
// panel's search button through SearchNow(), search the box's text with
// the selected engine.
//
// Selecting another engine (from the button's menu or the frame's search
// menu through SelectEngine) moves the check mark, shows the new engine's
// icon, searches the box's text at once when it is not blank, and stores
// the choice.
//
// Borrows the engine list; the frame owns this and embeds widget().
// Interface thread only.
#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <memory>
#include <string>

#include "core/address/l_my_edit.h"
#include "core/address/search_engine_list.h"
#include "ui/toolkit/lu_button.h"
#include "ui/toolkit/ui_host_area.h"

namespace zv::address {

class SearchArea {
public:
  using OpenInNewTab = std::function<void(const std::string& address)>;
  // The site icon of an address (favicon cache, no download); may be null.
  using IconLookup = std::function<GdkPixbuf*(const std::string& address)>;

  SearchArea(SearchEngineList& engines, OpenInNewTab open_in_new_tab, IconLookup icon_lookup = {});
  ~SearchArea();
  SearchArea(const SearchArea&) = delete;
  SearchArea& operator=(const SearchArea&) = delete;

  GtkWidget* widget() const { return area_; }
  LMyEdit& edit() { return edit_; }

  // Searches the box's whole text (nothing when it is empty).
  void SearchNow();
  // A menu command id (37001 + index) or an index chosen by the user.
  void SelectEngine(std::size_t index);
  bool HandleCommand(int command_id);
  // Shows the selected engine's icon again (after its icon was downloaded).
  void RefreshEngineIcon();

  // The engine menu as shown by the button (rebuilt on every opening).
  GtkWidget* BuildEngineMenu();

private:
  void Search(const std::string& text);
  // Drops the engine menu below the engine button.
  void ShowEngineMenu();

  SearchEngineList& engines_;
  OpenInNewTab open_in_new_tab_;
  IconLookup icon_lookup_;
  GtkWidget* area_ = nullptr;
  std::unique_ptr<UIHostArea> engine_host_;
  LUButton* engine_button_ = nullptr;  // owned by the host's tree
  LMyEdit edit_;
};

}  // namespace zv::address
