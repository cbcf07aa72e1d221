/*
 * Builds and runs the browser's undecorated top-level window: the top panel with the tab strip,
 * the side and bottom slots, the tab client, and the border, move, resize, maximise and
 * full-screen handling the window manager would otherwise provide. Menu and accelerator commands
 * go through RunCommand, which checks QueryCommand against the strip and login state and falls
 * back to handlers the address bar and closed-tabs parts register. Construction runs in order:
 * layout and favicon cache, then the database-backed parts, then the realized window, the tab
 * client and the timers. The destructor takes them down in reverse.
 */
#include "core/frame/main_frame.h"

#include <X11/Xutil.h>
#include <gdk/gdkx.h>

#include "core/frame/command_menu.h"
#include "core/frame/frame_address_bar.h"
#include "core/frame/frame_closed_tabs.h"
#include "core/frame/frame_settings.h"
#include "core/frame/login_button.h"
#include "core/frame/main_close_dlg.h"
#include "core/frame/tab_client.h"
#include "core/frame/tab_prefix_dlg.h"
#include "core/frame/tab_strip_bridge.h"
#include "core/tabs/address_rules.h"
#include "core/tabs/favicon_cache.h"
#include "core/tabs/mdi_client.h"
#include "core/frame/suite_message_listener.h"
#include "core/frame/tab_strip_view.h"
#include "core/frame/top_panel.h"
#include "core/frame/window_stacker.h"
#include "core/tabstrip/accelerator_table.h"
#include "core/tabstrip/command_ids.h"
#include "core/tabstrip/frame_hit_test.h"
#include "core/tabstrip/main_menu_model.h"
#include "core/tabstrip/tab_note.h"
#include "core/records/browsing_records.h"
#include "platform/launch.h"
#include "ui/skin/skin.h"
#include "ui/toolkit/my_top_tip.h"

