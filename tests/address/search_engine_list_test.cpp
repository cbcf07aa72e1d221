/*
 * Tests SearchEngineList against the platform registry inside an isolated home. Without usable
 * string values under Search, the three built-in engines are used. Registry engines keep their
 * value order, SearchId picks the selection modulo the engine count, and selecting writes SearchId
 * back and moves the menu's check mark.
 */
#include "core/address/search_engine_list.h"

#include <gtest/gtest.h>

#include "platform/registry.h"
#include "tests/support/isolated_home.h"

namespace zv::address {
namespace {

class SearchEngineListTest : public ::testing::Test {
protected:
  reg::RegistryKey Settings() {
    // The key is created if it is missing, and the test dereferences the result as though creation
    // always succeeds.
    return *reg::RegistryKey::Create(reg::Root::CurrentUser, "Software\\Zorvage");
  }
  reg::RegistryKey SearchKey() { return *Settings().CreateSubkey("Search"); }

  test::IsolatedHome home_;
};

TEST_F(SearchEngineListTest, BuiltInsWhenTheKeyIsMissingEmptyOrUnusable) {
  SearchEngineList list;
  list.Load();
  EXPECT_EQ(list.engines(), SearchEngineList::BuiltInEngines());

  SearchKey();  // empty key
  list.Load();
  EXPECT_EQ(list.engines(), SearchEngineList::BuiltInEngines());

  SearchKey().WriteDword("NotAString", 1);
  SearchKey().WriteString("NoTemplate", "");
  // A non-string value, an empty template and a 64-character name are each ignored, so only the
  // built-ins remain.
  SearchKey().WriteString(std::string(64, 'n'), "http://long.name/?q=%s");
  list.Load();
  EXPECT_EQ(list.engines(), SearchEngineList::BuiltInEngines());
  EXPECT_EQ(list.selected_index(), 0u);

  const auto built_in = SearchEngineList::BuiltInEngines();
  ASSERT_EQ(built_in.size(), 3u);
  EXPECT_EQ(built_in[0].name, "百度");
  EXPECT_TRUE(built_in[0].url_template.ends_with("/s?wd=%s"));
  EXPECT_EQ(built_in[1].name, "谷歌");
  // The second built-in uses the %us placeholder, meaning UTF-8; the other two use %s.
  EXPECT_TRUE(built_in[1].url_template.ends_with("/search?q=%us"));
  EXPECT_EQ(built_in[2].name, "搜搜");
  EXPECT_TRUE(built_in[2].url_template.ends_with("/q?w=%s"));
}

TEST_F(SearchEngineListTest, RegistryEnginesInValueOrderAndSearchIdWraps) {
  SearchKey().WriteString("Zeta", "http://z.example/?q=%s");
  SearchKey().WriteString("Alpha", "http://a.example/?q=%us");
  // The DWORD value is skipped. The stored SearchId of 5 is larger than the engine count and must
  // wrap.
  SearchKey().WriteDword("Broken", 7);
  Settings().WriteDword("SearchId", 5);

  SearchEngineList list;
  list.Load();
  const std::vector<SearchEngine> expected = {{"Zeta", "http://z.example/?q=%s"},
                                              {"Alpha", "http://a.example/?q=%us"}};
  EXPECT_EQ(list.engines(), expected);
  EXPECT_EQ(list.selected_index(), 1u);  // 5 mod 2
  // The selected engine uses %us, and the blank becomes "+".
  EXPECT_EQ(list.SearchUrl("a b"), "http://a.example/?q=a+b");
}

TEST_F(SearchEngineListTest, SelectingWritesSearchIdAndMovesTheCheckMark) {
  SearchEngineList list;
  list.Load();
  // Reselecting the current engine or an out-of-range index returns false and writes nothing.
  EXPECT_FALSE(list.Select(0));  // already selected
  EXPECT_FALSE(list.Select(3));  // no such engine
  EXPECT_FALSE(Settings().ReadDword("SearchId"));

  EXPECT_TRUE(list.Select(2));
  EXPECT_EQ(Settings().ReadDword("SearchId"), 2u);
  const auto items = list.MenuItems();
  ASSERT_EQ(items.size(), 3u);
  for (std::size_t i = 0; i < items.size(); ++i) {
    // Command ids run from 37001 upward, one per engine in list order, and only the selected
    // engine is checked.
    EXPECT_EQ(items[i].command_id, 37001 + static_cast<int>(i));
    EXPECT_EQ(items[i].checked, i == 2);
  }
  EXPECT_EQ(list.IndexForCommand(37003), 2u);
  EXPECT_FALSE(list.IndexForCommand(37004));
  // Ids just outside the range on either side map to no engine.
  EXPECT_FALSE(list.IndexForCommand(37000));

  SearchEngineList reloaded;
  reloaded.Load();
  EXPECT_EQ(reloaded.selected_index(), 2u);
}

}  // namespace
}  // namespace zv::address
