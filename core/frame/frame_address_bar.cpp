/*
 * Builds the address box and the search area over one shared engine list and packs them into the
 * top panel's address and search slots. It also wires the panel's search button, the engine menu
 * commands and the search submenu to them. Navigation, new tabs and site icons go out through the
 * Actions callbacks. The later methods only forward the frame's updates to the box or the search
 * area.
 */
#include "core/frame/frame_address_bar.h"

#include "core/frame/main_frame.h"
#include "core/frame/top_panel.h"
#include "core/tabstrip/command_ids.h"

namespace zv {

FrameAddressBar::FrameAddressBar(CMainFrame& frame, records::ConfigDatabase& database,
                                 Actions actions) {
  // The engines are loaded before the box and the search area are built on them, so both start
  // with the full list.
  engines_.Load();
  address::AddressBarActions boxActions;
  boxActions.navigate = actions.navigateActiveTab;
  boxActions.open_in_new_tab = actions.openInNewTab;
  // Captures the frame by reference, so the frame must outlive the box; the main frame owns this
  // object, which keeps that true.
  boxActions.focus_frame = [&frame] { gtk_widget_grab_focus(GTK_WIDGET(frame.window())); };
  addressBox_ = std::make_unique<address::LAddressBox>(database, engines_, boxActions);
  addressBox_->set_icon_lookup(actions.siteIcon);
  searchArea_ =
      std::make_unique<address::SearchArea>(engines_, actions.openInNewTab, actions.siteIcon);

  LTopPanel& panel = frame.topPanel();
  gtk_box_pack_start(panel.AddressArea(), addressBox_->widget(), TRUE, TRUE, 0);
  gtk_widget_show_all(addressBox_->widget());
  gtk_box_pack_start(panel.SearchArea(), searchArea_->widget(), TRUE, TRUE, 0);
  gtk_widget_show_all(searchArea_->widget());
  panel.SetActionEnabled("search", true);
  panel.SetActionHandler("search", [this] { searchArea_->SearchNow(); });

  // Only ids in the engine range reach the search area. The && short-circuits, so any other
  // command returns false and RunCommand goes on to its next handler.
  frame.AddCommandHandler([this](int command) {
    return command >= cmd::kSearchEngineFirst && command <= cmd::kSearchEngineLast &&
           searchArea_->HandleCommand(command);
  });
  // Appends one item per engine. Each item carries the engine's command id, which the handler
  // above routes back to the search area.
  frame.SetSubmenuFiller(kMenuSearch, [this](std::vector<MenuItem>& items) {
    for (const auto& engine : engines_.MenuItems()) {
      MenuItem item;
      item.command = engine.command_id;
      item.text = engine.name;
      items.push_back(item);
    }
  });
}

void FrameAddressBar::ShowAddress(const std::string& address) {
  addressBox_->controller().SetText(address, true);
}

void FrameAddressBar::AddTypedAddress(const std::string& address) {
  addressBox_->controller().AddTypedAddress(address);
}

void FrameAddressBar::ShowSiteIcon(GdkPixbuf* icon) { addressBox_->SetSiteIcon(icon); }

void FrameAddressBar::SiteIconLoaded() { searchArea_->RefreshEngineIcon(); }

}  // namespace zv
