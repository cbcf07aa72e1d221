// FrameAddressBar: the address bar and the search box of the top panel with
// the search engines they share. Typed addresses go to the active tab,
// searches to new tabs; engine menu commands (37001 upwards) select an
// engine. Site icons (the list rows, the engine button) come from the
// icon lookup without downloading. Owned by the main frame; borrows the
// configuration database. Interface thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/address/l_address_box.h"
#include "core/address/search_area.h"
#include "core/address/search_engine_list.h"

namespace zv {

class CMainFrame;

class FrameAddressBar {
 public:
  struct Actions {
    std::function<void(const std::string& text)> navigateActiveTab;
    std::function<void(const std::string& address)> openInNewTab;
    // The site icon of an address from the icon cache (no download); the
    // images outlive this address bar.
    std::function<GdkPixbuf*(const std::string& address)> siteIcon;
  };

  FrameAddressBar(CMainFrame& frame, records::ConfigDatabase& database, Actions actions);

  // The active tab's address, shown in the box.
  void ShowAddress(const std::string& address);
  void AddTypedAddress(const std::string& address);
  // The active tab's site icon, shown before the box.
  void ShowSiteIcon(GdkPixbuf* icon);
  // A site icon arrived: the engine button looks its icon up again.
  void SiteIconLoaded();

 private:
  address::SearchEngineList engines_;
  std::unique_ptr<address::LAddressBox> addressBox_;
  std::unique_ptr<address::SearchArea> searchArea_;
};

}  // namespace zv
