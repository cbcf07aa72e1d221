#include "core/tabs/tab_block.h"

#include <gtest/gtest.h>

#include "tests/support/isolated_home.h"

namespace zv::tabs {
namespace {

// Window ids far from any real window, so the names never meet a live tab.
constexpr std::uint64_t kTab = 0x7ff00001;

TEST(TabBlock, NameUsesEightHexDigits) {
  EXPECT_EQ(TabBlock::NameFor(0x4000a), "Zorvage_0004000a");
  EXPECT_EQ(TabBlock::NameFor(0x7ff00001), "Zorvage_7ff00001");
}

TEST(TabBlock, StartTextTravelsAsUtf16) {
  test::IsolatedHome home;
  std::unique_ptr<TabBlock> written = TabBlock::CreateWithText(kTab, "http://a/\nc=1; domain=a;\n游戏");
  ASSERT_TRUE(written);
  EXPECT_EQ(written->bytes().size(), (std::string_view("http://a/\nc=1; domain=a;\n").size() + 2 + 1) * 2);
  std::unique_ptr<TabBlock> read = TabBlock::Open(kTab);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->ReadText(), "http://a/\nc=1; domain=a;\n游戏");
}

TEST(TabBlock, ExchangesAValueAndEndsWithItsHolders) {
  test::IsolatedHome home;
  {
    std::unique_ptr<TabBlock> page_side = TabBlock::Create(kTab, TabBlock::kNewWindowBytes);
    ASSERT_TRUE(page_side);
    EXPECT_EQ(page_side->ReadUint32(), 0u);
    TabBlock::Open(kTab)->WriteUint32(0x00a00017);
    EXPECT_EQ(page_side->ReadUint32(), 0x00a00017u);
  }
  EXPECT_EQ(TabBlock::Open(kTab), nullptr);
}

TEST(TabBlock, UntrustedContentsStayInsideTheBlock) {
  test::IsolatedHome home;
  std::unique_ptr<TabBlock> block = TabBlock::Create(kTab, 6);
  ASSERT_TRUE(block);
  // Text without its terminating zero ends at the block's end.
  std::uint8_t text[] = {'a', 0, 'b', 0, 'c', 0};
  std::copy(std::begin(text), std::end(text), block->bytes().begin());
  EXPECT_EQ(TabBlock::Open(kTab)->ReadText(), "abc");
  // A block of another size held by an unfinished exchange is not reused.
  EXPECT_EQ(TabBlock::Create(kTab, 8), nullptr);
  EXPECT_EQ(TabBlock::Create(kTab, 0), nullptr);
  EXPECT_EQ(TabBlock::CreateWithText(kTab + 1, std::string(TabBlock::kMaxStartBytes, 'x')), nullptr);
}

}  // namespace
}  // namespace zv::tabs