namespace zv {
namespace {

constexpr const char* kWindowClass = "Plexoge_brevaltuno";
constexpr guint kSecondTimerMs = 1000;
constexpr guint kUpdateTimerMs = 300000;

// Pages the tool row opens on the product site and the small-games portal.
constexpr const char* kServerListPage = "http://www.zorvage.com/llq/kf/";
constexpr const char* kGameDirectoryPage = "http://www.zorvage.com/llq/yxdq/";
constexpr const char* kSmallGamesPage = "http://www.zorvage.com/xyx/";
// The product site sets its cookies for the whole domain.
std::string ProductCookieDomain() { return "." + std::string(tabs::kProductSiteDomain); }

// Collects each monitor's geometry as left/top/right/bottom, so a 1920×1080 monitor at 0,0 gives
// {0, 0, 1920, 1080}.
std::vector<ScreenRect> MonitorRects(GtkWidget* widget) {
  std::vector<ScreenRect> rects;
  GdkDisplay* display = gtk_widget_get_display(widget);
  for (int i = 0; i < gdk_display_get_n_monitors(display); ++i) {
    GdkRectangle area;
    gdk_monitor_get_geometry(gdk_display_get_monitor(display, i), &area);
    rects.push_back({area.x, area.y, area.x + area.width, area.y + area.height});
  }
  return rects;
}

// Maps a border zone to the edge GTK resizes from. Bottom-right and inside both fall through to
// south-east, but OnButtonPress returns before a drag for inside.
GdkWindowEdge EdgeForZone(FrameZone zone) {
  switch (zone) {
    case FrameZone::kLeft: return GDK_WINDOW_EDGE_WEST;
    case FrameZone::kRight: return GDK_WINDOW_EDGE_EAST;
    case FrameZone::kTop: return GDK_WINDOW_EDGE_NORTH;
    case FrameZone::kTopLeft: return GDK_WINDOW_EDGE_NORTH_WEST;
    case FrameZone::kTopRight: return GDK_WINDOW_EDGE_NORTH_EAST;
    case FrameZone::kBottom: return GDK_WINDOW_EDGE_SOUTH;
    case FrameZone::kBottomLeft: return GDK_WINDOW_EDGE_SOUTH_WEST;
    case FrameZone::kBottomRight:
    case FrameZone::kInside: break;
  }
  return GDK_WINDOW_EDGE_SOUTH_EAST;
}

// Translates GDK modifier bits into the accelerator table's bits. Alt is GDK's MOD1 mask, and any
// other modifier is dropped.
unsigned ModifiersOf(guint state) {
  unsigned modifiers = kModNone;
  if (state & GDK_CONTROL_MASK) modifiers |= kModCtrl;
  if (state & GDK_SHIFT_MASK) modifiers |= kModShift;
  if (state & GDK_MOD1_MASK) modifiers |= kModAlt;
  return modifiers;
}

// True only when an executable of that name sits in the program folder. This decides whether the
// clock and snapshot buttons are enabled.
bool ProgramExists(const char* name) {
  const std::string path = ProgramFolder() + "/" + name;
  return g_file_test(path.c_str(), G_FILE_TEST_IS_EXECUTABLE);
}

}  // namespace

CMainFrame::CMainFrame(Options options) : options_(std::move(options)) {
  window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window_), "Qv浏览器");
  gtk_window_set_decorated(GTK_WINDOW(window_), FALSE);
  gtk_widget_set_app_paintable(window_, TRUE);
  GdkGeometry limits{};
  limits.min_width = kFrameMinWidth;
  limits.min_height = kFrameMinHeight;
  // The minimum size the window manager enforces. Show applies the same floor to the default
  // rectangle.
  gtk_window_set_geometry_hints(GTK_WINDOW(window_), nullptr, &limits, GDK_HINT_MIN_SIZE);
  gtk_widget_add_events(window_, GDK_BUTTON_PRESS_MASK | GDK_POINTER_MOTION_MASK |
                                     GDK_STRUCTURE_MASK | GDK_KEY_PRESS_MASK);

  // BuildLayout must come first, because the address bar and closed tabs use topPanel(). The
  // favicon cache must exist before the address bar's icon lookup and the client hooks use it.
  BuildLayout();
  CreateFavicons();
  if (options_.database) {
    // With a database, search and the closed list become available features; CurrentContext passes
    // these to QueryCommand.
    options_.features = options_.features | Feature::kSearch | Feature::kClosedList;
    records_ = std::make_unique<records::BrowsingRecords>(*options_.database);
    // tabs_ is still null at this point because the client is attached further down, so the
    // navigate action checks it.
    addressBar_ = std::make_unique<FrameAddressBar>(
        *this, *options_.database,
        FrameAddressBar::Actions{[this](const std::string& text) {
                                   if (tabs_) tabs_->NavigateActive(text);
                                 },
                                 [this](const std::string& address) { OpenTab(address); },
                                 [this](const std::string& address) { return SiteIcon(address); }});
    closedTabs_ = std::make_unique<FrameClosedTabs>(
        *this, *records_, [this](const std::string& address) { OpenTab(address); });
  }

  g_signal_connect(window_, "delete-event", G_CALLBACK(OnDelete), this);
  g_signal_connect(window_, "destroy", G_CALLBACK(OnDestroy), this);
  g_signal_connect(window_, "draw", G_CALLBACK(OnDraw), this);
  g_signal_connect(window_, "configure-event", G_CALLBACK(OnConfigure), this);
  g_signal_connect(window_, "window-state-event", G_CALLBACK(OnWindowState), this);
  g_signal_connect(window_, "button-press-event", G_CALLBACK(OnButtonPress), this);
  g_signal_connect(window_, "motion-notify-event", G_CALLBACK(OnMotion), this);
  g_signal_connect(window_, "key-press-event", G_CALLBACK(OnKeyPress), this);

  // The window class other suite programs look for.
  gtk_widget_realize(window_);
  // The class hint is set through Xlib on the realized window's X id, so this relies on GDK's X11
  // backend.
  XClassHint hint{const_cast<char*>("zorvage"), const_cast<char*>(kWindowClass)};
  GdkWindow* gdkWindow = gtk_widget_get_window(window_);
  XSetClassHint(GDK_WINDOW_XDISPLAY(gdkWindow), GDK_WINDOW_XID(gdkWindow), &hint);

  // The client area with the tabs, inside the realized frame.
  bridge_ = std::make_unique<TabStripBridge>(*this);
  // The client reports to the frame through the bridge and shares the records, favicons and cookie
  // store. records_ and favicons_ are null when there is no database or no config folder.
  tabs::CMDIClient::Hooks hooks;
  hooks.frame = bridge_.get();
  hooks.records = records_.get();
  hooks.favicons = favicons_.get();
  hooks.cookie_store = options_.cookieStore;
  client_ = std::make_unique<tabs::CMDIClient>(hooks, options_.pageHostLauncher);
  // New tabs take a page host that is already running.
  client_->KeepSparePage(true);
  // SetTabClient then packs the bridge's widget into the client slot and makes the bridge the
  // target of every tab operation.
  bridge_->Attach(client_.get());
  SetTabClient(bridge_.get());

  WindowStacker::Install(window_);
  listener_ = SuiteMessageListener::Start(*this);
  // The source ids are kept so StopTimers can remove them on close, on destroy or in the
  // destructor.
  secondTimer_ = g_timeout_add(kSecondTimerMs, OnSecondTimer, this);
  updateTimer_ = g_timeout_add(kUpdateTimerMs, OnUpdateTimer, this);
}

