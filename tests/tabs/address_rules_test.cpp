/*
 * Unit tests for the address rules behind tabs: blank-page detection and titles, mapping the
 * program's own schemes to http, splitting a note prefix off form text, building a tab's start
 * data, game labels and favicon addresses. Each test checks the outputs of pure functions
 * directly, with no server or display.
 */
#include "core/tabs/address_rules.h"

#include <gtest/gtest.h>

namespace zv::tabs {
namespace {

TEST(AddressRules, BlankPageInAnyCase) {
  EXPECT_TRUE(IsBlankAddress("about:blank"));
  EXPECT_TRUE(IsBlankAddress("ABOUT:Blank"));
  // The comparison ignores case, but a fragment makes it a different address.
  EXPECT_FALSE(IsBlankAddress("about:blank#x"));
  EXPECT_EQ(TitleForAddress("About:Blank"), "新标签页");
  EXPECT_EQ(TitleForAddress("http://a/"), "http://a/");
  EXPECT_EQ(TitleForPageTitle("about:blank", "T"), "新标签页");
  EXPECT_EQ(TitleForPageTitle("http://a/", "T"), "T");
}

TEST(AddressRules, OwnSchemes) {
  // The scheme is matched in any case and replaced by http, and host, path and query are kept.
  EXPECT_EQ(MapStartScheme("geZorva://host/p?q"), "http://host/p?q");
  EXPECT_EQ(MapStartScheme("GEZORVA://host/"), "http://host/");
  EXPECT_EQ(MapStartScheme("Zorvage://host/"), "Zorvage://host/");  // only typed addresses use this one
  EXPECT_EQ(MapTypedScheme("zorvage://host/"), "http://host/");
  EXPECT_EQ(MapTypedScheme("http://host/"), "http://host/");

  EXPECT_EQ(RedirectInPageTarget("geZorva://host/path"), "http://host/path");
  EXPECT_EQ(RedirectInPageTarget("geZorva://h"), "http://h");
  EXPECT_EQ(RedirectInPageTarget("geZorva://"), std::nullopt);  // not longer than ten characters
  EXPECT_EQ(RedirectInPageTarget("http://host/"), std::nullopt);
}

TEST(AddressRules, NotePrefixFromFormText) {
  struct Case {
    const char* form_text;
    const char* prefix;
    const char* kept;
  } cases[] = {
      {"", "", ""},
      {"plain", "", "plain"},
      {"user\tpass", "user: ", "user\tpass"},
      {"user\tpass\tmain account", "main account: ", "user\tpass"},
      {"user\tpass\t", "user: ", "user\tpass"},
      {"user\tpass\nmore", "", "user\tpass\nmore"},  // multi-line form text carries no note
  };
  // A third tab field becomes the note, and an empty or missing third field falls back to the
  // first field; text without a tab gets no prefix.
  for (const Case& c : cases) {
    NoteSplit split = SplitNotePrefix(c.form_text);
    EXPECT_EQ(split.note_prefix, c.prefix) << c.form_text;
    EXPECT_EQ(split.form_text, c.kept) << c.form_text;
  }
}

TEST(AddressRules, TabStartKeepsCookieLinesOnlyInTheStartText) {
  // The start text is the mapped address, a line feed and then the cookie lines, while address and
  // title carry only the address.
  TabStart start = MakeTabStart("geZorva://g.example/", "acc\tpw", "a=1; domain=.x.com;\n");
  EXPECT_EQ(start.address, "http://g.example/");
  EXPECT_EQ(start.start_text, "http://g.example/\na=1; domain=.x.com;\n");
  EXPECT_EQ(start.title, "http://g.example/");
  EXPECT_EQ(start.note_prefix, "acc: ");

  TabStart blank = MakeTabStart("about:blank", "", "");
  EXPECT_EQ(blank.start_text, "about:blank");
  EXPECT_EQ(blank.title, "新标签页");

  // A trailing line feed on the address is not doubled in the start text.
  TabStart with_line_feed = MakeTabStart("http://a/\n", "", "c=1; domain=a;\n");
  EXPECT_EQ(with_line_feed.start_text, "http://a/\nc=1; domain=a;\n");
}

TEST(AddressRules, GameLabel) {
  // Empty platform and game give a single space, not an empty label.
  EXPECT_EQ(GameLabel("", ""), " ");
  EXPECT_EQ(GameLabel("平台", "游戏"), "平台《游戏》");
}

TEST(AddressRules, FaviconAddress) {
  // Scheme and host are lower-cased, the port is kept and the path becomes /favicon.ico; the file
  // name is host:port followed by .ico.
  auto icon = FaviconAddressFor("HTTP://Games.Example.com:8080/play/index.html");
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon->icon_url, "http://games.example.com:8080/favicon.ico");
  EXPECT_EQ(icon->file_name, "games.example.com:8080.ico");
  EXPECT_EQ(FaviconAddressFor("http://host")->icon_url, "http://host/favicon.ico");
  // Only http addresses with a usable host qualify: https, other schemes, an empty host and hosts
  // made of dots or encoded slashes give no address.
  EXPECT_EQ(FaviconAddressFor("https://host/"), std::nullopt);
  EXPECT_EQ(FaviconAddressFor("about:blank"), std::nullopt);
  EXPECT_EQ(FaviconAddressFor("http:///x"), std::nullopt);
  EXPECT_EQ(FaviconAddressFor("http://..%2f/"), std::nullopt);
  EXPECT_EQ(FaviconAddressFor("http://../"), std::nullopt);
}

}  // namespace
}  // namespace zv::tabs
