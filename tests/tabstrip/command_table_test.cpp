/*
 * Checks the tab-strip command layer against fixed expectations. QueryCommand reports known,
 * enabled, checked and text for a command id in a CommandContext, and FeatureOf maps id ranges to
 * features. ZoomPercentOf maps zoom ids to percents, FindAccelerator maps a keysym and modifier
 * mask to a command, and BuildMainMenu builds the menu tree. The menu test ties these together:
 * every command found anywhere in the menu must be known to QueryCommand and must appear only
 * once.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/tabstrip/accelerator_table.h"
#include "core/tabstrip/command_ids.h"
#include "core/tabstrip/command_table.h"
#include "core/tabstrip/main_menu_model.h"

namespace zv {
namespace {

// A FeatureSet holding only the frame bit, so in most rows below the tab rules, not a missing
// feature, decide whether a command is enabled.
constexpr FeatureSet kFrameOnly = static_cast<FeatureSet>(Feature::kFrame);

// Each row changes one context field, so its expected value pins a single rule. Next tab needs at
// least two tabs, and close tab needs a context tab that is not locked. Close others is off with
// one tab, and new tab is disabled when the frame feature is absent.
TEST(CommandTable, TabRulesFollowTheTabs) {
  struct Case {
    int id;
    CommandContext context;
    bool enabled;
  } cases[] = {
      {cmd::kNextTab, {.features = kFrameOnly, .tabCount = 1}, false},
      {cmd::kNextTab, {.features = kFrameOnly, .tabCount = 2}, true},
      {cmd::kPreviousTab, {.features = kFrameOnly, .tabCount = 2}, true},
      {cmd::kCloseTab, {.features = kFrameOnly, .tabCount = 2, .hasContextTab = true}, true},
      {cmd::kCloseTab,
       {.features = kFrameOnly, .tabCount = 2, .hasContextTab = true, .contextTabLocked = true},
       false},
      {cmd::kCloseTab, {.features = kFrameOnly, .tabCount = 2, .hasContextTab = false}, false},
      {cmd::kCloseOtherTabs, {.features = kFrameOnly, .tabCount = 1, .hasContextTab = true}, false},
      {cmd::kNewTab, {.features = kFrameOnly}, true},
      {cmd::kNewTab, {.features = 0}, false},  // feature absent: shown, disabled
  };
  for (const Case& c : cases) EXPECT_EQ(QueryCommand(c.id, c.context).enabled, c.enabled) << c.id;
}

// The lock items change text and checked mark with the context: the single-tab item follows
// contextTabLocked and the lock-all item follows allTabsLocked. The same context is reused, with
// fields set one at a time between queries.
TEST(CommandTable, LockItemsReadAndCheckByState) {
  CommandContext context{.features = kFrameOnly, .tabCount = 3, .hasContextTab = true};
  EXPECT_EQ(QueryCommand(cmd::kLockTab, context).text, "锁定当前页");
  EXPECT_FALSE(QueryCommand(cmd::kLockTab, context).checked);
  context.contextTabLocked = true;
  EXPECT_EQ(QueryCommand(cmd::kLockTab, context).text, "解锁当前页");
  EXPECT_TRUE(QueryCommand(cmd::kLockTab, context).checked);
  EXPECT_EQ(QueryCommand(cmd::kLockAllTabs, context).text, "锁定所有标签页");
  context.allTabsLocked = true;
  EXPECT_EQ(QueryCommand(cmd::kLockAllTabs, context).text, "解锁所有标签页");
  EXPECT_TRUE(QueryCommand(cmd::kLockAllTabs, context).checked);
}

// Ids map to features by numeric range, so one id inside each range is checked. 40000 lies in
// none: it gives no feature, and QueryCommand reports it unknown even with every feature bit set
// (~0u).
TEST(CommandTable, RangesBelongToTheirFeatures) {
  EXPECT_EQ(FeatureOf(34500), Feature::kFavorites);
  EXPECT_EQ(FeatureOf(35001), Feature::kForms);
  EXPECT_EQ(FeatureOf(36999), Feature::kClosedList);
  EXPECT_EQ(FeatureOf(37001), Feature::kSearch);
  EXPECT_EQ(FeatureOf(32815), Feature::kSpeed);
  EXPECT_EQ(FeatureOf(40000), std::nullopt);
  EXPECT_FALSE(QueryCommand(40000, {.features = ~0u}).known);
}

// Login is enabled while logged out and logout only once loggedIn is set. The account name item
// stays disabled even when logged in.
TEST(CommandTable, LoginItemsFollowTheAccount) {
  const FeatureSet login = static_cast<FeatureSet>(Feature::kLogin);
  EXPECT_TRUE(QueryCommand(cmd::kLogin, {.features = login}).enabled);
  EXPECT_FALSE(QueryCommand(cmd::kLogout, {.features = login}).enabled);
  EXPECT_TRUE(QueryCommand(cmd::kLogout, {.features = login, .loggedIn = true}).enabled);
  EXPECT_FALSE(QueryCommand(cmd::kAccountName, {.features = login, .loggedIn = true}).enabled);
}

// The zoom ids run consecutively from kZoomFirst to kZoomLast, so id - kZoomFirst indexes the
// expected table. The last id maps back to 100, and the id just past the range gives 0.
TEST(CommandTable, ZoomPercents) {
  const int expected[] = {50, 75, 100, 125, 150, 200, 400, 100};
  for (int id = cmd::kZoomFirst; id <= cmd::kZoomLast; ++id)
    EXPECT_EQ(ZoomPercentOf(id), expected[id - cmd::kZoomFirst]);
  EXPECT_EQ(ZoomPercentOf(cmd::kZoomLast + 1), 0);
}

// Letter keys match in either case, and an accelerator needs its exact modifier mask: Ctrl+Shift+C
// finds nothing, and the key that gives next tab with Ctrl gives nothing without modifiers. The
// previous-tab command is reached through both keysym forms.
TEST(AcceleratorTable, KeysMapToCommands) {
  struct Case {
    unsigned keysym, modifiers;
    std::optional<int> command;
  } cases[] = {
      {0xff09, kModCtrl, cmd::kNextTab},
      {0xff09, kModCtrl | kModShift, cmd::kPreviousTab},
      {0xfe20, kModCtrl | kModShift, cmd::kPreviousTab},  // Shift+Tab arrives as left tab
      {0xfe20, kModCtrl, cmd::kPreviousTab},
      {0xffc8, kModNone, cmd::kFullScreen},
      {'Q', kModAlt, cmd::kFillForm},
      {'q', kModAlt, cmd::kFillForm},
      {0xff52, kModAlt, cmd::kSpeedUp},
      {0xff54, kModAlt, cmd::kSpeedDown},
      {'c', kModCtrl, cmd::kEditCopy},
      {'c', kModCtrl | kModShift, std::nullopt},
      {0xff09, kModNone, std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FindAccelerator(c.keysym, c.modifiers), c.command) << std::hex << c.keysym;
}

// Walks the tree depth first and collects command ids from command items at every level; items of
// other kinds contribute only their children.
void CollectCommands(const std::vector<MenuItem>& items, std::vector<int>& out) {
  for (const MenuItem& item : items) {
    if (item.kind == MenuItem::Kind::kCommand) out.push_back(item.command);
    CollectCommands(item.children, out);
  }
}

// Requires six top-level submenus with titles in a fixed order, then checks commands across the
// whole tree. The set size equals the vector size only when no id repeats.
TEST(MainMenuModel, SixSubmenusWithKnownCommands) {
  const std::vector<MenuItem> menu = BuildMainMenu();
  ASSERT_EQ(menu.size(), 6u);
  const char* titles[] = {"主菜单", "加速", "登录", "标签", "回收站", "搜索"};
  for (std::size_t i = 0; i < menu.size(); ++i) {
    EXPECT_EQ(menu[i].kind, MenuItem::Kind::kSubmenu);
    EXPECT_EQ(menu[i].text, titles[i]);
  }
  std::vector<int> commands;
  CollectCommands(menu, commands);
  for (int id : commands) EXPECT_TRUE(QueryCommand(id, {}).known) << id;
  EXPECT_EQ(std::set<int>(commands.begin(), commands.end()).size(), commands.size());
  // Submenus are also found by role; the favorites and forms counts cover only the items the model
  // builds itself. kMenuClosed and kMenuTab index the top-level list directly.
  ASSERT_NE(FindSubmenuByRole(menu, "favorites"), nullptr);
  EXPECT_EQ(FindSubmenuByRole(menu, "favorites")->children.size(), 6u);  // fixed items
  ASSERT_NE(FindSubmenuByRole(menu, "forms"), nullptr);
  EXPECT_EQ(FindSubmenuByRole(menu, "forms")->children.size(), 4u);
  EXPECT_EQ(menu[kMenuClosed].children.size(), 2u);
  EXPECT_EQ(menu[kMenuTab].children[0].text, "关闭标签");
}

}  // namespace
}  // namespace zv
