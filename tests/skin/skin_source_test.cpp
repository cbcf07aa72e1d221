// Where skin files come from: the packages built from our artwork, the
// package-or-loose-folder rule of the browser, the folder-or-built-in rule of
// the capture editor, and the process-wide skin functions.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

#include "skin/tools/skin_package_writer.h"
#include "tests/skin/test_packages.h"
#include "tests/support/isolated_home.h"
#include "ui/skin/image_decoding.h"
#include "ui/skin/skin.h"
#include "ui/skin/skin_source.h"

namespace zv::skin {
namespace {

using test::Bytes;
namespace fs = std::filesystem;

// Each test gets a fresh isolated home; the package is Default.dat beside the loose folder Default
// under program/skin.
class SkinSourceTest : public ::testing::Test {
 protected:
  fs::path Dir() const { return home_.root() / "program" / "skin"; }
  fs::path SkinPath() const { return Dir() / "Default"; }
  // Copying the path and appending ".dat" to it gives a sibling file Default.dat, not a file
  // inside the Default folder.
  void WritePackage(const Bytes& bytes) const { test::WriteFile(fs::path(SkinPath()) += ".dat", bytes); }
  void WriteLoose(const std::string& name, const Bytes& bytes) const { test::WriteFile(SkinPath() / name, bytes); }

