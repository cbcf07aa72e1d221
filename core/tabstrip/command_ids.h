// Numeric command ids of the browser's menus, buttons and keys. The numbers
// are fixed: other windows of the suite and the libraries send them.
#pragma once

namespace zv::cmd {

// Standard edit commands (to the focused entry).
inline constexpr int kEditCopy = 57634;
inline constexpr int kEditCut = 57635;
inline constexpr int kEditPaste = 57637;
inline constexpr int kEditUndo = 57643;

// Tabs.
inline constexpr int kNewTab = 57600;
inline constexpr int kNewAccountTab = 32781;
inline constexpr int kNextTab = 32796;
inline constexpr int kPreviousTab = 32797;
inline constexpr int kCloseTab = 32782;
inline constexpr int kCloseOtherTabs = 32783;
inline constexpr int kTabNote = 32809;
inline constexpr int kLockTab = 32824;
inline constexpr int kLockAllTabs = 32825;

// Zoom: 32798..32804 give 50, 75, 100, 125, 150, 200, 400; 32805 gives 100.
inline constexpr int kZoomFirst = 32798;
inline constexpr int kZoomLast = 32805;

// Game speed.
inline constexpr int kSpeedSettings = 32778;
inline constexpr int kSpeedUp = 32779;
inline constexpr int kSpeedDown = 32780;
inline constexpr int kSpeedPresetFirst = 32811;
inline constexpr int kSpeedPresetLast = 32817;
inline constexpr int kSpeedEnter = 32818;

// Saved forms and games.
inline constexpr int kSaveFormPage = 32790;
inline constexpr int kFillForm = 32791;
inline constexpr int kManageForms = 32792;
inline constexpr int kSaveGame = 32793;
inline constexpr int kAddGame = 32794;
inline constexpr int kMyGames = 32795;
inline constexpr int kFormEntryFirst = 35001;
inline constexpr int kFormEntryLast = 35999;

// Recently closed tabs.
inline constexpr int kClearClosed = 32810;
inline constexpr int kClosedEntryFirst = 36001;
inline constexpr int kClosedEntryLast = 36999;

// Search engines.
inline constexpr int kSearchEngineFirst = 37001;
inline constexpr int kSearchEngineLast = 37999;

// Favorites.
inline constexpr int kAddFavorite = 32771;
inline constexpr int kOrganiseFavorites = 32772;
inline constexpr int kImportSystemFavorites = 32773;
inline constexpr int kImportFavoritesFile = 32774;
inline constexpr int kExportFavorites = 32775;
inline constexpr int kBackupFavorites = 32776;
inline constexpr int kRestoreFavorites = 32777;
inline constexpr int kFavoriteEntryFirst = 34001;
inline constexpr int kFavoriteEntryLast = 34999;

// Frame and tools.
inline constexpr int kFullScreen = 32806;
inline constexpr int kBossKey = 32807;
inline constexpr int kGameDoctor = 32808;

// Account.
inline constexpr int kLogin = 32784;
inline constexpr int kAccountName = 32785;
inline constexpr int kMemberCentre = 32786;
inline constexpr int kLogout = 32787;

// Application.
inline constexpr int kAbout = 57664;
inline constexpr int kCheckUpdate = 32789;
inline constexpr int kExperiencePlan = 32823;

}  // namespace zv::cmd