// Tears down in reverse order of construction. Timers and the listener stop first, so no callback
// reaches parts being destroyed.
CMainFrame::~CMainFrame() {
  StopTimers();
  listener_.reset();
  tabs_ = nullptr;
  client_.reset();  // closes the tabs (their records go to the closed list)
  bridge_.reset();
  closedTabs_.reset();
  addressBar_.reset();
  favicons_.reset();  // after everything that shows its images
  if (window_) {
    // Disconnecting first keeps gtk_widget_destroy from running OnDestroy on a frame that is
    // mid-destruction. window_ is already null if OnDestroy ran earlier.
    g_signal_handlers_disconnect_by_data(window_, this);
    gtk_widget_destroy(window_);
  }
}

void CMainFrame::CreateFavicons() {
  // Without a config folder there is no cache, so SiteIcon and the client's favicon hook both get
  // null.
  if (options_.configFolder.empty()) return;
  // The skin's default icon, as the picture the cache hands out for pages without one.
  const skin::SkinImage image = skin::LoadSkinImage("Favicon/newpage.ico");
  // The skin image is copied into a pixbuf for the cache. The frame's own reference is dropped
  // once the cache has been built.
  GdkPixbuf* defaultIcon =
      image ? gdk_pixbuf_get_from_surface(image.surface(), 0, 0, image.width(), image.height())
            : nullptr;
  favicons_ = std::make_unique<tabs::FaviconCache>(
      options_.configFolder, defaultIcon, [this](const std::string& iconUrl, GdkPixbuf* icon) {
        if (client_) client_->IconLoaded(iconUrl, icon);
        if (addressBar_) addressBar_->SiteIconLoaded();
      });
  if (defaultIcon) g_object_unref(defaultIcon);
}

GdkPixbuf* CMainFrame::SiteIcon(const std::string& address) const {
  // Without a favicon cache, every address gets null.
  return favicons_ ? favicons_->IconFor(address, false) : nullptr;
}

unsigned long CMainFrame::Xid() const { return GDK_WINDOW_XID(gtk_widget_get_window(window_)); }

void CMainFrame::BuildLayout() {
  // Strip handlers forward to the tab client when one is attached. Closing from the strip obeys
  // the same lock rule as the close command.
  stripView_ = std::make_unique<TabStripView>(
      strip_, TabStripView::Handlers{
                  [this](TabId tab) {
                    if (tabs_) tabs_->ActivateTab(tab);
                  },
                  [this](TabId tab) {
                    if (tabs_ && strip_.MayCloseByCommand(tab)) tabs_->CloseTab(tab);
                  },
                  [this](TabId tab, const GdkEvent* event) { ShowTabMenu(tab, event); },
                  [this] { RunCommand(cmd::kNewTab); },
                  [this](TabId tab) { return tabs_ ? tabs_->TabIcon(tab) : nullptr; }});
  // Panel actions map to window operations, submenus anchored under the pressed button, tab
  // navigation (ignored without a client), commands, or fixed pages. Unknown action names do
  // nothing.
  topPanel_ = std::make_unique<LTopPanel>(
      stripView_->widget(), [this](const std::string& action) {
        // Close is deferred to an idle callback. RequestClose may run a modal dialog and destroy
        // the window, so it runs outside the panel's own event handler.
        if (action == "close") g_idle_add(+[](gpointer self) -> gboolean {
              static_cast<CMainFrame*>(self)->RequestClose();
              return G_SOURCE_REMOVE;
            }, this);
        else if (action == "maximize") ToggleMaximized();
        else if (action == "minimize") gtk_window_iconify(GTK_WINDOW(window_));
        else if (action == "menu") ShowMainSubmenu(kMenuMain, action);
        else if (action == "login") ShowMainSubmenu(kMenuLogin, action);
        else if (action == "closedlist") ShowMainSubmenu(kMenuClosed, action);
        else if (action == "speedmenu") ShowMainSubmenu(kMenuSpeed, action);
        else if (action == "back" && tabs_) tabs_->GoBack();
        else if (action == "forward" && tabs_) tabs_->GoForward();
        else if (action == "refresh" && tabs_) tabs_->Refresh();
        else if (action == "newaccount") RunCommand(cmd::kNewAccountTab);
        else if (action == "fullscreen") RunCommand(cmd::kFullScreen);
        else if (action == "kaifu") OpenTab(kServerListPage);
        else if (action == "smallgame") OpenTab(kSmallGamesPage);
        else if (action == "gamedirectory") OpenTab(kGameDirectoryPage);
        else if (action == "clock") LaunchProgram("wakebell", std::nullopt);
        else if (action == "snapshot") LaunchProgram("snapframe", std::nullopt);
      });
  // A double click toggles maximise. A single press starts a window-manager move, except in full
  // screen.
  topPanel_->SetCaptionPressHandler([this](const GdkEventButton* event) {
    if (event->type == GDK_2BUTTON_PRESS) {
      ToggleMaximized();
    } else if (event->type == GDK_BUTTON_PRESS && !IsFullScreen()) {
      gtk_window_begin_move_drag(window(), static_cast<int>(event->button),
                                 static_cast<int>(event->x_root), static_cast<int>(event->y_root),
                                 event->time);
    }
  });
  // The frame starts with the default head; ApplyLoginState swaps it on login.
  topPanel_->LoginButton().SetHead(accountPictures_.DefaultHead());
  // Buttons whose features are not in this build show, disabled.
  for (const char* action : {"undo", "speeddown", "speedup", "speedsettings", "search", "leftbar",
                             "favorites", "mygames", "savegame", "autosay", "back", "forward"})
    topPanel_->SetActionEnabled(action, false);
  topPanel_->SetActionEnabled("clock", ProgramExists("wakebell"));
  topPanel_->SetActionEnabled("snapshot", ProgramExists("snapframe"));

  // Layout is the top panel, then a middle row of left bar, left panel, client slot and right
  // panel, then the bottom panel. Only the middle row and the client slot expand.
  outer_ = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  gtk_box_pack_start(GTK_BOX(outer_), topPanel_->widget(), FALSE, FALSE, 0);
  middle_ = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
  leftBar_ = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  leftPanel_ = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  clientSlot_ = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  rightPanel_ = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  gtk_box_pack_start(GTK_BOX(middle_), leftBar_, FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(middle_), leftPanel_, FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(middle_), clientSlot_, TRUE, TRUE, 0);
  gtk_box_pack_start(GTK_BOX(middle_), rightPanel_, FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(outer_), middle_, TRUE, TRUE, 0);
  bottomPanel_ = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
  gtk_box_pack_start(GTK_BOX(outer_), bottomPanel_, FALSE, FALSE, 0);
  gtk_container_add(GTK_CONTAINER(window_), outer_);
  gtk_widget_show(outer_);
  gtk_widget_show(middle_);
  gtk_widget_show(clientSlot_);
  // The side panels stay hidden until their parts fill and show them.
  ApplyBorder();
}

