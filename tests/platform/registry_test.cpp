/*
 * Tests the registry emulation that keeps its keys in hive files placed by the environment
 * variables. The tests check case-insensitive key and value names, typed values, reads bounded in
 * UTF-16 units, and enumeration order. They also check deletion, and the handling of damaged hive
 * files. In one test two helper processes write the same key together. A last group checks that
 * the in-memory hive format survives a Serialise and Parse round trip.
 */
#include "platform/registry.h"

#include "platform/registry_hive_file.h"
#include "tests/platform/platform_test_env.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace zv::reg {
namespace {

class RegistryTest : public ::testing::Test {
 protected:
  test::PlatformTestEnv env_;
};

TEST_F(RegistryTest, HivePathsFollowTheEnvironment) {
  // The user hive sits under XDG_CONFIG_HOME; the machine hive is ZORVAGE_MACHINE_HIVE exactly as
  // set.
  EXPECT_EQ(HivePath(Root::CurrentUser), env_.folder() + "/config/zorvage/user.hive");
  EXPECT_EQ(HivePath(Root::LocalMachine), env_.folder() + "/machine/machine.hive");
}

TEST_F(RegistryTest, OpenFailsUntilCreated) {
  // Open never creates a key.
  EXPECT_FALSE(RegistryKey::Open(Root::CurrentUser, "Software\\Zorvage"));
  auto key = RegistryKey::Create(Root::CurrentUser, "Software\\Zorvage");
  ASSERT_TRUE(key);
  // Key paths match regardless of case.
  EXPECT_TRUE(RegistryKey::Open(Root::CurrentUser, "software\\zorvage"));
  // Create also made the parent key.
  EXPECT_TRUE(RegistryKey::Open(Root::CurrentUser, "Software"));
  // Each root is a separate hive.
  EXPECT_FALSE(RegistryKey::Open(Root::LocalMachine, "Software\\Zorvage"));
}

TEST_F(RegistryTest, TypedValuesRoundTripAndKeepTheirType) {
  auto key = RegistryKey::Create(Root::CurrentUser, "Software\\Zorvage");
  ASSERT_TRUE(key);
  const std::vector<uint8_t> position{3, 0, 0, 0, 10, 0, 0, 0, 20, 0, 0, 0, 30, 0, 0, 0, 40, 0, 0, 0};
  ASSERT_TRUE(key->WriteString("ConfigPath", "/home/u/文档/ZorvaConfig"));
  ASSERT_TRUE(key->WriteDword("BossKey", 0x10051));
  ASSERT_TRUE(key->WriteBinary("Position", position));

  auto again = RegistryKey::Open(Root::CurrentUser, "Software\\Zorvage");
  ASSERT_TRUE(again);
  // Value names match regardless of case as well.
  EXPECT_EQ(again->ReadString("configpath"), "/home/u/文档/ZorvaConfig");
  EXPECT_EQ(again->ReadDword("BossKey"), 0x10051u);
  EXPECT_EQ(again->ReadBinary("Position"), position);
  // Reading with the wrong type, or a missing value, gives nothing.
  EXPECT_FALSE(again->ReadDword("ConfigPath"));
  EXPECT_FALSE(again->ReadString("BossKey"));
  EXPECT_FALSE(again->ReadString("Missing"));
  // Overwriting keeps one value and may change its type.
  ASSERT_TRUE(again->WriteString("BossKey", "x"));
  EXPECT_EQ(again->ReadString("BossKey"), "x");
  // Overwriting BossKey replaced it, so there are still three values.
  EXPECT_EQ(again->Values().size(), 3u);
}

TEST_F(RegistryTest, BoundedReadCutsAtCharacterBoundary) {
  auto key = RegistryKey::Create(Root::CurrentUser, "K");
  ASSERT_TRUE(key->WriteString("S", "ab中😀"));
  // The text is 5 UTF-16 units plus a terminator: one unit each for a, b and 中, and two for the
  // emoji. With room for 4 units, 3 remain for text; with room for 5, 4 remain, one short of the
  // pair; with room for 6, all 5 fit.
  EXPECT_EQ(key->ReadString("S", 260), "ab中😀");
  EXPECT_EQ(key->ReadString("S", 4), "ab中");   // 3 units + terminator
  EXPECT_EQ(key->ReadString("S", 5), "ab中");   // the pair needs two units
  EXPECT_EQ(key->ReadString("S", 6), "ab中😀");
}

TEST_F(RegistryTest, EnumeratesValuesInWriteOrderAndSubkeysSorted) {
  auto search = RegistryKey::Create(Root::CurrentUser, "Software\\Zorvage\\Search");
  ASSERT_TRUE(search);
  for (const char* name : {"百度", "Google", "bing"}) ASSERT_TRUE(search->WriteString(name, name));
  std::vector<std::string> names;
  for (const auto& [name, value] : search->Values()) names.push_back(name);
  // Values come back in the order they were written, not sorted.
  EXPECT_EQ(names, (std::vector<std::string>{"百度", "Google", "bing"}));

  auto root = RegistryKey::Create(Root::CurrentUser, "Software");
  ASSERT_TRUE(root->CreateSubkey("beta"));
  // This also creates the intermediate key Alpha.
  ASSERT_TRUE(root->CreateSubkey("Alpha\\Deep"));
  // The sort ignores case, so beta falls between Alpha and Zorvage.
  EXPECT_EQ(root->SubkeyNames(), (std::vector<std::string>{"Alpha", "beta", "Zorvage"}));
}

TEST_F(RegistryTest, DeletesValuesAndWholeTrees) {
  auto key = RegistryKey::Create(Root::CurrentUser, "Software\\Microsoft\\Internet Explorer\\TypedURLs");
  ASSERT_TRUE(key->WriteString("url1", "http://a/"));
  ASSERT_TRUE(key->WriteString("url2", "http://b/"));
  // Deletion matches names regardless of case; the second delete fails because the value is gone.
  EXPECT_TRUE(key->DeleteValue("URL1"));
  EXPECT_FALSE(key->DeleteValue("url1"));
  EXPECT_EQ(key->Values().size(), 1u);

  // A sibling whose name begins with Microsoft checks that the tree delete does not match on a
  // name prefix.
  ASSERT_TRUE(RegistryKey::Create(Root::CurrentUser, "Software\\Microsoft2"));
  EXPECT_TRUE(DeleteKeyTree(Root::CurrentUser, "Software\\Microsoft"));
  EXPECT_FALSE(RegistryKey::Open(Root::CurrentUser, "Software\\Microsoft\\Internet Explorer"));
  EXPECT_TRUE(RegistryKey::Open(Root::CurrentUser, "Software\\Microsoft2"));  // a sibling with a longer name stays
  // A handle on a deleted key can no longer write.
  EXPECT_FALSE(key->WriteString("url3", "x"));
  // Deleting an already deleted tree fails, and an empty path is refused.
  EXPECT_FALSE(DeleteKeyTree(Root::CurrentUser, "Software\\Microsoft"));
  EXPECT_FALSE(DeleteKeyTree(Root::CurrentUser, ""));
}

TEST_F(RegistryTest, DamagedHiveIsPutAsideAndTreatedAsEmpty) {
  auto key = RegistryKey::Create(Root::CurrentUser, "Software\\Zorvage");
  ASSERT_TRUE(key->WriteDword("JoinPlan", 1));
  const std::string path = HivePath(Root::CurrentUser);
  const auto size = std::filesystem::file_size(path);

  for (int damage = 0; damage < 3; ++damage) {
    {
      std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
      // Damage 0 changes a byte 3 bytes before the end, damage 1 changes the first byte, and
      // damage 2 halves the file.
      if (damage == 0) f.seekp(static_cast<std::streamoff>(size - 3)), f.put('\x55');  // flipped payload byte
      if (damage == 1) f.seekp(0), f.put('X');                                           // wrong magic
    }
    if (damage == 2) std::filesystem::resize_file(path, size / 2);  // cut short
    // The damaged hive opens as empty and is moved out of its path.
    EXPECT_FALSE(RegistryKey::Open(Root::CurrentUser, "Software\\Zorvage")) << damage;
    EXPECT_FALSE(std::filesystem::exists(path)) << damage;
    // The hive works again from empty.
    key = RegistryKey::Create(Root::CurrentUser, "Software\\Zorvage");
    ASSERT_TRUE(key && key->WriteDword("JoinPlan", 1));
  }
  int aside = 0;
  for (const auto& entry : std::filesystem::directory_iterator(env_.folder() + "/config/zorvage"))
    aside += entry.path().filename().string().starts_with("user.hive.damaged-");
  // At least one of the damaged files must remain under the user.hive.damaged- prefix.
  EXPECT_GE(aside, 1);
}

TEST_F(RegistryTest, TwoProcessesWritingAtOnceLoseNoWrite) {
  constexpr int kEach = 60;
  // The key is made first, because a helper exits with 2 when its Open fails.
  ASSERT_TRUE(RegistryKey::Create(Root::CurrentUser, "Software\\Zorvage\\Race"));
  pid_t a = test::StartHelper({"registry-writer", "a", std::to_string(kEach)});
  pid_t b = test::StartHelper({"registry-writer", "b", std::to_string(kEach)});
  ASSERT_GT(a, 0);
  ASSERT_GT(b, 0);
  EXPECT_EQ(test::WaitHelper(a), 0);
  EXPECT_EQ(test::WaitHelper(b), 0);
  auto key = RegistryKey::Open(Root::CurrentUser, "Software\\Zorvage\\Race");
  ASSERT_TRUE(key);
  // A lost update between the two writers would leave fewer than 120 values.
  EXPECT_EQ(key->Values().size(), 2u * kEach);
  for (int i = 0; i < kEach; ++i) {
    EXPECT_EQ(key->ReadDword("a" + std::to_string(i)), uint32_t(i));
    EXPECT_EQ(key->ReadDword("b" + std::to_string(i)), uint32_t(i));
  }
}

TEST(RegistryHiveFormat, SerialiseParseRoundTrip) {
  RegistryHive hive;
  hive.CreateKey("A\\B");
  hive.SetValue("A\\B", "bin", Value{ValueType::Binary, {}});
  // The lower-case a reaches the key A made above, as the next lookups show.
  hive.SetValue("a", "s", Value{ValueType::String, {'x'}});
  auto parsed = RegistryHive::Parse(hive.Serialise());
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->GetValue("A\\B", "BIN"), (Value{ValueType::Binary, {}}));
  EXPECT_EQ(parsed->GetValue("A", "s"), (Value{ValueType::String, {'x'}}));
  // A parsed hive serialises to the same bytes as the original.
  EXPECT_EQ(parsed->Serialise(), hive.Serialise());
  // Empty input does not parse.
  EXPECT_FALSE(RegistryHive::Parse({}));
}

}  // namespace
}  // namespace zv::reg
