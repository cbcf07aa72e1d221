/*
 * Exercises how the configuration folder is chosen and prepared. ResolveConfigFolder returns the
 * path stored under kSettingsKey, or on first start the documents folder's ZorvaConfig, creating
 * the folder and storing the path. When the settings cannot be written it returns an empty string.
 * MigrateOldDatabase is checked on its own against a table of which database files exist
 * beforehand, and once more through ResolveConfigFolder.
 */
#include "core/app/config_folder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <sstream>

#include "platform/registry.h"
#include "tests/support/isolated_home.h"

namespace zv::app {
namespace {

namespace fs = std::filesystem;

// Gives nullopt when the settings key is missing, and otherwise whatever ReadString returns for
// kConfigPathValue.
std::optional<std::string> StoredConfigPath() {
  auto settings = reg::RegistryKey::Open(reg::Root::CurrentUser, kSettingsKey);
  return settings ? settings->ReadString(kConfigPathValue) : std::nullopt;
}

// A missing file reads as an empty string, which the migration cases use to mean "absent".
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class ConfigFolderTest : public ::testing::Test {
protected:
  test::IsolatedHome home_;
};

TEST_F(ConfigFolderTest, FirstStartUsesTheDocumentsFolderAndStoresIt) {
  const std::string expected = (home_.documents() / "ZorvaConfig").string();
  EXPECT_EQ(ResolveConfigFolder(), expected);
  EXPECT_TRUE(fs::is_directory(expected));
  EXPECT_EQ(StoredConfigPath(), expected);
  // The next start reads the stored value.
  EXPECT_EQ(ResolveConfigFolder(), expected);
}

// A stored path elsewhere is used as is and created with its parents, and the documents default is
// never created.
TEST_F(ConfigFolderTest, StoredPathIsUsedUnchangedEvenElsewhere) {
  const std::string elsewhere = (home_.root() / "other place" / "deep" / "cfg").string();
  reg::RegistryKey::Create(reg::Root::CurrentUser, kSettingsKey)->WriteString(kConfigPathValue, elsewhere);
  EXPECT_EQ(ResolveConfigFolder(), elsewhere);
  EXPECT_TRUE(fs::is_directory(elsewhere));
  EXPECT_EQ(StoredConfigPath(), elsewhere);
  EXPECT_FALSE(fs::exists(home_.documents() / "ZorvaConfig"));
}

TEST_F(ConfigFolderTest, UnwritableSettingsGiveAnEmptyPath) {
  // A regular file where the hive's folder would be.
  const fs::path blocked = home_.root() / "not-a-folder";
  std::ofstream(blocked) << "x";
  // Overwrites any value already set, so the settings hive cannot be created and
  // ResolveConfigFolder has nowhere to read or store a path.
  setenv("XDG_CONFIG_HOME", blocked.c_str(), 1);
  EXPECT_EQ(ResolveConfigFolder(), "");
}

// One row of the migration table; because ReadFile gives "" for a missing file, an expected empty
// text means the file must not exist.
struct MigrationCase {
  const char* name;
  bool history, myconfig;                // files present before
  std::string history_after, myconfig_after;  // contents after ("" = absent)
};

// Lets gtest name a failing parameter by its case name instead of printing raw bytes.
void PrintTo(const MigrationCase& c, std::ostream* os) { *os << c.name; }

class MigrationTest : public ConfigFolderTest, public ::testing::WithParamInterface<MigrationCase> {};

TEST_P(MigrationTest, MovesOnlyALoneOldDatabase) {
  const MigrationCase& c = GetParam();
  const fs::path folder = home_.root() / "cfg";
  fs::create_directories(folder);
  // The texts "old" and "new" show after migration which file's data ended up under which name.
  if (c.history) std::ofstream(folder / kOldDatabaseFileName) << "old";
  if (c.myconfig) std::ofstream(folder / kDatabaseFileName) << "new";

  MigrateOldDatabase(folder);
  EXPECT_EQ(ReadFile(folder / kOldDatabaseFileName), c.history_after);
  EXPECT_EQ(ReadFile(folder / kDatabaseFileName), c.myconfig_after);
}

// Only an old database on its own is renamed; when both files exist neither is touched, and when
// neither exists nothing is created.
INSTANTIATE_TEST_SUITE_P(Cases, MigrationTest,
                         ::testing::ValuesIn(std::vector<MigrationCase>{
                             {"OnlyOldIsRenamed", true, false, "", "old"},
                             {"BothPresentNothingMoves", true, true, "old", "new"},
                             {"OnlyNewStays", false, true, "", "new"},
                             {"NeitherCreatesNothing", false, false, "", ""},
                         }),
                         [](const auto& info) { return std::string(info.param.name); });

// Resolving the default folder runs the migration on it, so the old content appears under
// kDatabaseFileName and the old name is gone.
TEST_F(ConfigFolderTest, ResolvingMigratesTheStoredFolder) {
  const fs::path folder = home_.documents() / "ZorvaConfig";
  fs::create_directories(folder);
  std::ofstream(folder / kOldDatabaseFileName) << "old";
  ResolveConfigFolder();
  EXPECT_EQ(ReadFile(folder / kDatabaseFileName), "old");
  EXPECT_FALSE(fs::exists(folder / kOldDatabaseFileName));
}

}  // namespace
}  // namespace zv::app