void CMainFrame::SetTabClient(TabClient* client) {
  tabs_ = client;
  // A null client, or one without a widget, only changes the command target; nothing is packed
  // into the slot.
  if (GtkWidget* child = client ? client->Widget() : nullptr) {
    gtk_box_pack_start(GTK_BOX(clientSlot_), child, TRUE, TRUE, 0);
    gtk_widget_show(child);
  }
}

void CMainFrame::Show() {
  const std::vector<ScreenRect> monitors = MonitorRects(window_);
  // A saved placement is applied as the normal rectangle first and then maximised if it was saved
  // that way, so unmaximising returns to the saved size.
  if (const auto position = FrameSettings::LoadPosition(monitors)) {
    normalRect_ = position->normal;
    gtk_window_move(GTK_WINDOW(window_), normalRect_.left, normalRect_.top);
    gtk_window_resize(GTK_WINDOW(window_), normalRect_.Width(), normalRect_.Height());
    if (position->Maximized()) gtk_window_maximize(GTK_WINDOW(window_));
  } else {
    // The normal size the frame restores to when it has none saved.
    const ScreenRect& screen = monitors.empty() ? ScreenRect{0, 0, 1024, 768} : monitors[0];
    // The default is the first monitor inset by an eighth on each side. For 1920×1080 at 0,0 that
    // is {240, 135, 1680, 945}, a 1440×810 window. With no monitors, 1024×768 is used.
    normalRect_ = {screen.left + screen.Width() / 8, screen.top + screen.Height() / 8,
                   screen.right - screen.Width() / 8, screen.bottom - screen.Height() / 8};
    // Small screens still get at least the window's minimum size.
    normalRect_.right = std::max(normalRect_.right, normalRect_.left + kFrameMinWidth);
    normalRect_.bottom = std::max(normalRect_.bottom, normalRect_.top + kFrameMinHeight);
    gtk_window_move(GTK_WINDOW(window_), normalRect_.left, normalRect_.top);
    gtk_window_resize(GTK_WINDOW(window_), normalRect_.Width(), normalRect_.Height());
    // With nothing saved, the frame starts maximised over the default rectangle it will restore
    // to.
    gtk_window_maximize(GTK_WINDOW(window_));
  }
  gtk_widget_show(window_);
  gtk_window_present(GTK_WINDOW(window_));
}

