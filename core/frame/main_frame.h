// CMainFrame: the browser's top-level window. It draws its own 2-pixel
// border (no system caption), moves by the top 34 pixels of the top panel,
// keeps its placement in "Position", toggles full screen, asks before
// closing several tabs, and routes commands from menus, buttons, keys and
// other suite windows. It owns the tab strip model and view, the docked
// areas the panels fill, and borrows the client area (TabClient) that owns
// the tabs.
// Interface thread only.
#pragma once

#include <gtk/gtk.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "core/frame/account_pictures.h"
#include "core/tabstrip/command_table.h"
#include "core/tabstrip/main_menu_model.h"
#include "core/tabstrip/suite_message.h"
#include "core/tabstrip/tab_strip_model.h"
#include "core/tabstrip/window_position.h"

namespace zv::tabs {
class CMDIClient;
class FaviconCache;
}  // namespace zv::tabs

namespace zv::cookies {
class CookieStore;
}  // namespace zv::cookies

namespace zv::records {
class ConfigDatabase;
class BrowsingRecords;
}  // namespace zv::records

namespace zv {

class FrameAddressBar;
class TabStripBridge;
class FrameClosedTabs;
class TabClient;
class TabStripView;
class LTopPanel;
class SuiteMessageListener;

class CMainFrame {
 public:
  struct Options {
    // The features of this build; commands of other features stay disabled.
    FeatureSet features = Feature::kFrame | Feature::kEdit;
    // Called once after the window has been destroyed.
    std::function<void()> onDestroyed;
    // The configuration database; with it the frame has its address bar,
    // search box and recently closed tabs.
    records::ConfigDatabase* database = nullptr;
    // The configuration folder; with it the tabs and the address bar show
    // site icons kept in its "Favicon" folder.
    std::string configFolder;
    // Where the pages' persistent cookies are kept and shared between page
    // hosts; without it they live only as long as each page host.
    cookies::CookieStore* cookieStore = nullptr;
    // Starts the page host of a tab window; empty starts `zorvage <window>`.
    std::function<bool(std::uint64_t tabWindow)> pageHostLauncher;
  };

  explicit CMainFrame(Options options);
  ~CMainFrame();
  CMainFrame(const CMainFrame&) = delete;
  CMainFrame& operator=(const CMainFrame&) = delete;

  GtkWindow* window() const { return GTK_WINDOW(window_); }
  // The X window id (the frame's handle for other processes).
  unsigned long Xid() const;

  TabStripModel& strip() { return strip_; }
  // The client area that owns the tabs; set once before Show().
  void SetTabClient(TabClient* client);

  // Docked areas that later panels fill (empty, hidden boxes until then).
  GtkBox* LeftBarArea() const { return GTK_BOX(leftBar_); }
  GtkBox* LeftPanelArea() const { return GTK_BOX(leftPanel_); }
  GtkBox* RightPanelArea() const { return GTK_BOX(rightPanel_); }
  GtkBox* BottomPanelArea() const { return GTK_BOX(bottomPanel_); }
  LTopPanel& topPanel() { return *topPanel_; }
  // The browsing records over the database given (null without one).
  records::BrowsingRecords* browsingRecords() const { return records_.get(); }
  FrameAddressBar* addressBar() const { return addressBar_.get(); }
  FrameClosedTabs* closedTabs() const { return closedTabs_.get(); }
  tabs::CMDIClient* client() const { return client_.get(); }

  void OpenTab(const std::string& address, const std::optional<std::string>& formText = {});

  // Applies the saved placement (or maximises) and shows the frame.
  void Show();

  void RunCommand(int command);
  // A key press in the frame or forwarded from a page host; true when it
  // was an accelerator.
  bool HandleKey(unsigned keysym, unsigned modifiers);
  // The same with GDK's modifier state.
  bool HandleGdkKey(unsigned keyval, unsigned gdkState);
  // A message from another suite window (or from inside the process).
  void HandleSuiteMessage(const SuiteMessage& message, SuiteSender sender);

  // The close request of the close button and the window manager.
  // Returns false when the user chose to keep the frame open.
  bool RequestClose();

  bool IsMaximized() const { return maximized_; }
  bool IsFullScreen() const { return fullScreen_.has_value(); }
  bool LoggedIn() const { return loggedIn_; }
  // The account picture record: the current user id and the avatar cache
  // the account login fills; message 4029 shows a cached avatar.
  AccountPictures& accountPictures() { return accountPictures_; }
  // The name the login menu shows while logged in (the first remembered
  // account's); the user id is shown while none is set.
  void SetAccountName(std::string name) { accountName_ = std::move(name); }

