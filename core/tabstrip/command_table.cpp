/*
 * Resolves a command id to its row in one static table, where a row covers either a single id or
 * an inclusive id range, and derives a CommandState from that row. QueryCommand combines the row's
 * feature bit, tested against the caller's FeatureSet, with per-command conditions in RuleAllows
 * that read the tab and login fields of CommandContext. The two lock commands also swap their text
 * and set checked. FeatureOf and ZoomPercentOf are stateless lookups over the same ids.
 */
#include "core/tabstrip/command_table.h"

#include <array>

#include "core/tabstrip/command_ids.h"

namespace zv {
namespace {

// Ranges let a block of entries whose text menus fill in, such as favorites or search engines,
// share one feature and an empty text.
struct CommandRow {
  int first;
  int last;           // same as first for single commands
  const char* text;   // fixed menu text, or "" when menus fill it in
  Feature feature;
};

// The rows for 32811 to 32817 are literals, but they span exactly kSpeedPresetFirst to
// kSpeedPresetLast, the range the speed submenu loops over, so adding a preset needs a row here
// too.
constexpr std::array kCommands = {
    CommandRow{cmd::kEditCopy, cmd::kEditCopy, "", Feature::kEdit},
    CommandRow{cmd::kEditCut, cmd::kEditCut, "", Feature::kEdit},
    CommandRow{cmd::kEditPaste, cmd::kEditPaste, "", Feature::kEdit},
    CommandRow{cmd::kEditUndo, cmd::kEditUndo, "", Feature::kEdit},
    CommandRow{cmd::kNewTab, cmd::kNewTab, "", Feature::kFrame},
    CommandRow{cmd::kNewAccountTab, cmd::kNewAccountTab, "新建小号", Feature::kFrame},
    CommandRow{cmd::kNextTab, cmd::kNextTab, "", Feature::kFrame},
    CommandRow{cmd::kPreviousTab, cmd::kPreviousTab, "", Feature::kFrame},
    CommandRow{cmd::kCloseTab, cmd::kCloseTab, "关闭标签", Feature::kFrame},
    CommandRow{cmd::kCloseOtherTabs, cmd::kCloseOtherTabs, "关闭其它标签", Feature::kFrame},
    CommandRow{cmd::kTabNote, cmd::kTabNote, "标签备注", Feature::kFrame},
    CommandRow{cmd::kLockTab, cmd::kLockTab, "锁定当前页", Feature::kFrame},
    CommandRow{cmd::kLockAllTabs, cmd::kLockAllTabs, "锁定所有标签页", Feature::kFrame},
    CommandRow{cmd::kZoomFirst, cmd::kZoomLast, "", Feature::kZoom},
    CommandRow{cmd::kSpeedSettings, cmd::kSpeedSettings, "设置", Feature::kSpeed},
    CommandRow{cmd::kSpeedUp, cmd::kSpeedUp, "加速一档\tAlt+↑", Feature::kSpeed},
    CommandRow{cmd::kSpeedDown, cmd::kSpeedDown, "减速一档\tAlt+↓", Feature::kSpeed},
    CommandRow{32811, 32811, "20.00X", Feature::kSpeed},
    CommandRow{32812, 32812, "5.00X", Feature::kSpeed},
    CommandRow{32813, 32813, "2.00X", Feature::kSpeed},
    CommandRow{32814, 32814, "1.50X", Feature::kSpeed},
    CommandRow{32815, 32815, "1.05X", Feature::kSpeed},
    CommandRow{32816, 32816, "1.00X（原速）", Feature::kSpeed},
    CommandRow{32817, 32817, "0.50X", Feature::kSpeed},
    CommandRow{cmd::kSpeedEnter, cmd::kSpeedEnter, "输入游戏速度", Feature::kSpeed},
    CommandRow{cmd::kSaveFormPage, cmd::kSaveFormPage, "保存当前含表单网页", Feature::kForms},
    CommandRow{cmd::kFillForm, cmd::kFillForm, "手工填表(Alt+Q)", Feature::kForms},
    CommandRow{cmd::kManageForms, cmd::kManageForms, "管理已保存的表单网页", Feature::kForms},
    CommandRow{cmd::kSaveGame, cmd::kSaveGame, "保存游戏", Feature::kForms},
    CommandRow{cmd::kAddGame, cmd::kAddGame, "添加游戏", Feature::kForms},
    CommandRow{cmd::kMyGames, cmd::kMyGames, "我的游戏", Feature::kForms},
    CommandRow{cmd::kFormEntryFirst, cmd::kFormEntryLast, "", Feature::kForms},
    CommandRow{cmd::kClearClosed, cmd::kClearClosed, "清空网页回收站", Feature::kClosedList},
    CommandRow{cmd::kClosedEntryFirst, cmd::kClosedEntryLast, "", Feature::kClosedList},
    CommandRow{cmd::kSearchEngineFirst, cmd::kSearchEngineLast, "", Feature::kSearch},
    CommandRow{cmd::kAddFavorite, cmd::kAddFavorite, "添加到收藏夹...", Feature::kFavorites},
    CommandRow{cmd::kOrganiseFavorites, cmd::kOrganiseFavorites, "整理收藏夹...", Feature::kFavorites},
    CommandRow{cmd::kImportSystemFavorites, cmd::kImportSystemFavorites, "从IE收藏夹导入...",
               Feature::kFavorites},
    CommandRow{cmd::kImportFavoritesFile, cmd::kImportFavoritesFile, "从文件导入...",
               Feature::kFavorites},
    CommandRow{cmd::kExportFavorites, cmd::kExportFavorites, "导出到文件...", Feature::kFavorites},
    CommandRow{cmd::kBackupFavorites, cmd::kBackupFavorites, "备份到网络", Feature::kFavorites},
    CommandRow{cmd::kRestoreFavorites, cmd::kRestoreFavorites, "还原到本地", Feature::kFavorites},
    CommandRow{cmd::kFavoriteEntryFirst, cmd::kFavoriteEntryLast, "", Feature::kFavorites},
    CommandRow{cmd::kFullScreen, cmd::kFullScreen, "全屏(F11)", Feature::kFrame},
    CommandRow{cmd::kBossKey, cmd::kBossKey, "老板键", Feature::kBossKey},
    CommandRow{cmd::kGameDoctor, cmd::kGameDoctor, "游戏医生", Feature::kGameDoctor},
    CommandRow{cmd::kLogin, cmd::kLogin, "登录Zorva账号", Feature::kLogin},
    CommandRow{cmd::kAccountName, cmd::kAccountName, "", Feature::kLogin},
    CommandRow{cmd::kMemberCentre, cmd::kMemberCentre, "个人中心", Feature::kLogin},
    CommandRow{cmd::kLogout, cmd::kLogout, "退出登录", Feature::kLogin},
    CommandRow{cmd::kAbout, cmd::kAbout, "关于Qv浏览器", Feature::kAppInfo},
    CommandRow{cmd::kCheckUpdate, cmd::kCheckUpdate, "检查新版本...", Feature::kAppInfo},
    CommandRow{cmd::kExperiencePlan, cmd::kExperiencePlan, "用户体验改进计划...",
               Feature::kStatistics},
};

// Returns the first row whose inclusive range holds id, or nullptr when none does. No two rows
// here share an id, so row order only affects how long the scan takes.
const CommandRow* FindRow(int id) {
  for (const CommandRow& row : kCommands)
    if (id >= row.first && id <= row.last) return &row;
  return nullptr;
}

// Rules that depend on the tabs or the account, on top of the feature.
bool RuleAllows(int id, const CommandContext& c) {
  // Each case adds a condition on top of the feature bit. Ids without a case are allowed, so a new
  // command is enabled by its feature alone.
  switch (id) {
    case cmd::kNextTab:
    case cmd::kPreviousTab:
      return c.tabCount >= 2;
    case cmd::kCloseTab:
      // A locked context tab cannot be closed, while closing the others only needs a context tab
      // and a second tab.
      return c.hasContextTab && !c.contextTabLocked;
    case cmd::kCloseOtherTabs:
      return c.hasContextTab && c.tabCount >= 2;
    case cmd::kTabNote:
    case cmd::kLockTab:
      return c.hasContextTab;
    case cmd::kLockAllTabs:
      return c.tabCount >= 1;
    case cmd::kNewAccountTab:
      return c.hasActiveTab;
    case cmd::kLogin:
      return !c.loggedIn;
    case cmd::kAccountName:
      return false;  // shows the user name; it has no action
    case cmd::kMemberCentre:
    case cmd::kLogout:
      return c.loggedIn;
    default:
      // Switch cases cannot name a range, so the eight zoom ids are tested here; zooming needs an
      // active tab.
      if (id >= cmd::kZoomFirst && id <= cmd::kZoomLast) return c.hasActiveTab;
      return true;
  }
}

}  // namespace

std::optional<Feature> FeatureOf(int id) {
  const CommandRow* row = FindRow(id);
  if (!row) return std::nullopt;
  return row->feature;
}

// An unknown id returns the defaults: known, enabled and checked are all false and the text is
// empty.
CommandState QueryCommand(int id, const CommandContext& context) {
  CommandState state;
  const CommandRow* row = FindRow(id);
  if (!row) return state;
  state.known = true;
  state.text = row->text;
  // For example, a kSpeed row (bit 7) is enabled only when context.features has 1u << 7 set,
  // whatever RuleAllows says.
  const bool featurePresent = (context.features & static_cast<FeatureSet>(row->feature)) != 0;
  state.enabled = featurePresent && RuleAllows(id, context);
  // When their target is already locked, the lock items show the other fixed text and a check
  // mark. This happens even when the item is disabled.
  if (id == cmd::kLockTab && context.hasContextTab && context.contextTabLocked) {
    state.text = "解锁当前页";
    state.checked = true;
  } else if (id == cmd::kLockAllTabs && context.allTabsLocked) {
    state.text = "解锁所有标签页";
    state.checked = true;
  }
  return state;
}

// Indexes by offset from kZoomFirst, so 32800 gives index 2 and therefore 100. The last id, 32805,
// also gives 100, and ids outside the range give 0.
int ZoomPercentOf(int id) {
  static constexpr std::array kPercents = {50, 75, 100, 125, 150, 200, 400, 100};
  if (id < cmd::kZoomFirst || id > cmd::kZoomLast) return 0;
  return kPercents[static_cast<std::size_t>(id - cmd::kZoomFirst)];
}

}  // namespace zv