void CMainFrame::ApplyBorder() {
  // The border exists only when neither maximised nor in full screen. The same test decides what
  // OnDraw paints and whether the hit test finds resize edges.
  const bool bordered = !maximized_ && !gtkFullScreen_;
  gtk_container_set_border_width(GTK_CONTAINER(window_), bordered ? kFrameBorderWidth : 0);
  topPanel_->SetFrameMaximized(maximized_);
  gtk_widget_queue_draw(window_);
}

CommandContext CMainFrame::CurrentContext() const {
  // Snapshot of strip, feature and login state that QueryCommand uses to enable and label
  // commands.
  CommandContext context;
  context.features = options_.features;
  context.tabCount = static_cast<int>(strip_.Count());
  context.hasActiveTab = strip_.Active().has_value();
  const auto contextTab = strip_.ContextTab();
  context.hasContextTab = contextTab.has_value();
  context.contextTabLocked = contextTab && strip_.IsLocked(*contextTab);
  context.allTabsLocked = strip_.AllLocked();
  context.loggedIn = loggedIn_;
  return context;
}

void CMainFrame::ShowTabMenu(TabId tab, const GdkEvent* trigger) {
  // The context tab is set before the menu is built, because CurrentContext and the tab commands
  // run from this menu read it.
  strip_.SetContextTab(tab);
  const std::vector<MenuItem> menu = BuildMainMenu();
  PopUpMenu(BuildCommandMenu(menu[kMenuTab].children, CurrentContext(),
                             [this](int command) { RunCommand(command); }),
            trigger);
}

void CMainFrame::ShowMainSubmenu(int index, const std::string& anchorAction) {
  std::vector<MenuItem> menu = BuildMainMenu();
  if (index == kMenuLogin && loggedIn_) {
    // Logged in: the account name, the member centre and log out replace
    // the login item.
    MenuItem name;
    name.command = cmd::kAccountName;
    // Without a known account name, the current user id is shown instead.
    name.text = accountName_.empty() ? std::to_string(accountPictures_.CurrentUserId()) : accountName_;
    MenuItem member;
    member.command = cmd::kMemberCentre;
    MenuItem logout;
    logout.command = cmd::kLogout;
    // Labels come from QueryCommand with an empty context; only their text is used here.
    member.text = QueryCommand(cmd::kMemberCentre, {}).text;
    logout.text = QueryCommand(cmd::kLogout, {}).text;
    menu[kMenuLogin].children = {name, member, logout};
  }
  // Submenus such as the search engines and closed tabs are filled by whichever part registered a
  // filler for that index.
  if (const auto filler = fillers_.find(index); filler != fillers_.end())
    filler->second(menu[static_cast<std::size_t>(index)].children);
  topPanel_->PopUpBelow(anchorAction,
                        BuildCommandMenu(menu[static_cast<std::size_t>(index)].children,
                                         CurrentContext(), [this](int command) { RunCommand(command); }));
}

void CMainFrame::OpenTab(const std::string& address, const std::optional<std::string>& formText) {
  if (tabs_) tabs_->OpenTab(address, formText);
}

void CMainFrame::RunCommand(int command) {
  // The enabled check comes first, so a key cannot run a command the menu would show disabled.
  const CommandState state = QueryCommand(command, CurrentContext());
  if (!state.enabled) return;
  const auto context = strip_.ContextTab();
  switch (command) {
    case cmd::kNewTab:
      OpenTab("about:blank");
      break;
    case cmd::kNewAccountTab:
      // Opens the active tab's address again in a new tab.
      if (tabs_ && strip_.Active()) OpenTab(tabs_->TabAddress(*strip_.Active()));
      break;
    case cmd::kNextTab:
    case cmd::kPreviousTab:
      ActivateNeighbour(command == cmd::kNextTab);
      break;
    case cmd::kCloseTab:
      // Acts on the context tab, which need not be the active one, and respects its lock.
      if (tabs_ && context && strip_.MayCloseByCommand(*context)) tabs_->CloseTab(*context);
      break;
    case cmd::kCloseOtherTabs:
      CloseOtherTabs();
      break;
    case cmd::kTabNote:
      EditTabNote();
      break;
    case cmd::kLockTab:
      if (context) strip_.SetLocked(*context, !strip_.IsLocked(*context));
      break;
    case cmd::kLockAllTabs:
      strip_.ToggleLockAll();
      break;
    case cmd::kFullScreen:
      ToggleFullScreen();
      break;
    // The first registered handler that accepts the command stops the search; an unaccepted
    // command does nothing.
    default:
      // Edit commands go to the focused entry by GTK's own bindings.
      for (const auto& handler : commandHandlers_)
        if (handler(command)) break;
      break;
  }
}

