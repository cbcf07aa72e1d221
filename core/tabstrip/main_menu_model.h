// The main menu as data: six submenus by position, each a tree of items.
// The frame turns it into real menus; libraries and the closed list fill the
// submenus named by their role.
#pragma once

#include <string>
#include <vector>

namespace zv {

struct MenuItem {
  enum class Kind { kCommand, kSeparator, kSubmenu };
  Kind kind = Kind::kCommand;
  int command = 0;        // kCommand only
  std::string text;       // kCommand text comes from the command table when empty
  std::string role;       // kSubmenu: who fills it ("favorites", "forms", ...), may be empty
  std::vector<MenuItem> children;
};

// Positions of the main menu's submenus.
enum MainSubmenu {
  kMenuMain = 0,
  kMenuSpeed = 1,
  kMenuLogin = 2,
  kMenuTab = 3,
  kMenuClosed = 4,
  kMenuSearch = 5,
};

// Top-level items, each a submenu: "主菜单", "加速", "登录", "标签",
// "回收站", "搜索".
std::vector<MenuItem> BuildMainMenu();

// Depth-first search for a submenu with the given role, or nullptr.
const MenuItem* FindSubmenuByRole(const std::vector<MenuItem>& items, const std::string& role);

}  // namespace zv
