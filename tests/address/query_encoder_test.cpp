/*
 * Tests EncodeQuery and BuildSearchUrl. Query text is converted to the chosen charset's bytes and
 * percent-encoded, with blanks as "+". Long queries are cut on a character boundary, and the
 * template's placeholder decides both the charset and where the query goes.
 */
#include "core/address/query_encoder.h"

#include <gtest/gtest.h>

#include "core/address/search_engine.h"

namespace zv::address {
namespace {

TEST(QueryEncoder, EncodesBytesOfTheChosenCharset) {
  struct Case { const char* text; QueryCharset charset; const char* encoded; };
  // Letters, digits and *-.@_ pass through unchanged, while other ASCII punctuation becomes an
  // uppercase %XX escape. Chinese characters take two bytes each in CP936 and three in UTF-8.
  const Case cases[] = {
      {"a b?", QueryCharset::kCp936, "a+b%3F"},
      {"a b?", QueryCharset::kUtf8, "a+b%3F"},
      {"游戏", QueryCharset::kCp936, "%D3%CE%CF%B7"},
      {"游戏", QueryCharset::kUtf8, "%E6%B8%B8%E6%88%8F"},
      {"Az09*-.@_", QueryCharset::kUtf8, "Az09*-.@_"},
      {"~/+%&=#", QueryCharset::kUtf8, "%7E%2F%2B%25%26%3D%23"},
      {"", QueryCharset::kCp936, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(EncodeQuery(c.text, c.charset), c.encoded) << c.text;
}

TEST(QueryEncoder, CutsLongQueriesAtACharacterBoundary) {
  // 2000 CP936 characters are 4000 bytes but 12000 encoded characters:
  // 682 whole characters (4092 encoded) fit in 4095.
  std::string chinese;
  for (int i = 0; i < 2000; ++i) chinese += "游";
  const std::string cp936 = EncodeQuery(chinese, QueryCharset::kCp936);
  EXPECT_EQ(cp936.size(), 682u * 6);
  EXPECT_EQ(cp936.substr(cp936.size() - 6), "%D3%CE");

  const std::string utf8 = EncodeQuery(chinese, QueryCharset::kUtf8);
  // In UTF-8 each character is 3 bytes, which is 9 encoded characters, so 455 characters fill
  // exactly 4095.
  EXPECT_EQ(utf8.size(), 455u * 9);

  // Plain letters: the byte limit is the one that cuts.
  const std::string letters(5000, 'x');
  EXPECT_EQ(EncodeQuery(letters, QueryCharset::kUtf8), std::string(4095, 'x'));
}

TEST(SearchUrl, TemplatePlaceholderChoosesTheCharset) {
  struct Case { const char* tmpl; const char* url; };
  const Case cases[] = {
      {"http://s.example/s?wd=%s", "http://s.example/s?wd=%D3%CE%CF%B7+1"},
      {"http://s.example/search?q=%us&x=1", "http://s.example/search?q=%E6%B8%B8%E6%88%8F+1&x=1"},
      {"http://s.example/nothing", "http://www.baidu.com/s?wd=%D3%CE%CF%B7+1"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BuildSearchUrl({"engine", c.tmpl}, "游戏 1"), c.url) << c.tmpl;
  }
}

}  // namespace
}  // namespace zv::address
