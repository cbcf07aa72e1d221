// TabStripModel: the order, selection, locks and geometry of the tab buttons
// in the top panel, without any drawing. The strip view and the client area
// observe it; the tab records themselves (CChildFrame) are owned by the
// client area and are known here only by their TabId.
// Interface thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zv {

using TabId = std::uint64_t;

// Width a tab button takes when the strip has room for every button.
inline constexpr int kTabButtonWidth = 236;

// Widths of `count` buttons on a strip `stripWidth` pixels wide: 236 each
// while they fit, otherwise stripWidth / count each with the remainder added
// to the first button.
std::vector<int> TabButtonWidths(int count, int stripWidth);

struct TabStripChange {
  enum class Kind {
    kInserted,      // tab appended or put in place of another's button
    kRemoved,       // tab's button gone
    kActivated,     // selection moved to tab
    kMoved,         // order changed (drag swap)
    kTextChanged,   // button text or icon changed
    kLockChanged,   // one or more lock flags changed
    kLaidOut,       // button rectangles recomputed
  };
  Kind kind;
  TabId tab = 0;  // the tab concerned, 0 for strip-wide changes
};

class TabStripObserver {
 public:
  virtual ~TabStripObserver() = default;
  virtual void OnTabStripChanged(const TabStripChange& change) = 0;
};

// Which tabs "close other tabs" touches, worked out before anything closes.
struct CloseOthersPlan {
  std::optional<TabId> activateFirst;  // activate this tab before closing
  std::vector<TabId> close;            // in strip order
};

class TabStripModel {
 public:
  struct Button {
    TabId tab = 0;
    std::string text;  // note prefix + title
    bool locked = false;
    int left = 0;      // position in strip pixels after the last layout/drag
    int width = 0;
  };

  void AddObserver(TabStripObserver* observer);
  void RemoveObserver(TabStripObserver* observer);

  // Order and selection.
  void Append(TabId tab, std::string text);
  // The new tab takes over `old`'s button slot (used when the last tab
  // closes and a blank tab stands in for it). `old` leaves the strip.
  void ReplaceButton(TabId old, TabId fresh, std::string text);
  void Remove(TabId tab);
  void Activate(TabId tab);
  std::optional<TabId> Active() const { return active_; }
  bool Contains(TabId tab) const { return IndexOf(tab).has_value(); }
  std::size_t Count() const { return buttons_.size(); }
  std::vector<TabId> Order() const;
  const Button* Find(TabId tab) const;
  const std::vector<Button>& Buttons() const { return buttons_; }

  void SetText(TabId tab, std::string text);
  // The tab's site icon changed (the view looks the icon up itself).
  void IconChanged(TabId tab);

  // Next/previous in strip order, wrapping; nothing with fewer than two tabs.
  std::optional<TabId> NextOf(TabId tab) const;
  std::optional<TabId> PreviousOf(TabId tab) const;
  // The tab to activate when `tab` closes while active: the next one, or the
  // one before when it is the last.
  std::optional<TabId> NeighbourForClose(TabId tab) const;

  // The tab a right click chose. Kept as an id: by the time its command runs
  // the tab may be gone, and then there is no context tab.
  void SetContextTab(TabId tab);
  std::optional<TabId> ContextTab() const;

  // Locks.
  void SetLocked(TabId tab, bool locked);
  bool IsLocked(TabId tab) const;
  bool AllLocked() const;
  // Locks every tab, or unlocks every tab when all are already locked.
  void ToggleLockAll();
  // Whether the close mark, "close tab" or "close others" may close it.
  bool MayCloseByCommand(TabId tab) const { return Contains(tab) && !IsLocked(tab); }
  CloseOthersPlan PlanCloseOthers(TabId context) const;

  // Geometry.
  void Layout(int stripWidth);
  int StripWidth() const { return stripWidth_; }
  // Index of the button under x, if any.
  std::optional<TabId> ButtonAt(int x) const;

  // Dragging: the pressed button follows the cursor's movement since the
  // press; passing half of a neighbour swaps the two in the order.
  void BeginDrag(TabId tab);
  // Returns false when the move was refused (button would leave the strip).
  bool DragTo(int dxSincePress);
  void EndDrag();
  bool Dragging() const { return dragged_.has_value(); }

 private:
  std::optional<std::size_t> IndexOf(TabId tab) const;
  void PlaceButtonsExcept(std::optional<TabId> skip);
  void Notify(TabStripChange::Kind kind, TabId tab = 0);

  std::vector<Button> buttons_;
  std::optional<TabId> active_;
  std::optional<TabId> context_;
  std::optional<TabId> dragged_;
  int dragPressLeft_ = 0;
  int stripWidth_ = 0;
  std::vector<TabStripObserver*> observers_;
};

}  // namespace zv
