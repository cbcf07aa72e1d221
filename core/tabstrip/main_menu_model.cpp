/*
 * Builds the main menu tree from nested helper calls, taking each command's text from
 * QueryCommand. Some submenus are tagged with a role string so that FindSubmenuByRole can locate
 * them. The top-level order must match the MainSubmenu positions, because those positions index
 * into the returned vector.
 */
#include "core/tabstrip/main_menu_model.h"

#include "core/tabstrip/command_ids.h"
#include "core/tabstrip/command_table.h"

namespace zv {
namespace {

MenuItem Command(int id) {
  MenuItem item;
  item.command = id;
  // An empty context is enough because only the text is kept. It yields the unlocked wording for
  // the lock items and an empty string for ids whose text menus fill in.
  item.text = QueryCommand(id, {}).text;
  return item;
}

MenuItem Separator() {
  MenuItem item;
  item.kind = MenuItem::Kind::kSeparator;
  return item;
}

MenuItem Submenu(std::string text, std::vector<MenuItem> children, std::string role = {}) {
  MenuItem item;
  item.kind = MenuItem::Kind::kSubmenu;
  item.text = std::move(text);
  item.role = std::move(role);
  item.children = std::move(children);
  return item;
}

MenuItem FavoritesMenu() {
  return Submenu("收藏夹",
                 {Command(cmd::kAddFavorite), Separator(), Command(cmd::kOrganiseFavorites),
                  Submenu("导入/导出", {Command(cmd::kImportSystemFavorites),
                                        Command(cmd::kImportFavoritesFile), Separator(),
                                        Command(cmd::kExportFavorites)}),
                  Submenu("备份/还原",
                          {Command(cmd::kBackupFavorites), Command(cmd::kRestoreFavorites)}),
                  Separator()},
                 "favorites");
}

MenuItem MainSubmenuItems() {
  return Submenu(
      "主菜单",
      {FavoritesMenu(),
       Submenu("自动填表",
               {Command(cmd::kSaveFormPage), Command(cmd::kFillForm), Command(cmd::kManageForms),
                Separator()},
               "forms"),
       Submenu("管理游戏",
               {Command(cmd::kSaveGame), Command(cmd::kAddGame), Command(cmd::kMyGames)}, "games"),
       Separator(), Command(cmd::kBossKey), Command(cmd::kGameDoctor), Command(cmd::kFullScreen),
       Separator(), Command(cmd::kCheckUpdate), Command(cmd::kExperiencePlan),
       Command(cmd::kAbout)});
}

MenuItem SpeedSubmenu() {
  // Preset ids are taken as a consecutive range, so each id from kSpeedPresetFirst to
  // kSpeedPresetLast needs a row in the command table.
  std::vector<MenuItem> items = {Command(cmd::kSpeedUp), Command(cmd::kSpeedDown), Separator()};
  for (int id = cmd::kSpeedPresetFirst; id <= cmd::kSpeedPresetLast; ++id)
    items.push_back(Command(id));
  items.push_back(Command(cmd::kSpeedEnter));
  items.push_back(Separator());
  items.push_back(Command(cmd::kSpeedSettings));
  return Submenu("加速", std::move(items));
}

}  // namespace

std::vector<MenuItem> BuildMainMenu() {
  // The order runs from kMenuMain to kMenuSearch, and moving an entry shifts every index after it.
  // The search submenu starts empty and is found through its role.
  return {
      MainSubmenuItems(),
      SpeedSubmenu(),
      Submenu("登录", {Command(cmd::kLogin)}, "login"),
      Submenu("标签", {Command(cmd::kCloseTab), Command(cmd::kCloseOtherTabs), Separator(),
                       Command(cmd::kTabNote), Separator(), Command(cmd::kLockTab),
                       Command(cmd::kLockAllTabs)}),
      Submenu("回收站", {Command(cmd::kClearClosed), Separator()}, "closed"),
      Submenu("搜索", {}, "search"),
  };
}

// A pre-order search that descends only into submenus and returns the first match. The pointer
// refers into items and stays valid only while that vector is unchanged. An empty role matches the
// first submenu without a role, which is the main submenu.
const MenuItem* FindSubmenuByRole(const std::vector<MenuItem>& items, const std::string& role) {
  for (const MenuItem& item : items) {
    if (item.kind != MenuItem::Kind::kSubmenu) continue;
    if (item.role == role) return &item;
    if (const MenuItem* found = FindSubmenuByRole(item.children, role)) return found;
  }
  return nullptr;
}

}  // namespace zv
