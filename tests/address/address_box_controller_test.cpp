/*
 * Drives AddressBoxController through PlainView, an in-memory AddressBoxView, and checks the list
 * rows, the inline completion, key handling and the actions the controller fires. PlainView::Type
 * imitates one keystroke: it reports a key to the controller, replaces the selected tail with the
 * typed text, then reports the text change. ShowText reports back as well, so text the controller
 * writes passes through OnTextChanged again. The fixture records navigations, opened addresses and
 * frame-focus requests made through AddressBarActions. It also stores typed entries under the
 * registry key TypedUrlList reads and adds History rows with HistoryFixture's Visit.
 */
#include "core/address/address_box_controller.h"

#include <gtest/gtest.h>

#include "core/address/address_box_view.h"
#include "core/address/search_engine_list.h"
#include "core/address/suggestion_source.h"
#include "core/address/typed_url_list.h"
#include "platform/registry.h"
#include "tests/address/history_fixture.h"

namespace zv::address {
namespace {

// The box and its list as plain state; text changes made through ShowText
// are reported back like an edit control does, so programmatic changes
// reach OnTextChanged too.
class PlainView : public AddressBoxView {
public:
  // Must be set before any ShowText or Type call, since both call back into it; SetUp sets it.
  AddressBoxController* controller = nullptr;
  std::string text;
  // Where the selected tail begins: text before it was typed, and text after it is the inline
  // completion.
  std::size_t selection_start = 0;
  bool focused = true;
  bool list_open = false;
  std::vector<ListRow> rows;
  // -1 means no row is highlighted.
  int hot_row = -1;

  std::string Text() const override { return text; }
  std::size_t SelectionStart() const override { return selection_start; }
  void ShowText(const std::string& t, std::size_t start) override {
    text = t;
    selection_start = start;
    controller->OnTextChanged();
  }
  // Select-all is modelled as the selection starting at zero.
  void SelectAll() override { selection_start = 0; }
  bool HasFocus() const override { return focused; }
  void FocusBox() override { focused = true; }
  void OpenList() override { list_open = true; }
  void CloseList() override { list_open = false; }
  bool IsListOpen() const override { return list_open; }
  void ShowRows(const std::vector<ListRow>& r, int hot) override {
    rows = r;
    hot_row = hot;
  }

  // The user types `typed` over the selection, one key.
  void Type(const std::string& typed) {
    // The key is reported before the text changes, as a real key press is. This is how the
    // controller tells an ordinary key from Backspace, which suppresses completion.
    controller->OnKey(BoxKey::kOther);
    text = text.substr(0, selection_start) + typed;
    selection_start = text.size();
    controller->OnTextChanged();
  }
  std::string SelectedText() const { return text.substr(selection_start); }
};

class RecordingSource : public SuggestionSource {
public:
  // Only records the request; the tests feed answers by calling OnSuggestions directly.
  void AskSuggestions(std::string_view text) override { asked.emplace_back(text); }
  std::vector<std::string> asked;
};

class AddressBoxControllerTest : public HistoryFixture {
protected:
  void SetUp() override {
    HistoryFixture::SetUp();
    // Without a selection the engine list yields the baidu search address, and Select(1) yields
    // the google one, as the cases below expect.
    engines_.Load();
    view_.controller = &controller_;
    controller_.set_suggestion_source(&source_);
  }

  void StoreTyped(const std::vector<std::string>& entries) {
    // Entries are stored as url1, url2, ... in list order.
    auto key = *reg::RegistryKey::Create(reg::Root::CurrentUser, TypedUrlList::kKeyPath);
    for (std::size_t i = 0; i < entries.size(); ++i) {
      key.WriteString("url" + std::to_string(i + 1), entries[i]);
    }
  }

  // "kind:address|title" per row, for compact comparisons.
  std::vector<std::string> Rows() const {
    std::vector<std::string> out;
    for (const auto& row : view_.rows) {
      out.push_back(std::to_string(static_cast<int>(row.kind)) + ":" + row.address + "|" + row.title);
    }
    return out;
  }

