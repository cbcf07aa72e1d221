/*
 * Builds and stores byte buffers for the skin tests. The Put helpers only append little-endian
 * integers and name entries, so the caller decides the layout and order of a hand-made package.
 * SmallPackage instead goes through SkinPackageWriter to get a well-formed package. WriteFile and
 * ReadFile move bytes to and from disk, and WriteFile creates any missing parent folders first.
 * The name lists are function-local statics, built once and returned by reference. The folder of
 * built skin packages comes from the compile-time macro ZV_BUILT_SKIN_DIR.
 */
#include "tests/skin/test_packages.h"

#include <fstream>
#include <iterator>

#include "skin/tools/skin_package_writer.h"

namespace zv::skin::test {

// Low byte first: 0x1234 appends 0x34 then 0x12; each cast keeps only the lowest eight bits of the
// shifted value.
void PutU16(Bytes& out, std::uint16_t value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

// Same little-endian order over four bytes: 0x01020304 appends 04 03 02 01.
void PutU32(Bytes& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Writes the name's byte count as 16 bits, then the raw bytes, then one kind byte, so "a.png" with
// kind k gives 05 00 'a' '.' 'p' 'n' 'g' k; the count is in bytes, not characters, so non-ASCII
// names count their UTF-8 bytes.
void PutEntry(Bytes& out, const std::string& rawName, std::uint8_t kind) {
  PutU16(out, static_cast<std::uint16_t>(rawName.size()));
  out.insert(out.end(), rawName.begin(), rawName.end());
  out.push_back(kind);
}

// Two entries, one of them under a subfolder, so tests can check both top-level and nested names.
Bytes SmallPackage() {
  SkinPackageWriter writer;
  writer.AddFile("a.png", {1, 2, 3});
  writer.AddFile("sub/b.png", {4, 5});
  return writer.Build();
}

// The trunc flag replaces any older contents, so a test can overwrite a package it wrote earlier.
void WriteFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The extra parentheses around the first iterator keep the line from parsing as a function
// declaration; a file that cannot be opened yields an empty buffer, because the iterator then
// starts at end.
Bytes ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The static is initialised once on the first call (thread-safe since C++11), and the returned
// reference stays valid for the rest of the run.
const std::vector<std::string>& BrowserSkinNames() {
  static const std::vector<std::string> names = {
      "TopBg.png", "TopBg2.png", "TabAdd.png", "TabClose.png", "TabLocked.png", "TabSelect.png",
      "TabUnselect.png", "UserHead.png", "BtnAutoSay.png", "BtnBack.png", "BtnBossKey.png", "BtnClock.png",
      "BtnDoctor.png", "BtnDropList.png", "BtnFavorite.png", "BtnForward.png", "BtnFullScreen.png",
      "BtnKaifu.png", "BtnLeftBar.png", "BtnLogin.png", "BtnLogin2.png", "BtnMenu.png", "BtnMore.png",
      "BtnMyGame.png", "BtnNewGame.png", "BtnRefresh.png", "BtnRightBar.png", "BtnSaveGame.png",
      "BtnSearch.png", "BtnSmallGame.png", "BtnSound1.png", "BtnSound2.png", "BtnSpeed.png", "BtnUndo.png",
      "Btn取消同步.png", "Btn截图.png", "Btn游戏大全.png", "Btn页面同步.png", "Favicon/newpage.ico",
      "GameDoctor/BtnClose.png", "GameDoctor/BtnMemory.png", "GameDoctor/BtnRepair.png",
      "GameDoctor/MainBg.png", "GameDoctor/Memory.gif", "GameDoctor/Memory1.png", "GameDoctor/Memory2.png",
      "GameDoctor/Memory3.png", "GameDoctor/Repair.gif", "GameDoctor/Repair1.png", "GameDoctor/Repair2.png",
      "GameDoctor/Repair3.png", "GameTip/BtnClose.png", "GameTip/CheckBox.png", "GameTip/TipBg.png",
      "GameTools/Line.png", "GameTools/Tool1.png", "GameTools/Tool2.png", "GameTools/Tool3.png",
      "GameTools/Tool4.png", "LeftPanel/BtnAddFav.png", "LeftPanel/BtnAddGame.png", "LeftPanel/BtnBatOpen.png",
      "LeftPanel/BtnFavorite.png", "LeftPanel/BtnMyGame.png", "LeftPanel/BtnSetFav.png",
      "LeftPanel/Btn同步本地.png", "LeftPanel/Close.png", "LeftPanel/DialogBg.png", "LeftPanel/EditLeft.png",
      "LeftPanel/EditMid.png", "LeftPanel/EditRight.png", "LeftPanel/Line.png", "LeftPanel/PanelBg.png",
      "LogonWindow/bt_close.png", "LogonWindow/bt_logon.png", "LogonWindow/logon_bk.png",
      "MainWindow/bg_address.png", "MainWindow/bg_address2.png", "MainWindow/bg_address2_s.png",
      "MainWindow/bg_address_s.png", "MainWindow/bg_search.png", "MainWindow/btn_go.png",
      "MainWindow/btn_thumb.png", "MainWindow/scale.png", "MainWindow/stateBar.png", "Speed/BtnMinus.png",
      "Speed/BtnPlus.png", "Speed/BtnSetting.png", "Speed/ImgPoint.png", "Speed/ImgSlider.png",
      "SysButton/SysClose.png", "SysButton/SysMax.png", "SysButton/SysMin.png", "SysButton/SysRestore.png",
      "ToolsWindow/bt_gift.png", "ToolsWindow/bt_information.png", "ToolsWindow/bt_server.png",
      "ToolsWindow/bt_tools.png", "ToolsWindow/n1.png", "ToolsWindow/n2.png", "ToolsWindow/n3.png",
  };
  return names;
}

// Built once like the browser list and returned by reference.
const std::vector<std::string>& CaptureSkinNames() {
  static const std::vector<std::string> names = {
      "biankuang.png", "Colour.png", "Col_1.png", "Col_2.png", "Col_3.png", "Col_4.png",
      "ToolBK.png", "Tool_1.png", "Tool_2.png", "Tool_3.png", "Tool_4.png", "Tool_5.png",
      "Tool_6.png", "Tool_7.png", "Tool_8.png", "Tool_9.png", "Tool_10.png",
  };
  return names;
}

// The macro is supplied by the build and converts implicitly to a path.
std::filesystem::path BuiltSkinDir() { return ZV_BUILT_SKIN_DIR; }

}  // namespace zv::skin::test