  // Hooks for later parts.
  using LoginHook = std::function<void(bool loggedIn, std::uint32_t userId)>;
  void AddLoginStateHook(LoginHook hook) { loginHooks_.push_back(std::move(hook)); }
  void AddSecondTimerHook(std::function<void()> hook) { secondHooks_.push_back(std::move(hook)); }
  void SetUpdateCheck(std::function<void()> check) { updateCheck_ = std::move(check); }
  // Commands of other features (search engines, closed tabs, ...): a handler
  // answers true when it ran the command.
  void AddCommandHandler(std::function<bool(int command)> handler) {
    commandHandlers_.push_back(std::move(handler));
  }
  // Adds items to a main-menu submenu each time it is shown (the closed
  // tabs, the search engines).
  using SubmenuFiller = std::function<void(std::vector<MenuItem>& items)>;
  void SetSubmenuFiller(int submenu, SubmenuFiller filler) { fillers_[submenu] = std::move(filler); }

 private:
  void BuildLayout();
  void CreateFavicons();
  GdkPixbuf* SiteIcon(const std::string& address) const;
  CommandContext CurrentContext() const;
  void ShowTabMenu(TabId tab, const GdkEvent* trigger);
  void ShowMainSubmenu(int index, const std::string& anchorAction);
  void ToggleFullScreen();
  void ToggleMaximized();
  void CloseOtherTabs();
  void EditTabNote();
  void ActivateNeighbour(bool next);
  void ApplyLoginState(bool loggedIn, std::uint32_t userId);
  WindowPosition CurrentPlacement() const;
  void ApplyBorder();
  void StopTimers();

  static gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer self);
  static void OnDestroy(GtkWidget*, gpointer self);
  static gboolean OnDraw(GtkWidget* widget, cairo_t* cr, gpointer self);
  static gboolean OnConfigure(GtkWidget*, GdkEventConfigure* event, gpointer self);
  static gboolean OnWindowState(GtkWidget*, GdkEventWindowState* event, gpointer self);
  static gboolean OnButtonPress(GtkWidget*, GdkEventButton* event, gpointer self);
  static gboolean OnMotion(GtkWidget*, GdkEventMotion* event, gpointer self);
  static gboolean OnKeyPress(GtkWidget*, GdkEventKey* event, gpointer self);
  static gboolean OnSecondTimer(gpointer self);
  static gboolean OnUpdateTimer(gpointer self);

  Options options_;
  GtkWidget* window_ = nullptr;
  GtkWidget* outer_ = nullptr;  // everything inside the border
  GtkWidget* middle_ = nullptr;
  GtkWidget* leftBar_ = nullptr;
  GtkWidget* leftPanel_ = nullptr;
  GtkWidget* clientSlot_ = nullptr;
  GtkWidget* rightPanel_ = nullptr;
  GtkWidget* bottomPanel_ = nullptr;
  TabStripModel strip_;
  std::unique_ptr<TabStripView> stripView_;
  std::unique_ptr<LTopPanel> topPanel_;
  std::unique_ptr<SuiteMessageListener> listener_;
  std::unique_ptr<records::BrowsingRecords> records_;
  std::unique_ptr<FrameAddressBar> addressBar_;
  std::unique_ptr<FrameClosedTabs> closedTabs_;
  std::unique_ptr<TabStripBridge> bridge_;
  std::unique_ptr<tabs::FaviconCache> favicons_;
  std::unique_ptr<tabs::CMDIClient> client_;
  TabClient* tabs_ = nullptr;

  bool maximized_ = false;
  bool iconified_ = false;
  bool gtkFullScreen_ = false;
  ScreenRect normalRect_;          // last placement while neither maximised nor full screen
  std::optional<WindowPosition> fullScreen_;  // placement from before full screen
  bool closing_ = false;
  bool loggedIn_ = false;
  std::string accountName_;
  AccountPictures accountPictures_;
  guint secondTimer_ = 0;
  guint updateTimer_ = 0;
  std::vector<LoginHook> loginHooks_;
  std::vector<std::function<void()>> secondHooks_;
  std::function<void()> updateCheck_;
  std::vector<std::function<bool(int)>> commandHandlers_;
  std::map<int, SubmenuFiller> fillers_;
};

}  // namespace zv
