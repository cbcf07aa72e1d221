/*
 * Unit tests for the CChildFrame tab model. They check how construction applies the address rules,
 * how navigation and page reports update the address, title and typed-navigation state, and when a
 * game recognition answer is accepted.
 */
#include "core/tabs/child_frame.h"

#include <gtest/gtest.h>

namespace zv::tabs {
namespace {

TEST(ChildFrame, CreationFollowsTheAddressRules) {
  CChildFrame tab("geZorva://g.example/", "acc\tpw", "s=1; domain=g.example;\n");
  EXPECT_EQ(tab.address(), "http://g.example/");
  EXPECT_EQ(tab.title(), "http://g.example/");
  // The tab text is the note prefix taken from the form text, followed by the address.
  EXPECT_EQ(tab.tab_text(), "acc: http://g.example/");
  EXPECT_EQ(tab.start_text(), "http://g.example/\ns=1; domain=g.example;\n");
  EXPECT_EQ(tab.game_label(), " ");
  EXPECT_EQ(tab.zoom_percent(), 100);

  // An empty address is a pop-up tab, and its cookie lines stay out of the start text.
  CChildFrame popup("", "", "s=1; domain=g.example;\n");
  EXPECT_EQ(popup.address(), "");
  EXPECT_EQ(popup.start_text(), "");  // a pop-up tab waits for its opener
}

TEST(ChildFrame, NavigationAndPageReports) {
  CChildFrame tab("about:blank", "", "");
  bool changed = false;
  // The typed scheme is mapped and the resulting address returned, with `changed` set to true.
  EXPECT_EQ(tab.Navigate("Zorvage://h/x", &changed), "http://h/x");
  EXPECT_TRUE(changed);
  EXPECT_TRUE(tab.typed_navigation());

  EXPECT_TRUE(tab.UrlChanged("http://h/y"));
  EXPECT_EQ(tab.title(), "http://h/y");  // the address stands in until a title arrives
  // The typed flag can be taken only once: the first call returns true and clears it.
  EXPECT_TRUE(tab.TakeTypedNavigation());
  EXPECT_FALSE(tab.TakeTypedNavigation());
  // Reporting the same address again does not count as a change.
  EXPECT_FALSE(tab.UrlChanged("http://h/y"));

  tab.TitleChanged("Page");
  EXPECT_EQ(tab.title(), "Page");
  EXPECT_TRUE(tab.UrlChanged("about:blank"));
  // On the blank page, page titles are ignored and the fixed blank-page title stays.
  tab.TitleChanged("ignored");
  EXPECT_EQ(tab.title(), "新标签页");

  tab.Navigate("about:blank", nullptr);
  tab.UrlChanged("about:blank");
  EXPECT_FALSE(tab.TakeTypedNavigation());  // the blank page never goes into the typed list

  tab.CommandStateChanged(true, true);
  EXPECT_TRUE(tab.can_go_forward());
  EXPECT_FALSE(tab.can_go_back());
}

TEST(ChildFrame, RecognitionAppliesOnlyToTheAskedText) {
  CChildFrame tab("http://g.example/play", "", "");
  // An answer for an address other than the tab's is ignored; the comparison ignores case, as the
  // upper-case address below shows.
  EXPECT_FALSE(tab.ApplyRecognition(RecognitionKind::kByAddress, "http://other/", "P\tG").applied);

  // The answer holds platform and game separated by a tab, and the label becomes the platform
  // followed by the game in 《》 marks.
  auto by_address = tab.ApplyRecognition(RecognitionKind::kByAddress, "HTTP://G.EXAMPLE/PLAY", "平台\t游戏");
  EXPECT_TRUE(by_address.applied);
  EXPECT_TRUE(by_address.label_changed);
  EXPECT_TRUE(by_address.game_known);
  EXPECT_EQ(tab.game_label(), "平台《游戏》");

  // A title answer never replaces a known game.
  tab.TitleChanged("Title");
  EXPECT_FALSE(tab.ApplyRecognition(RecognitionKind::kByTitle, "Title", "X\tY").applied);

  // An empty answer for the tab's own address clears the game, so ClearGame afterwards has nothing
  // left to clear and returns false.
  auto unknown = tab.ApplyRecognition(RecognitionKind::kByAddress, "http://g.example/play", "");
  EXPECT_TRUE(unknown.applied);
  EXPECT_TRUE(unknown.label_changed);
  EXPECT_EQ(tab.game_label(), " ");
  EXPECT_EQ(tab.platform_name(), "");
  EXPECT_FALSE(tab.ClearGame());
}

}  // namespace
}  // namespace zv::tabs