  PlainView view_;
  SearchEngineList engines_;
  RecordingSource source_;
  std::vector<std::string> navigated_, opened_;
  int frame_focus_ = 0;
  // Declared after every member it references, so those are constructed first. The third action
  // stands in for the frame taking focus: it unfocuses the box and reports the focus loss.
  AddressBoxController controller_{
      view_, database_, engines_,
      AddressBarActions{[this](const std::string& a) { navigated_.push_back(a); },
                        [this](const std::string& a) { opened_.push_back(a); },
                        [this] { ++frame_focus_; view_.focused = false; controller_.OnFocusOut(); }},
      HomeRow{"http://home.example/", "Home"}};
};

TEST_F(AddressBoxControllerTest, TypingCompletesInlineAndFillsTheListInSourceOrder) {
  StoreTyped({"http://www.game.com/", "about:blank", "http://gamma.org/"});
  Visit("http://www.game.com/", "Game site");
  Visit("http://gallery.net/ga", "Pictures");
  Visit("http://other.net/", "Best games");

  view_.Type("ga");
  EXPECT_TRUE(view_.list_open);
  EXPECT_EQ(view_.text, "gamma.org/");
  EXPECT_EQ(view_.SelectedText(), "mma.org/");
  EXPECT_EQ(controller_.completion(), "http://gamma.org/");
  EXPECT_EQ(Rows(), (std::vector<std::string>{
                        "0:http://gamma.org/|",            // typed list, first pass
                        "0:http://www.game.com/|Game site",  // typed list, second pass
                        "0:http://gallery.net/ga|Pictures",  // History by address
                        "2:ga|",                             // search row
                        "0:http://other.net/|Best games",    // History by title
                    }));
  // The source is asked with the typed text, not the completed text.
  EXPECT_EQ(source_.asked, std::vector<std::string>{"ga"});

  // The next key replaces the selection; the completion follows the text.
  view_.Type("l");
  // "l" replaces the selected "mma.org/", giving "gal", whose first match is gallery.net.
  EXPECT_EQ(view_.text, "gallery.net/ga");
  EXPECT_EQ(controller_.completion(), "http://gallery.net/ga");
}

TEST_F(AddressBoxControllerTest, UnmatchedTextOffersVisitOnlyWhenItLooksLikeAnAddress) {
  struct Case { const char* typed; std::vector<std::string> rows; };
  const Case cases[] = {
      {"nowhere.cn", {"1:nowhere.cn|", "2:nowhere.cn|"}},
      {"http://nowhere.cn", {"1:nowhere.cn|", "2:nowhere.cn|"}},
      {"no where.cn", {"2:no where.cn|"}},
      {"nowhere", {"2:nowhere|"}},
      {"h", {"0:http://home.example/|Home", "2:h|"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // Resets the box so that each case types into empty text.
    view_.text.clear();
    view_.selection_start = 0;
    view_.Type(c.typed);
    EXPECT_EQ(Rows(), c.rows);
  }
}

TEST_F(AddressBoxControllerTest, EnterVisitsOrSearches) {
  // Engine 1 builds google addresses with "+" for spaces.
  engines_.Select(1);  // the UTF-8 engine
  struct Case { const char* typed; const char* navigated; const char* opened; };
  const Case cases[] = {
      {"example.com", "example.com", nullptr},
      {"games", nullptr, "http://www.google.com/search?q=games"},
      {"a b.com", nullptr, "http://www.google.com/search?q=a+b.com"},
      {"localhost:8080", "localhost:8080", nullptr},
      {"c:\\x", "c:\\x", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    navigated_.clear();
    opened_.clear();
    view_.text.clear();
    view_.selection_start = 0;
    view_.focused = true;
    view_.Type(c.typed);
    EXPECT_TRUE(controller_.OnKey(BoxKey::kEnter));
    EXPECT_FALSE(view_.list_open);
    EXPECT_EQ(navigated_, c.navigated ? std::vector<std::string>{c.navigated} : std::vector<std::string>{});
    EXPECT_EQ(opened_, c.opened ? std::vector<std::string>{c.opened} : std::vector<std::string>{});
  }
  // Each of the five Enters moved focus to the frame once.
  EXPECT_EQ(frame_focus_, 5);
}

TEST_F(AddressBoxControllerTest, EnterUsesTheCompletionUnlessEditingForbadeIt) {
  StoreTyped({"http://www.game.com/"});
  // "gam" completes from the typed list, and Enter then sends the full stored address, not the
  // shown text.
  view_.Type("gam");
  EXPECT_EQ(view_.text, "game.com/");
  controller_.OnKey(BoxKey::kEnter);
  EXPECT_EQ(navigated_, std::vector<std::string>{"http://www.game.com/"});

  // Backspace: no completion; the box text is used as it stands.
  navigated_.clear();
  // The previous Enter gave focus away through the frame action, so focus is restored here.
  view_.focused = true;
  view_.text = "gam.x";
  view_.selection_start = 5;
  // After kBackspace the next text change gets no completion, and Enter uses the text as shown.
  controller_.OnKey(BoxKey::kBackspace);
  view_.text = "gam.";
  view_.selection_start = 4;
  controller_.OnTextChanged();
  EXPECT_EQ(view_.text, "gam.");
  EXPECT_TRUE(controller_.completion().empty());
  controller_.OnKey(BoxKey::kEnter);
  EXPECT_EQ(navigated_, std::vector<std::string>{"gam."});
}

TEST_F(AddressBoxControllerTest, ArrowsWalkTheRowsAndSearchModeFollowsTheRow) {
  Visit("http://find.me/", "Page with dots");
  view_.Type("find");
  ASSERT_EQ(Rows(), (std::vector<std::string>{"0:http://find.me/|Page with dots", "2:find|"}));

  // Down makes row 0 hot and puts its full address into the box; an address row leaves search mode
  // off.
  controller_.OnKey(BoxKey::kDown);
  EXPECT_EQ(view_.hot_row, 0);
  EXPECT_EQ(view_.text, "http://find.me/");
  EXPECT_FALSE(controller_.search_mode());
  controller_.OnKey(BoxKey::kDown);
  EXPECT_EQ(view_.hot_row, 1);
  // The search row puts the typed text back and turns search mode on, so Enter opens a search.
  EXPECT_EQ(view_.text, "find");
  EXPECT_TRUE(controller_.search_mode());
  controller_.OnKey(BoxKey::kDown);  // stays on the last row
  EXPECT_EQ(view_.hot_row, 1);
  EXPECT_TRUE(view_.list_open);

  controller_.OnKey(BoxKey::kEnter);
  // With no engine selected, the search uses the baidu address.
  EXPECT_EQ(opened_, std::vector<std::string>{"http://www.baidu.com/s?wd=find"});

  // Back up onto the address row: Enter visits it.
  opened_.clear();
  view_.text.clear();
  view_.selection_start = 0;
  view_.Type("find");
  controller_.OnKey(BoxKey::kDown);
  controller_.OnKey(BoxKey::kDown);
  // Up from the search row returns to the address row, which turns search mode off again.
  controller_.OnKey(BoxKey::kUp);
  controller_.OnKey(BoxKey::kEnter);
  EXPECT_TRUE(opened_.empty());
  EXPECT_EQ(navigated_, std::vector<std::string>{"http://find.me/"});
}

TEST_F(AddressBoxControllerTest, FullListShowsBaseRowsAndClearRowWhichClearsHistory) {
  StoreTyped({"http://a.com/", "b.org"});
  Visit("http://a.com/", "A site");
  // Down while the list is closed and the box is unfocused opens the full list and focuses the
  // box.
  view_.focused = false;
  controller_.OnKey(BoxKey::kDown);  // list closed: opens the full list
  EXPECT_TRUE(view_.list_open);
  EXPECT_TRUE(view_.focused);
  // The full list shows the home row first, then the typed entries with their History titles where
  // known, then the kind 3 clear row; "b.org" keeps its address exactly as stored.
  EXPECT_EQ(Rows(), (std::vector<std::string>{"0:http://home.example/|Home",
                                              "0:http://a.com/|A site", "0:http://b.org|",
                                              "3:|"}));
  // ToggleFullList closes an open list and reopens a closed one.
  controller_.ToggleFullList();
  EXPECT_FALSE(view_.list_open);
  controller_.ToggleFullList();
  // Row 3 is the clear row: activating it empties both the typed list and History.
  controller_.OnRowActivated(3);
  EXPECT_FALSE(view_.list_open);
  EXPECT_TRUE(TypedUrlList::Read().empty());
  EXPECT_FALSE(controller_.history().TitleFor("http://a.com/"));
}

TEST_F(AddressBoxControllerTest, RowClicksVisitOrSearch) {
  Visit("http://a.com/", "A");
  view_.Type("a.c");
  // The visit row looks at the typed list only, not at History.
  ASSERT_EQ(Rows(), (std::vector<std::string>{"0:http://a.com/|A", "1:a.c|", "2:a.c|"}));
  // Row 2 is the search row: it opens a search and closes the list.
  controller_.OnRowActivated(2);
  EXPECT_EQ(opened_, std::vector<std::string>{"http://www.baidu.com/s?wd=a.c"});
  EXPECT_FALSE(view_.list_open);
  // Typing reopens the list, and row 1 then visits "a.co" exactly as typed.
  view_.Type("o");
  controller_.OnRowActivated(1);
  EXPECT_EQ(navigated_, std::vector<std::string>{"a.co"});
  view_.Type("m");
  // Row 0 is the History row, which navigates to its full stored address.
  controller_.OnRowActivated(0);
  EXPECT_EQ(navigated_, (std::vector<std::string>{"a.co", "http://a.com/"}));
}

TEST_F(AddressBoxControllerTest, SuggestionsAddOnlyCurrentHttpRows) {
  view_.Type("Qi");
  EXPECT_EQ(Rows(), std::vector<std::string>{"2:Qi|"});
  // Only the first line survives. Lines without a tab are dropped, and so are javascript:, file:
  // and HTTPS addresses. The last line, which lacks a trailing newline, is dropped too.
  controller_.OnSuggestions("qi", "奇迹\thttp://qiji.game.cn/\n"
                                  "no tab line\n"
                                  "Bad\tjavascript:alert(1)\n"
                                  "Local\tfile:///etc/passwd\n"
                                  "Secure\tHTTPS://QIX.example/\n"
                                  "Cut\thttp://qi.cut/");
  EXPECT_EQ(Rows(), (std::vector<std::string>{"0:http://qiji.game.cn/|奇迹", "2:Qi|"}));
  // The suggestion completes inline: the typed "Qi" keeps its case, and the rest comes from the
  // address.
  EXPECT_EQ(view_.text, "Qiji.game.cn/");

  // An answer for a text no longer typed is dropped.
  view_.Type("x");
  const auto before = Rows();
  // The box now holds "Qix", so an answer for "qi" no longer matches. The earlier "qi" answer was
  // accepted for "Qi", so the comparison ignores case.
  controller_.OnSuggestions("qi", "Q\thttp://qi.example/\n");
  EXPECT_EQ(Rows(), before);
  // So is one arriving after the focus left.
  view_.focused = false;
  controller_.OnSuggestions("qix", "Q\thttp://qix.example/\n");
  EXPECT_EQ(Rows(), before);
}

TEST_F(AddressBoxControllerTest, SetTextIsNotTypingAndEmptyTextClosesTheList) {
  // Passing false shows an address without treating it as typing: the caret goes to the end, the
  // list stays closed and no suggestions are requested.
  controller_.SetText("http://shown.example/", false);
  EXPECT_EQ(view_.text, "http://shown.example/");
  EXPECT_EQ(view_.selection_start, view_.text.size());
  EXPECT_FALSE(view_.list_open);
  EXPECT_TRUE(source_.asked.empty());

  view_.focused = false;
  // about:blank in any letter case is shown as empty text, and the box takes focus.
  controller_.SetText("ABOUT:blank", false);
  EXPECT_EQ(view_.text, "");
  EXPECT_TRUE(view_.focused);

  view_.Type("a");
  EXPECT_TRUE(view_.list_open);
  // Passing true closes an open list.
  controller_.SetText("http://x.example/", true);
  EXPECT_FALSE(view_.list_open);

  view_.Type("a");
  // Text of only spaces counts as empty and closes the list.
  view_.text = "   ";
  controller_.OnTextChanged();
  EXPECT_FALSE(view_.list_open);
}

TEST_F(AddressBoxControllerTest, EscapeClosesAndSelectsAllAndFocusOutDropsTheCompletion) {
  StoreTyped({"http://a.com/"});
  view_.Type("a");
  EXPECT_EQ(controller_.completion(), "http://a.com/");
  // Escape reports the key as handled, closes the list and selects all.
  EXPECT_TRUE(controller_.OnKey(BoxKey::kEscape));
  EXPECT_FALSE(view_.list_open);
  EXPECT_EQ(view_.selection_start, 0u);
  // Losing focus drops the pending completion.
  controller_.OnFocusOut();
  EXPECT_TRUE(controller_.completion().empty());
}

TEST_F(AddressBoxControllerTest, AddTypedAddressPutsItFirst) {
  StoreTyped({"http://a.com/"});
  // The new address goes first in the typed list, and about:blank is not stored.
  controller_.AddTypedAddress("http://b.com/");
  controller_.AddTypedAddress("about:blank");
  EXPECT_EQ(TypedUrlList::Read(), (std::vector<std::string>{"http://b.com/", "http://a.com/"}));
}

}  // namespace
}  // namespace zv::address