void CMainFrame::ActivateNeighbour(bool next) {
  const auto active = strip_.Active();
  if (!active || !tabs_) return;
  // An empty result from the strip (no neighbour) leaves the active tab unchanged.
  const auto target = next ? strip_.NextOf(*active) : strip_.PreviousOf(*active);
  if (target) tabs_->ActivateTab(*target);
}

void CMainFrame::CloseOtherTabs() {
  const auto context = strip_.ContextTab();
  if (!context || !tabs_) return;
  const CloseOthersPlan plan = strip_.PlanCloseOthers(*context);
  // A surviving tab is activated before anything closes. Each planned tab is checked again just
  // before closing, so a tab already gone is skipped.
  if (plan.activateFirst) tabs_->ActivateTab(*plan.activateFirst);
  for (TabId tab : plan.close)
    if (strip_.Contains(tab)) tabs_->CloseTab(tab);
}

void CMainFrame::EditTabNote() {
  const auto context = strip_.ContextTab();
  if (!context || !tabs_) return;
  // Runs a modal dialog seeded with the note taken from the tab's current prefix. An empty result
  // means the edit was cancelled.
  const auto note = CTabPrefixDlg::Ask(window(), NoteFromPrefix(tabs_->TabNotePrefix(*context)));
  // The tab may have closed while the dialog was open.
  if (!note || !strip_.Contains(*context)) return;
  tabs_->SetTabNotePrefix(*context, PrefixFromNote(*note));
}

bool CMainFrame::HandleKey(unsigned keysym, unsigned modifiers) {
  const auto command = FindAccelerator(keysym, modifiers);
  // Edit accelerators are not handled here. Returning false lets the key reach the focused entry's
  // own GTK bindings.
  if (!command || FeatureOf(*command) == Feature::kEdit) return false;
  RunCommand(*command);
  return true;
}

bool CMainFrame::HandleGdkKey(unsigned keyval, unsigned gdkState) {
  return HandleKey(keyval, ModifiersOf(gdkState));
}

void CMainFrame::HandleSuiteMessage(const SuiteMessage& message, SuiteSender sender) {
  // Messages that do not decode are dropped.
  const auto request = DecodeSuiteMessage(message, sender);
  if (!request) return;
  using Kind = SuiteRequest::Kind;
  switch (request->kind) {
    case Kind::kOpenUrl:
      OpenTab(request->url, request->formText);
      break;
    case Kind::kLoginState:
      ApplyLoginState(request->flag, static_cast<std::uint32_t>(request->value));
      break;
    case Kind::kShowAvatar:
      // The head changes only when that avatar is already cached; otherwise it stays as it is.
      if (const auto avatar = accountPictures_.Cached(static_cast<std::uint32_t>(request->value)))
        topPanel_->LoginButton().SetHead(*avatar);
      break;
    default:
      break;  // the other requests belong to features not in this build
  }
}

void CMainFrame::ApplyLoginState(bool loggedIn, std::uint32_t userId) {
  loggedIn_ = loggedIn;
  // Logging out always records user id 0, whatever id the message carried.
  if (!loggedIn) userId = 0;
  accountPictures_.SetCurrentUserId(userId);
  topPanel_->SetAlternatePicture("login", loggedIn);
  topPanel_->LoginButton().SetHead(loggedIn ? accountPictures_.PictureForAccount(userId)
                                            : accountPictures_.DefaultHead());
  // Pages forget the account: its user-name and user-id cookies are emptied.
  if (!loggedIn && client_) client_->BroadcastCookies(LogoutCookieText(ProductCookieDomain()));
  // Hooks get the normalised id, so they see 0 on logout.
  for (const LoginHook& hook : loginHooks_) hook(loggedIn_, userId);
}

void CMainFrame::ToggleMaximized() {
  // Ignored in full screen. Leaving full screen restores the remembered state instead.
  if (IsFullScreen()) return;
  if (maximized_)
    gtk_window_unmaximize(GTK_WINDOW(window_));
  else
    gtk_window_maximize(GTK_WINDOW(window_));
}

