// Tab strip model driven by state strings: "a* b! c" is tabs a, b, c in strip
// order, a active, b locked. Tab ids are the letters' character codes.
#include <gtest/gtest.h>

#include <sstream>

#include "core/tabstrip/tab_note.h"
#include "core/tabstrip/tab_strip_model.h"

namespace zv {
namespace {

// Ids are character codes so State can print them back as letters; each tab name must be a single
// character.
TabId Id(char name) { return static_cast<TabId>(name); }

// Appends one tab per word in order, then applies * (activate) and ! (lock) to that tab, so a
// state string rebuilds both order and flags.
void Load(TabStripModel& model, const std::string& state) {
  std::istringstream words(state);
  std::string word;
  while (words >> word) {
    model.Append(Id(word[0]), std::string(1, word[0]));
    if (word.find('*') != std::string::npos) model.Activate(Id(word[0]));
    if (word.find('!') != std::string::npos) model.SetLocked(Id(word[0]), true);
  }
}

// Inverse of Load: walks Buttons in strip order and writes each letter, adding * if it is Active
// and ! if locked, so results compare as plain strings.
std::string State(const TabStripModel& model) {
  std::string out;
  for (const auto& button : model.Buttons()) {
    if (!out.empty()) out += ' ';
    out += static_cast<char>(button.tab);
    if (model.Active() == button.tab) out += '*';
    if (button.locked) out += '!';
  }
  return out;
}

std::string Names(const std::vector<TabId>& ids) {
  std::string out;
  for (TabId id : ids) out += static_cast<char>(id);
  return out;
}

// Counts change notices by kind, for checking how many each mutation sends.
struct Recorder : TabStripObserver {
  std::vector<TabStripChange::Kind> kinds;
  void OnTabStripChanged(const TabStripChange& change) override { kinds.push_back(change.kind); }
  int Count(TabStripChange::Kind kind) const {
    return static_cast<int>(std::count(kinds.begin(), kinds.end(), kind));
  }
};

// Buttons are 236 pixels wide while the strip holds them all. Otherwise each gets strip / count
// and the remainder goes to the first button. For 3 in 700: 233 each plus 1 on the first, giving
// 234. For 7 in 1000: 142 each plus 6, giving 148. Zero tabs give an empty list.
TEST(TabButtonWidths, ShrinkToStripWidthWithRemainderOnFirst) {
  struct Case {
    int count, strip;
    std::vector<int> widths;
  } cases[] = {
      {0, 1000, {}},
      {3, 1000, {236, 236, 236}},
      {4, 944, {236, 236, 236, 236}},  // exactly fits
      {5, 1000, {200, 200, 200, 200, 200}},
      {20, 1000, std::vector<int>(20, 50)},
      {3, 700, {234, 233, 233}},
      {7, 1000, {148, 142, 142, 142, 142, 142, 142}},
  };
  for (const Case& c : cases) EXPECT_EQ(TabButtonWidths(c.count, c.strip), c.widths) << c.count;
}

// Lefts accumulate widths: 0, 234, then 234+233 = 467. x = 466 falls in b, and 700 is the last
// button's right edge, which is exclusive, so no button is found.
TEST(TabStripModel, LayoutPlacesButtonsSideBySide) {
  TabStripModel model;
  Load(model, "a* b c");
  model.Layout(700);
  const auto& b = model.Buttons();
  EXPECT_EQ(b[0].left, 0);
  EXPECT_EQ(b[0].width, 234);
  EXPECT_EQ(b[1].left, 234);
  EXPECT_EQ(b[2].left, 467);
  EXPECT_EQ(model.ButtonAt(466), Id('b'));
  EXPECT_EQ(model.ButtonAt(700), std::nullopt);
}

// Next and previous wrap around the ends of the strip; a lone tab has neither.
TEST(TabStripModel, NextAndPreviousWrapInStripOrder) {
  struct Case {
    std::string state;
    char from;
    std::optional<char> next, previous;
  } cases[] = {
      {"a* b c", 'a', 'b', 'c'},
      {"a b c*", 'c', 'a', 'b'},
      {"a b* c", 'b', 'c', 'a'},
      {"a*", 'a', std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    TabStripModel model;
    Load(model, c.state);
    auto next = model.NextOf(Id(c.from));
    auto previous = model.PreviousOf(Id(c.from));
    EXPECT_EQ(next, c.next ? std::optional<TabId>(Id(*c.next)) : std::nullopt) << c.state;
    EXPECT_EQ(previous, c.previous ? std::optional<TabId>(Id(*c.previous)) : std::nullopt)
        << c.state;
  }
}

// Closing picks the next tab, or the previous one for the last tab. Remove itself leaves no active
// tab even when the active tab was removed.
TEST(TabStripModel, NeighbourForCloseIsNextOrPreviousAtTheEnd) {
  TabStripModel model;
  Load(model, "a b* c");
  EXPECT_EQ(model.NeighbourForClose(Id('b')), Id('c'));
  EXPECT_EQ(model.NeighbourForClose(Id('c')), Id('b'));
  model.Remove(Id('b'));
  EXPECT_EQ(State(model), "a c");
  EXPECT_EQ(model.Active(), std::nullopt);
}

// ReplaceButton puts the new id in the old button's place without moving it.
TEST(TabStripModel, ReplaceButtonKeepsTheSlot) {
  TabStripModel model;
  Load(model, "a* b c");
  model.ReplaceButton(Id('b'), Id('x'), "x");
  model.Activate(Id('x'));
  EXPECT_EQ(State(model), "a x* c");
}

// ToggleLockAll unlocks every tab when all are already locked; otherwise, including a mix, it
// locks them all.
TEST(TabStripModel, LockAllTogglesBetweenLockAndUnlock) {
  struct Case {
    std::string before, after;
  } cases[] = {
      {"a* b c", "a*! b! c!"},
      {"a*! b c!", "a*! b! c!"},
      {"a*! b! c!", "a* b c"},
  };
  for (const Case& c : cases) {
    TabStripModel model;
    Load(model, c.before);
    model.ToggleLockAll();
    EXPECT_EQ(State(model), c.after) << c.before;
  }
}

// The plan lists the unlocked tabs other than the context tab, in strip order. When the active tab
// would close, activateFirst names the context tab. A locked active tab is not closed and stays
// active, and with a single tab nothing closes.
TEST(TabStripModel, CloseOthersLeavesLockedTabs) {
  struct Case {
    std::string state;
    char context;
    std::optional<char> activateFirst;
    std::string closes;
  } cases[] = {
      {"a* b c", 'b', 'b', "ac"},
      {"a* b c", 'a', std::nullopt, "bc"},
      {"a*! b c", 'b', std::nullopt, "c"},  // locked active tab stays active
      {"a! b! c!* d! e! f", 'f', std::nullopt, ""},  // five locked, one unlocked: nothing closes
      {"a! b! c! d! e! f*", 'f', std::nullopt, ""},
      {"a! b c* d!", 'b', 'b', "c"},
      {"a*", 'a', std::nullopt, ""},  // needs two tabs
  };
  for (const Case& c : cases) {
    TabStripModel model;
    Load(model, c.state);
    const CloseOthersPlan plan = model.PlanCloseOthers(Id(c.context));
    EXPECT_EQ(plan.activateFirst,
              c.activateFirst ? std::optional<TabId>(Id(*c.activateFirst)) : std::nullopt)
        << c.state;
    EXPECT_EQ(Names(plan.close), c.closes) << c.state;
  }
}

// Removing the context tab clears it, and appending the same id again does not bring it back.
TEST(TabStripModel, ContextTabIsForgottenWhenItCloses) {
  TabStripModel model;
  Load(model, "a* b c");
  model.SetContextTab(Id('b'));
  EXPECT_EQ(model.ContextTab(), Id('b'));
  model.Remove(Id('b'));
  EXPECT_EQ(model.ContextTab(), std::nullopt);
  model.Append(Id('b'), "b");  // the same id coming back is a new tab
  EXPECT_EQ(model.ContextTab(), std::nullopt);
}

// Locked tabs and unknown ids both refuse closing by command.
TEST(TabStripModel, LockedTabsRefuseCommandClosing) {
  TabStripModel model;
  Load(model, "a*! b");
  EXPECT_FALSE(model.MayCloseByCommand(Id('a')));
  EXPECT_TRUE(model.MayCloseByCommand(Id('b')));
  EXPECT_FALSE(model.MayCloseByCommand(Id('z')));
}

// Drags on a strip of three 236-pixel buttons at 0, 236, 472 (strip 1000).
TEST(TabStripModel, DragSwapsWhenPassingHalfANeighbour) {
  // Buttons are 236 wide, so half is 118. b starts at 236, and moving it by 120 puts its left at
  // 356, which is beyond 472 - 118 = 354, so it swaps with c. Moving it by -120 gives 116, below 0
  // + 118, so it swaps with a.
  struct Case {
    char dragged;
    std::vector<int> moves;  // cursor offsets since the press
    std::string during;      // order while still dragging
    std::string after;       // order after the drop
  } cases[] = {
      {'b', {100}, "a* b c", "a* b c"},                 // 336 is not past 472 - 118
      {'b', {120}, "a* c b", "a* c b"},                 // 356 > 354: swap with c
      {'b', {-117}, "a* b c", "a* b c"},                // 119 is not below 0 + 118
      {'b', {-120}, "b a* c", "b a* c"},                // 116 < 118: swap with a
      {'a', {300, 600}, "b c a*", "b c a*"},            // passes both
      {'c', {-400}, "a* c b", "a* c b"},                // 72: past b's half only
      {'c', {-700}, "a* b c", "a* b c"},                // would leave the strip: refused
      {'b', {120, 0}, "a* b c", "a* b c"},              // there and back again
  };
  for (const Case& c : cases) {
    TabStripModel model;
    Load(model, "a* b c");
    model.Layout(1000);
    model.BeginDrag(Id(c.dragged));
    for (int dx : c.moves) model.DragTo(dx);
    EXPECT_EQ(State(model), c.during) << c.dragged << " " << c.moves.back();
    model.EndDrag();
    EXPECT_EQ(State(model), c.after);
    EXPECT_FALSE(model.Dragging());
    // After the drop, buttons must be packed edge to edge from 0 in their new order.
    int left = 0;
    for (const auto& button : model.Buttons()) {
      EXPECT_EQ(button.left, left);
      left += button.width;
    }
  }
}

// The dragged button must stay inside the strip. c at 472 moved 90 has its right edge at
// 472+90+236 = 798, inside 800; moved 100 it reaches 808 and is refused. The last accepted
// position, 562, is kept. On the left side, a cannot go to 0 but can go to 1.
TEST(TabStripModel, DragRefusesLeavingTheStrip) {
  TabStripModel model;
  Load(model, "a* b c");
  model.Layout(800);  // 236 each, 708 used
  model.BeginDrag(Id('c'));
  EXPECT_TRUE(model.DragTo(90));    // right edge 798
  EXPECT_FALSE(model.DragTo(100));  // right edge 808
  EXPECT_EQ(model.Find(Id('c'))->left, 562);
  model.EndDrag();
  model.BeginDrag(Id('a'));
  EXPECT_FALSE(model.DragTo(0));  // left edge must stay at 1 or more
  EXPECT_TRUE(model.DragTo(1));
}

// Load sends two inserts and one activation, and the repeated equal text sends no second text
// notice. The drag sends one move and the removal one notice. After RemoveObserver the recorder
// hears nothing more.
TEST(TabStripModel, ObserversHearEachChange) {
  TabStripModel model;
  Recorder recorder;
  model.AddObserver(&recorder);
  Load(model, "a* b");
  model.SetText(Id('a'), "note: a");
  model.SetText(Id('a'), "note: a");  // no change, no notice
  model.Layout(1000);
  model.BeginDrag(Id('a'));
  model.DragTo(200);
  model.EndDrag();
  model.Remove(Id('b'));
  using Kind = TabStripChange::Kind;
  EXPECT_EQ(recorder.Count(Kind::kInserted), 2);
  EXPECT_EQ(recorder.Count(Kind::kActivated), 1);
  EXPECT_EQ(recorder.Count(Kind::kTextChanged), 1);
  EXPECT_EQ(recorder.Count(Kind::kMoved), 1);
  EXPECT_EQ(recorder.Count(Kind::kRemoved), 1);
  model.RemoveObserver(&recorder);
  model.Append(Id('c'), "c");
  EXPECT_EQ(recorder.Count(Kind::kInserted), 2);
}

// NoteFromPrefix strips a trailing ": " and leaves other text whole. PrefixFromNote appends it,
// but gives an empty prefix for an empty note.
TEST(TabNote, PrefixRoundTrip) {
  EXPECT_EQ(NoteFromPrefix(""), "");
  EXPECT_EQ(NoteFromPrefix("account: "), "account");
  EXPECT_EQ(NoteFromPrefix("a:b: "), "a:b");
  EXPECT_EQ(NoteFromPrefix("plain"), "plain");
  EXPECT_EQ(PrefixFromNote("账号"), "账号: ");
  EXPECT_EQ(PrefixFromNote(""), "");  // clears the prefix, no ": title"
}

}  // namespace
}  // namespace zv
