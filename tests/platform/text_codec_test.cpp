#include "platform/text_codec.h"

#include <gtest/gtest.h>

namespace zv::text {
namespace {

TEST(Cp936, RoundTripsChineseAndAscii) {
  const std::string utf8 = "Qv浏览器 abc";
  const std::string gbk = Utf8ToCp936(utf8);
  // 浏览器 in GBK: E4 AF C0 C0 C6 F7
  EXPECT_EQ(gbk, std::string("Qv\xE4\xAF\xC0\xC0\xC6\xF7 abc"));
  EXPECT_EQ(Cp936ToUtf8(gbk), utf8);
}

TEST(Cp936, UnconvertibleAndInvalidBecomeQuestionMarks) {
  // A character outside CP936 (Korean syllable) and an emoji each become one "?".
  EXPECT_EQ(Utf8ToCp936("a한b😀c"), "a?b?c");
  // Invalid UTF-8 byte in the input.
  EXPECT_EQ(Utf8ToCp936("a\xFF" "b"), "a?b");
  // A lead byte without its trail byte at the end, and a lone invalid byte.
  EXPECT_EQ(Cp936ToUtf8("ab\xC4"), "ab?");
  EXPECT_EQ(Cp936ToUtf8("\xFF" "x"), "?x");
}

TEST(Utf16, RoundTripsIncludingSupplementaryPlane) {
  const std::string utf8 = "新标签页 😀";
  const std::u16string utf16 = Utf8ToUtf16(utf8);
  EXPECT_EQ(utf16.size(), 7u);  // 4 + blank + surrogate pair
  EXPECT_EQ(Utf16ToUtf8(utf16), utf8);
  EXPECT_EQ(Utf16ToUtf8(u"a\xD800" "b"), "a?b");  // unpaired surrogate
}

TEST(Utf16, LittleEndianBytesWithTerminator) {
  std::vector<uint8_t> bytes = Utf8ToUtf16LeBytes("A中", true);
  EXPECT_EQ(bytes, (std::vector<uint8_t>{0x41, 0, 0x2D, 0x4E, 0, 0}));
  EXPECT_EQ(Utf8ToUtf16LeBytes("", true), (std::vector<uint8_t>{0, 0}));
  // Reading stops at the terminator and ignores an odd trailing byte.
  bytes.push_back(0x42);
  EXPECT_EQ(Utf16LeBytesToUtf8(bytes), "A中");
  EXPECT_EQ(Utf16LeBytesToUtf8(std::vector<uint8_t>{0x41, 0, 0x42}), "A");
}

struct CutCase {
  const char* text;
  std::size_t max_units;
  const char* expected;
};

void PrintTo(const CutCase& c, std::ostream* out) { *out << '"' << c.text << "\" to " << c.max_units; }

class CutToUnits : public ::testing::TestWithParam<CutCase> {};

TEST_P(CutToUnits, KeepsWholeCharacters) {
  const CutCase& c = GetParam();
  EXPECT_EQ(CutToUtf16Units(c.text, c.max_units), c.expected);
  EXPECT_LE(Utf16Length(CutToUtf16Units(c.text, c.max_units)), c.max_units);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CutToUnits,
    ::testing::Values(CutCase{"abc", 5, "abc"}, CutCase{"abc", 2, "ab"}, CutCase{"abc", 0, ""},
                      CutCase{"中文字", 2, "中文"},
                      CutCase{"a😀b", 2, "a"},  // the pair does not fit in one unit
                      CutCase{"a😀b", 3, "a😀"}));

TEST(Utf16, LengthCountsUnits) {
  EXPECT_EQ(Utf16Length(""), 0u);
  EXPECT_EQ(Utf16Length("ab中"), 3u);
  EXPECT_EQ(Utf16Length("😀"), 2u);
  EXPECT_EQ(Utf16Length("a\xFF"), 2u);
}

}  // namespace
}  // namespace zv::text