void CMainFrame::ToggleFullScreen() {
  if (!fullScreen_) {
    // fullScreen_ both marks the mode and holds the placement to restore. It is taken before any
    // state change, so it reflects the window as it was.
    fullScreen_ = CurrentPlacement();
    gtk_widget_hide(topPanel_->widget());
    gtk_widget_hide(bottomPanel_);
    gtk_window_fullscreen(GTK_WINDOW(window_));
    // The top tip is the way out of full screen, because the panel and its buttons are hidden.
    MyTopTip::Instance().SetClickHandler([this] {
      if (IsFullScreen()) RunCommand(cmd::kFullScreen);
    });
    MyTopTip::Instance().Show();
  } else {
    MyTopTip::Instance().Hide();
    // Copied before the reset. fullScreen_ must be empty before the GTK calls, so CurrentPlacement
    // and OnConfigure treat the window as normal again.
    const WindowPosition before = *fullScreen_;
    fullScreen_.reset();
    gtk_widget_show(topPanel_->widget());
    gtk_widget_show(bottomPanel_);
    gtk_window_unfullscreen(GTK_WINDOW(window_));
    if (before.Maximized()) {
      gtk_window_maximize(GTK_WINDOW(window_));
    } else {
      // Unmaximises first, then moves and resizes to the normal rectangle from before full screen.
      gtk_window_unmaximize(GTK_WINDOW(window_));
      gtk_window_move(GTK_WINDOW(window_), before.normal.left, before.normal.top);
      gtk_window_resize(GTK_WINDOW(window_), before.normal.Width(), before.normal.Height());
    }
  }
}

WindowPosition CMainFrame::CurrentPlacement() const {
  // Closing in full screen keeps the placement from before it.
  if (fullScreen_) return *fullScreen_;
  WindowPosition position;
  // Maximised takes priority over minimised when both flags are set.
  position.showState = maximized_ ? kShowMaximized : iconified_ ? kShowMinimized : kShowNormal;
  position.normal = normalRect_;
  return position;
}

bool CMainFrame::RequestClose() {
  // A second request while closing only reports success.
  if (closing_) return true;
  // Asks only with two or more tabs, and only if the user has not opted out. Cancelling keeps the
  // frame open and returns false.
  if (strip_.Count() >= 2 && !FrameSettings::SkipCloseQuestion()) {
    const CMainCloseDlg::Answer answer =
        CMainCloseDlg::Ask(window(), static_cast<int>(strip_.Count()));
    if (!answer.close) return false;
    if (answer.dontAskAgain) FrameSettings::SetSkipCloseQuestion();
  }
  // The flag is set before the dialog-free teardown, so the idle close or a delete event arriving
  // meanwhile cannot start it again.
  closing_ = true;
  StopTimers();
  if (fullScreen_) MyTopTip::Instance().Hide();
  // Saved before the window goes away, because CurrentPlacement reads flags that OnWindowState and
  // OnConfigure keep.
  FrameSettings::SavePosition(CurrentPlacement());
  gtk_widget_hide(window_);
  if (client_) client_->LetStartingPageHostsArrive();
  // Destroying emits destroy, so OnDestroy then clears the client pointer and runs onDestroyed.
  gtk_widget_destroy(window_);
  return true;
}

void CMainFrame::StopTimers() {
  if (secondTimer_) g_source_remove(secondTimer_);
  if (updateTimer_) g_source_remove(updateTimer_);
  // Both ids are zeroed, so later calls from destroy or the destructor remove nothing twice.
  secondTimer_ = updateTimer_ = 0;
}

gboolean CMainFrame::OnDelete(GtkWidget*, GdkEvent*, gpointer data) {
  static_cast<CMainFrame*>(data)->RequestClose();
  return TRUE;  // RequestClose destroys the window itself when it closes
}

void CMainFrame::OnDestroy(GtkWidget*, gpointer data) {
  auto* self = static_cast<CMainFrame*>(data);
  // Clears what refers to the gone window. A null window_ keeps the destructor from destroying it
  // again.
  self->tabs_ = nullptr;
  self->StopTimers();
  self->listener_.reset();
  self->window_ = nullptr;
  if (self->options_.onDestroyed) self->options_.onDestroyed();
}

gboolean CMainFrame::OnDraw(GtkWidget* widget, cairo_t* cr, gpointer data) {
  auto* self = static_cast<CMainFrame*>(data);
  const int width = gtk_widget_get_allocated_width(widget);
  const int height = gtk_widget_get_allocated_height(widget);
  // Fills the whole window with the background, then paints the border ring. The even-odd rule
  // fills only the band between the outer and inner rectangles.
  cairo_set_source_rgb(cr, 0xf6 / 255.0, 0xf8 / 255.0, 0xfc / 255.0);
  cairo_paint(cr);
  if (!self->maximized_ && !self->gtkFullScreen_) {
    // The border ring.
    cairo_set_source_rgb(cr, 160 / 255.0, 181 / 255.0, 210 / 255.0);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_rectangle(cr, 0, 0, width, height);
    cairo_rectangle(cr, kFrameBorderWidth, kFrameBorderWidth, width - 2 * kFrameBorderWidth,
                    height - 2 * kFrameBorderWidth);
    cairo_fill(cr);
  }
  // Returning FALSE lets the child widgets draw over this background.
  return FALSE;
}

