#include "core/tabs/cookie_lines.h"

#include <gtest/gtest.h>

namespace zv::tabs {
namespace {

TEST(CookieLines, ParsesCookiePathAndDomain) {
  auto lines = ParseCookieLines("sid=abc; path=/; domain=.game.example.com\nuid=7;Path=/u;DOMAIN=a.com;\n");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], (CookieLine{"sid=abc; path=/; domain=game.example.com", "game.example.com",
                                  "http://game.example.com"}));
  EXPECT_EQ(lines[1], (CookieLine{"uid=7; Path=/u; domain=a.com", "a.com", "http://a.com"}));
}

TEST(CookieLines, SkipsWhatCannotBeSet) {
  struct Case {
    const char* text;
    std::size_t count;
  } cases[] = {
      {"", 0},
      {"a=1; domain=x.com", 0},                    // last line without a line feed
      {"a=1; path=/\n", 0},                        // no domain
      {"domain=x.com\n", 0},                       // the domain part is taken as the cookie
      {"novalue; domain=x.com\n", 0},              // no "name=value" before the domain
      {"a=1; domain=x.com/evil\n", 0},             // not a host name
      {"a=1; domain=\n", 0},
      {"a=1; domain=x.com\r\n", 1},                // CRLF line ends
      {"a=1; domain=x.com\x01\n", 0},              // control characters
      {"\n\n a=1 ; domain=x.com \n", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseCookieLines(c.text).size(), c.count) << c.text;
}

}  // namespace
}  // namespace zv::tabs
