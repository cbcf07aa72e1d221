// LAddressBox: the address bar of the top panel on screen. A site icon, the
// edit box, and the skinned drop-down and Go buttons in one horizontal box,
// with the pop-up list MyListWnd below it. The behaviour lives in
// AddressBoxController; this class turns GTK signals into its calls and
// implements the AddressBoxView it draws on.
//
// Text changes typed by the user reach the controller right after GTK has
// finished the edit (so that an inline completion keeps its selection);
// text set by the program is never taken as typing.
//
// The frame owns it and embeds widget(); it borrows the database, the
// engine list and the optional icon lookup. The frame calls
// controller().SetText() when the active tab's address changes,
// controller().AddTypedAddress() when a navigation typed here completes,
// controller().OnSuggestions() with the site query answers, SetSiteIcon()
// with the active tab's icon, and closes the list (the toolkit's current
// pop-up) on clicks elsewhere. Interface thread only.
#pragma once

#include <gtk/gtk.h>

#include <memory>
#include <string>

#include "core/address/address_box_controller.h"
#include "core/address/address_box_view.h"
#include "core/address/entry_edit_keys.h"
#include "core/address/my_list_wnd.h"
#include "ui/toolkit/ui_host_area.h"

namespace zv::address {

class LAddressBox : public AddressBoxView {
public:
  LAddressBox(records::ConfigDatabase& database, SearchEngineList& engines,
              AddressBarActions actions, HomeRow home_row = {});
  ~LAddressBox() override;
  LAddressBox(const LAddressBox&) = delete;
  LAddressBox& operator=(const LAddressBox&) = delete;

  // The address area: site icon, edit box, drop-down and Go buttons.
  GtkWidget* widget() const { return area_; }
  GtkEntry* entry() const { return entry_; }
  AddressBoxController& controller() { return controller_; }
  MyListWnd& list() { return list_; }

  // Site icons for the list rows (the favicon cache, without download).
  void set_icon_lookup(MyListWnd::IconLookup lookup) { list_.set_icon_lookup(std::move(lookup)); }
  // The active tab's site icon, shown 16 x 16 before the box.
  void SetSiteIcon(GdkPixbuf* icon);

  // AddressBoxView.
  std::string Text() const override;
  std::size_t SelectionStart() const override;
  void ShowText(const std::string& text, std::size_t selection_start) override;
  void SelectAll() override;
  bool HasFocus() const override;
  void FocusBox() override;
  void OpenList() override;
  void CloseList() override;
  bool IsListOpen() const override;
  void ShowRows(const std::vector<ListRow>& rows, int hot_row) override;

private:
  static void OnChanged(GtkEditable* editable, LAddressBox* self);
  static gboolean OnKeyPress(GtkWidget* widget, GdkEventKey* event, LAddressBox* self);
  static gboolean OnFocusIn(GtkWidget* widget, GdkEvent* event, LAddressBox* self);
  static gboolean OnFocusOut(GtkWidget* widget, GdkEvent* event, LAddressBox* self);
  static gboolean RunTextChange(gpointer self);
  // Runs a typed change that is still waiting, so keys see the latest state.
  void FlushTextChange();

  GtkWidget* area_ = nullptr;
  GtkWidget* icon_ = nullptr;
  GtkEntry* entry_ = nullptr;
  MyListWnd list_;
  std::unique_ptr<EntryEditKeys> edit_keys_;
  std::unique_ptr<UIHostArea> buttons_;  // the drop-down and Go buttons
  AddressBoxController controller_;
  SearchEngineList& engines_;
  guint pending_change_ = 0;  // idle source of a typed change not yet run
  int program_change_ = 0;
};

}  // namespace zv::address