gboolean CMainFrame::OnConfigure(GtkWidget* widget, GdkEventConfigure* event, gpointer data) {
  auto* self = static_cast<CMainFrame*>(data);
  const GdkWindowState state = gdk_window_get_state(gtk_widget_get_window(widget));
  const bool plain = !(state & (GDK_WINDOW_STATE_MAXIMIZED | GDK_WINDOW_STATE_FULLSCREEN |
                                GDK_WINDOW_STATE_ICONIFIED));
  // Only a plain window updates normalRect_. Both GDK's state and the cached flags are checked, so
  // maximising or full screen never overwrites the size to restore.
  if (plain && !self->maximized_ && !self->gtkFullScreen_ && !self->fullScreen_) {
    int x = 0, y = 0;
    gtk_window_get_position(GTK_WINDOW(widget), &x, &y);
    self->normalRect_ = {x, y, x + event->width, y + event->height};
  }
  return FALSE;
}

gboolean CMainFrame::OnWindowState(GtkWidget*, GdkEventWindowState* event, gpointer data) {
  auto* self = static_cast<CMainFrame*>(data);
  // These cached flags are read by ApplyBorder, OnDraw, the hit tests and CurrentPlacement.
  self->maximized_ = event->new_window_state & GDK_WINDOW_STATE_MAXIMIZED;
  self->iconified_ = event->new_window_state & GDK_WINDOW_STATE_ICONIFIED;
  self->gtkFullScreen_ = event->new_window_state & GDK_WINDOW_STATE_FULLSCREEN;
  self->ApplyBorder();
  return FALSE;
}

gboolean CMainFrame::OnButtonPress(GtkWidget* widget, GdkEventButton* event, gpointer data) {
  auto* self = static_cast<CMainFrame*>(data);
  // Only a single primary-button press can start a resize; double clicks and other buttons pass
  // on.
  if (event->type != GDK_BUTTON_PRESS || event->button != GDK_BUTTON_PRIMARY) return FALSE;
  const FrameZone zone = HitTestFrameBorder(
      static_cast<int>(event->x), static_cast<int>(event->y), gtk_widget_get_allocated_width(widget),
      gtk_widget_get_allocated_height(widget), !self->maximized_ && !self->gtkFullScreen_);
  // Presses inside the border go on to the child widgets.
  if (zone == FrameZone::kInside) return FALSE;
  gtk_window_begin_resize_drag(self->window(), EdgeForZone(zone), static_cast<int>(event->button),
                               static_cast<int>(event->x_root), static_cast<int>(event->y_root),
                               event->time);
  return TRUE;
}

gboolean CMainFrame::OnMotion(GtkWidget* widget, GdkEventMotion* event, gpointer data) {
  auto* self = static_cast<CMainFrame*>(data);
  GdkWindow* gdkWindow = gtk_widget_get_window(widget);
  // Only motion over the frame's own GDK window sets its cursor; motion reported for child windows
  // is ignored.
  if (event->window != gdkWindow) return FALSE;
  const FrameZone zone = HitTestFrameBorder(
      static_cast<int>(event->x), static_cast<int>(event->y), gtk_widget_get_allocated_width(widget),
      gtk_widget_get_allocated_height(widget), !self->maximized_ && !self->gtkFullScreen_);
  const char* name = CursorNameForZone(zone);
  // A zone without a cursor name sets a null cursor, so the window falls back to its parent's
  // cursor.
  GdkCursor* cursor = name ? gdk_cursor_new_from_name(gdk_window_get_display(gdkWindow), name) : nullptr;
  gdk_window_set_cursor(gdkWindow, cursor);
  // The window keeps its own reference to the cursor, so the local one is released.
  if (cursor) g_object_unref(cursor);
  return FALSE;
}

gboolean CMainFrame::OnKeyPress(GtkWidget*, GdkEventKey* event, gpointer data) {
  return static_cast<CMainFrame*>(data)->HandleGdkKey(event->keyval, event->state);
}

gboolean CMainFrame::OnSecondTimer(gpointer data) {
  auto* self = static_cast<CMainFrame*>(data);
  // Runs every registered hook once a second, until StopTimers removes the source.
  for (const auto& hook : self->secondHooks_) hook();
  return G_SOURCE_CONTINUE;
}

gboolean CMainFrame::OnUpdateTimer(gpointer data) {
  auto* self = static_cast<CMainFrame*>(data);
  // Runs the update check, if one is set, every 300000 ms (five minutes).
  if (self->updateCheck_) self->updateCheck_();
  return G_SOURCE_CONTINUE;
}

}  // namespace zv