  zv::test::IsolatedHome home_;
};

// Every name the browser asks for must be present, non-empty and decodable as a picture.
TEST(BuiltSkins, BrowserPackageHoldsEveryNameAsADecodablePicture) {
  SkinSource source = SkinSource::OpenPackageOrFolder(test::BuiltSkinDir() / "Default");
  ASSERT_TRUE(source.usesPackage());
  for (const std::string& name : test::BrowserSkinNames()) {
    Bytes bytes = source.Load(name);
    ASSERT_FALSE(bytes.empty()) << name;
    SkinImage image = LoadImageFromBytes(bytes);
    EXPECT_TRUE(image) << name;
  }
  // The four game tool buttons, Tool1.png through Tool4.png.
  for (int tool = 1; tool <= 4; ++tool) {
    EXPECT_FALSE(source.Load("GameTools/Tool" + std::to_string(tool) + ".png").empty());
  }
}

TEST(BuiltSkins, CapturePackageHoldsItsSeventeenEntriesAtTheRoot) {
  Bytes package = test::ReadFile(test::BuiltSkinDir() / "SnapFr.dat");
  // The folder does not exist, so the given bytes are parsed as the package, with '\\' as the
  // separator.
  SkinSource source = SkinSource::OpenFolderOrBytes(test::BuiltSkinDir() / "no-such-folder", package, '\\');
  ASSERT_TRUE(source.usesPackage());
  // The capture package is flat: 17 files at the root and no subfolders.
  EXPECT_EQ(source.package().root().files.size(), 17u);
  EXPECT_TRUE(source.package().root().folders.empty());
  for (const std::string& name : test::CaptureSkinNames()) {
    EXPECT_TRUE(LoadImageFromBytes(source.Load(name))) << name;
  }
}

TEST(BuiltSkins, StripsHaveTheFramesTheirUsersCut) {
  SkinSource source = SkinSource::OpenPackageOrFolder(test::BuiltSkinDir() / "Default");
  struct Strip {
    const char* name;
    int width;
    int height;
  };
  // Widths are frame width times frame count; for example TabClose.png is four 16-pixel frames, 64
  // wide and 16 high.
  const Strip strips[] = {
      {"TabClose.png", 4 * 16, 16},          {"SysButton/SysClose.png", 4 * 28, 28},
      {"BtnBack.png", 4 * 30, 30},           {"Speed/BtnPlus.png", 4 * 25, 25},
      {"LeftPanel/Close.png", 2 * 16, 16},   {"LeftPanel/BtnAddFav.png", 3 * 58, 22},
      {"GameTip/CheckBox.png", 2 * 13, 13},  {"GameTools/Tool1.png", 2 * 56, 24},
      {"LeftPanel/EditLeft.png", 21, 24},    {"LeftPanel/EditMid.png", 249, 24},
      {"LeftPanel/EditRight.png", 5, 24},    {"LeftPanel/Line.png", 275, 2},
      {"MainWindow/stateBar.png", 64, 24},   {"TopBg.png", 64, 102},
  };
  for (const Strip& strip : strips) {
    SkinImage image = LoadImageFromBytes(source.Load(strip.name));
    EXPECT_EQ(image.width(), strip.width) << strip.name;
    EXPECT_EQ(image.height(), strip.height) << strip.name;
  }
  SkinSource capture = SkinSource::OpenFolderOrBytes("/nonexistent", test::ReadFile(test::BuiltSkinDir() / "SnapFr.dat"), '\\');
  // Capture strips are read from the built package bytes, since /nonexistent has no loose folder.
  EXPECT_EQ(LoadImageFromBytes(capture.Load("Tool_8.png")).width(), 4 * 52);
  EXPECT_EQ(LoadImageFromBytes(capture.Load("Tool_10.png")).width(), 4 * 48);
  EXPECT_EQ(LoadImageFromBytes(capture.Load("Col_4.png")).width(), 4 * 56);
  EXPECT_EQ(LoadImageFromBytes(capture.Load("biankuang.png")).width(), 4);
}

TEST_F(SkinSourceTest, ValidPackageIsUsedAndTheLooseFolderIgnored) {
  SkinPackageWriter writer;
  writer.AddFile("ToolsWindow/n1.png", {1, 2, 3});
  writer.AddFile("zero.png", {});
  WritePackage(writer.Build());
  // The loose files hold different bytes from the package, so the source that was read can be told
  // apart.
  WriteLoose("ToolsWindow/n1.png", {9, 9});
  WriteLoose("OnlyLoose.png", {5});
  WriteLoose("zero.png", {5});

  SkinSource source = SkinSource::OpenPackageOrFolder(SkinPath());
  ASSERT_TRUE(source.usesPackage());
  // A case-insensitive package lookup returns the package's {1, 2, 3}, not the loose {9, 9}.
  EXPECT_EQ(source.Load("toolswindow/N1.PNG"), (Bytes{1, 2, 3}));
  // No fallback to the loose folder for names the package lacks or has empty.
  EXPECT_TRUE(source.Load("OnlyLoose.png").empty());
  // An empty file in the package stays empty even though the loose copy holds {5}.
  EXPECT_TRUE(source.Load("zero.png").empty());
}

TEST_F(SkinSourceTest, InvalidOrMissingPackageFallsBackToTheLooseFolder) {
  WriteLoose("TopBg.png", {4, 4});
  WriteLoose("GameDoctor/MainBg.png", {6});
  WriteLoose("Empty.png", {});
  Bytes shortPackage = test::SmallPackage();
  // One byte short, which Parse rejects, so a damaged package counts the same as a missing one.
  shortPackage.pop_back();

  // The first pass has no package file at all; the second writes the damaged one.
  for (bool withDamagedPackage : {false, true}) {
    if (withDamagedPackage) WritePackage(shortPackage);
    SkinSource source = SkinSource::OpenPackageOrFolder(SkinPath());
    EXPECT_FALSE(source.usesPackage());
    EXPECT_EQ(source.Load("TopBg.png"), (Bytes{4, 4}));
    EXPECT_EQ(source.Load("GameDoctor/MainBg.png"), (Bytes{6}));
    EXPECT_TRUE(source.Load("Empty.png").empty());
    EXPECT_TRUE(source.Load("a.png").empty());
    EXPECT_TRUE(source.Load("GameDoctor").empty());  // a folder reads as nothing
  }
}

TEST_F(SkinSourceTest, PackageCutShortAfterOpeningReadsNothing) {
  SkinPackageWriter writer;
  writer.AddFile("a.png", {1, 2, 3});
  writer.AddFile("b.png", {4, 5, 6});
  WritePackage(writer.Build());
  SkinSource source = SkinSource::OpenPackageOrFolder(SkinPath());
  ASSERT_TRUE(source.usesPackage());
  fs::path package = fs::path(SkinPath()) += ".dat";
  // The last two bytes hold b.png's data, since a.png comes first; a.png still loads, so reading
  // happens at Load time, and b.png comes back empty rather than partly read.
  fs::resize_file(package, fs::file_size(package) - 2);
  EXPECT_EQ(source.Load("a.png"), (Bytes{1, 2, 3}));
  EXPECT_TRUE(source.Load("b.png").empty());
}

TEST_F(SkinSourceTest, CaptureEditorPrefersItsFolderAndUsesBackslashes) {
  SkinPackageWriter writer;
  writer.AddFile("Sub/Tool_1.png", {1});
  Bytes package = writer.Build();

  // No SnapFr folder exists yet, so the built-in bytes are used.
  SkinSource builtIn = SkinSource::OpenFolderOrBytes(Dir() / "SnapFr", package, '\\');
  ASSERT_TRUE(builtIn.usesPackage());
  EXPECT_EQ(builtIn.Load("sub\\TOOL_1.png"), (Bytes{1}));
  // With '\\' as the separator, a forward slash is part of the name and does not match.
  EXPECT_TRUE(builtIn.Load("sub/tool_1.png").empty());

  // Once the folder exists it wins, even over a valid built-in package.
  test::WriteFile(Dir() / "SnapFr" / "Tool_1.png", Bytes{2});
  SkinSource folder = SkinSource::OpenFolderOrBytes(Dir() / "SnapFr", package, '\\');
  EXPECT_FALSE(folder.usesPackage());
  EXPECT_EQ(folder.Load("Tool_1.png"), (Bytes{2}));

  Bytes damaged = package;
  // A trailing byte makes the package invalid, and NoFolder does not exist, so every load is
  // empty.
  damaged.push_back(0);
  SkinSource nothing = SkinSource::OpenFolderOrBytes(Dir() / "NoFolder", damaged, '\\');
  EXPECT_FALSE(nothing.usesPackage());
  EXPECT_TRUE(nothing.Load("Sub\\Tool_1.png").empty());
  EXPECT_TRUE(nothing.Load("Tool_1.png").empty());
}

TEST_F(SkinSourceTest, ProcessWideSkinLoadsDataStreamsAndImages) {
  fs::create_directories(Dir());
  fs::copy_file(test::BuiltSkinDir() / "Default.dat", fs::path(SkinPath()) += ".dat");
  // The default skin is program/skin/Default under the given program folder.
  EXPECT_EQ(DefaultSkinPath(home_.root() / "program"), SkinPath());
  // OpenSkin sets the process-wide skin that LoadSkinData, LoadSkinStream and LoadSkinImage read
  // from, until CloseSkin.
  ASSERT_TRUE(OpenSkin(SkinPath()));

  EXPECT_FALSE(LoadSkinData("TopBg.png").empty());
  EXPECT_TRUE(LoadSkinData("NoSuch.png").empty());

  SkinStream stream = LoadSkinStream("GameDoctor/MainBg.png");
  ASSERT_TRUE(stream);
  unsigned char signature[8] = {};
  gsize read = 0;
  ASSERT_TRUE(g_input_stream_read_all(stream.get(), signature, sizeof signature, &read, nullptr, nullptr));
  EXPECT_EQ(read, 8u);
  // Byte 1 of the PNG signature is 'P', showing that the stream gives the file's raw bytes.
  EXPECT_EQ(signature[1], 'P');
  EXPECT_FALSE(LoadSkinStream("NoSuch.png"));

  SkinImage background = LoadSkinImage("GameDoctor/MainBg.png");
  ASSERT_TRUE(background);
  EXPECT_EQ(cairo_image_surface_get_format(background.surface()), CAIRO_FORMAT_ARGB32);
  // The decoded background is 560 x 400.
  EXPECT_EQ(background.width(), 560);
  EXPECT_EQ(background.height(), 400);
  EXPECT_FALSE(LoadSkinImage("NoSuch.png"));

  // Closing the skin makes later process-wide loads return nothing, so no other test sees this
  // skin.
  CloseSkin();
  EXPECT_TRUE(LoadSkinData("TopBg.png").empty());
}

TEST_F(SkinSourceTest, OversizedPackageIsRefusedWithoutReadingIt) {
  fs::path package = fs::path(SkinPath()) += ".dat";
  fs::create_directories(package.parent_path());
  {
    // Creates an empty file, which is then extended without writing any data.
    std::ofstream create(package);
  }
  // A sparse file: large on paper, costs no disk.
  fs::resize_file(package, SkinSource::kMaxPackageSize + 1);
  WriteLoose("TopBg.png", {1});
  SkinSource source = SkinSource::OpenPackageOrFolder(SkinPath());
  // A package larger than kMaxPackageSize is refused on its size alone, and the loose folder is
  // used instead.
  EXPECT_FALSE(source.usesPackage());
  EXPECT_EQ(source.Load("TopBg.png"), (Bytes{1}));
}

}  // namespace
}  // namespace zv::skin
