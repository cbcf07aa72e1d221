/*
 * Keeps the strip's ordered tab buttons with their text, lock flag and laid-out position. It also
 * holds optional active, context and dragged tab ids, which are cleared when their tab leaves.
 * Each change notifies the registered observers with a kind and a tab id, and structural changes
 * then relayout by spreading TabButtonWidths across the strip. A drag is BeginDrag, then DragTo
 * calls with the offset since the press, then EndDrag, which puts every button back in its slot.
 */
#include "core/tabstrip/tab_strip_model.h"

#include <algorithm>

namespace zv {

std::vector<int> TabButtonWidths(int count, int stripWidth) {
  if (count <= 0) return {};
  // Every button gets the full width when all of them fit, and also when the width is negative.
  // Otherwise the width is split evenly and the remainder goes to the first button: 100 pixels for
  // 3 tabs too wide to fit gives 34, 33 and 33.
  if (stripWidth >= count * kTabButtonWidth || stripWidth < 0)
    return std::vector<int>(count, kTabButtonWidth);
  std::vector<int> widths(count, stripWidth / count);
  widths[0] += stripWidth % count;
  return widths;
}

void TabStripModel::AddObserver(TabStripObserver* observer) {
  observers_.push_back(observer);
}

void TabStripModel::RemoveObserver(TabStripObserver* observer) {
  std::erase(observers_, observer);
}

void TabStripModel::Notify(TabStripChange::Kind kind, TabId tab) {
  // Copy: an observer may remove itself while being told.
  const auto observers = observers_;
  for (TabStripObserver* observer : observers) observer->OnTabStripChanged({kind, tab});
}

std::optional<std::size_t> TabStripModel::IndexOf(TabId tab) const {
  for (std::size_t i = 0; i < buttons_.size(); ++i)
    if (buttons_[i].tab == tab) return i;
  return std::nullopt;
}

std::vector<TabId> TabStripModel::Order() const {
  std::vector<TabId> order;
  order.reserve(buttons_.size());
  for (const Button& button : buttons_) order.push_back(button.tab);
  return order;
}

const TabStripModel::Button* TabStripModel::Find(TabId tab) const {
  const auto index = IndexOf(tab);
  return index ? &buttons_[*index] : nullptr;
}

void TabStripModel::Append(TabId tab, std::string text) {
  // Duplicate ids are ignored, so each tab id appears at most once.
  if (Contains(tab)) return;
  buttons_.push_back(Button{tab, std::move(text), false, 0, 0});
  Notify(TabStripChange::Kind::kInserted, tab);
  Layout(stripWidth_);
}

// The fresh tab takes over the old slot, keeping its position and width, so no relayout follows.
// Observers see a removal and then an insertion, and any active, context or dragged id that named
// the old tab is cleared.
void TabStripModel::ReplaceButton(TabId old, TabId fresh, std::string text) {
  const auto index = IndexOf(old);
  if (!index || Contains(fresh)) return;
  buttons_[*index].tab = fresh;
  buttons_[*index].text = std::move(text);
  buttons_[*index].locked = false;
  if (active_ == old) active_.reset();
  if (context_ == old) context_.reset();
  if (dragged_ == old) dragged_.reset();
  Notify(TabStripChange::Kind::kRemoved, old);
  Notify(TabStripChange::Kind::kInserted, fresh);
}

void TabStripModel::Remove(TabId tab) {
  const auto index = IndexOf(tab);
  if (!index) return;
  buttons_.erase(buttons_.begin() + static_cast<std::ptrdiff_t>(*index));
  if (active_ == tab) active_.reset();
  if (context_ == tab) context_.reset();
  if (dragged_ == tab) dragged_.reset();
  Notify(TabStripChange::Kind::kRemoved, tab);
  Layout(stripWidth_);
}

void TabStripModel::Activate(TabId tab) {
  if (!Contains(tab) || active_ == tab) return;
  active_ = tab;
  Notify(TabStripChange::Kind::kActivated, tab);
}

void TabStripModel::SetText(TabId tab, std::string text) {
  const auto index = IndexOf(tab);
  if (!index || buttons_[*index].text == text) return;
  buttons_[*index].text = std::move(text);
  Notify(TabStripChange::Kind::kTextChanged, tab);
}

void TabStripModel::IconChanged(TabId tab) {
  // Icon changes are reported with the kTextChanged kind.
  if (IndexOf(tab)) Notify(TabStripChange::Kind::kTextChanged, tab);
}

std::optional<TabId> TabStripModel::NextOf(TabId tab) const {
  const auto index = IndexOf(tab);
  if (!index || buttons_.size() < 2) return std::nullopt;
  // The index wraps around. With three tabs, the next of index 2 is index 0, and PreviousOf index
  // 0 is (0 + 3 - 1) % 3 = 2.
  return buttons_[(*index + 1) % buttons_.size()].tab;
}

std::optional<TabId> TabStripModel::PreviousOf(TabId tab) const {
  const auto index = IndexOf(tab);
  if (!index || buttons_.size() < 2) return std::nullopt;
  return buttons_[(*index + buttons_.size() - 1) % buttons_.size()].tab;
}

std::optional<TabId> TabStripModel::NeighbourForClose(TabId tab) const {
  const auto index = IndexOf(tab);
  if (!index || buttons_.size() < 2) return std::nullopt;
  // Prefers the tab to the right and falls back to the left one when the closing tab is last.
  if (*index + 1 < buttons_.size()) return buttons_[*index + 1].tab;
  return buttons_[*index - 1].tab;
}

void TabStripModel::SetContextTab(TabId tab) {
  if (Contains(tab)) context_ = tab;
}

std::optional<TabId> TabStripModel::ContextTab() const {
  if (context_ && Contains(*context_)) return context_;
  return std::nullopt;
}

void TabStripModel::SetLocked(TabId tab, bool locked) {
  const auto index = IndexOf(tab);
  if (!index || buttons_[*index].locked == locked) return;
  buttons_[*index].locked = locked;
  Notify(TabStripChange::Kind::kLockChanged, tab);
}

bool TabStripModel::IsLocked(TabId tab) const {
  const Button* button = Find(tab);
  return button && button->locked;
}

bool TabStripModel::AllLocked() const {
  return !buttons_.empty() &&
         std::all_of(buttons_.begin(), buttons_.end(), [](const Button& b) { return b.locked; });
}

void TabStripModel::ToggleLockAll() {
  if (buttons_.empty()) return;
  // Locks every tab unless all are already locked, in which case it unlocks them all. The
  // notification is sent without a tab argument.
  const bool lock = !AllLocked();
  for (Button& button : buttons_) button.locked = lock;
  Notify(TabStripChange::Kind::kLockChanged);
}

CloseOthersPlan TabStripModel::PlanCloseOthers(TabId context) const {
  CloseOthersPlan plan;
  if (buttons_.size() < 2 || !Contains(context)) return plan;
  // The context tab is activated first only when the active tab is unlocked and is not already the
  // context tab. Locked tabs and the context tab itself are never listed for closing.
  if (!(active_ && IsLocked(*active_)) && active_ != context) plan.activateFirst = context;
  for (const Button& button : buttons_)
    if (button.tab != context && !button.locked) plan.close.push_back(button.tab);
  return plan;
}

// Lefts accumulate from the widths in order, so a skipped button still occupies its slot and the
// others keep their places around it.
void TabStripModel::PlaceButtonsExcept(std::optional<TabId> skip) {
  const std::vector<int> widths = TabButtonWidths(static_cast<int>(buttons_.size()), stripWidth_);
  int left = 0;
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    if (buttons_[i].tab != skip) {
      buttons_[i].left = left;
      buttons_[i].width = widths[i];
    }
    left += widths[i];
  }
}

void TabStripModel::Layout(int stripWidth) {
  stripWidth_ = stripWidth;
  PlaceButtonsExcept(std::nullopt);
  Notify(TabStripChange::Kind::kLaidOut);
}

std::optional<TabId> TabStripModel::ButtonAt(int x) const {
  for (const Button& button : buttons_)
    if (x >= button.left && x < button.left + button.width) return button.tab;
  return std::nullopt;
}

void TabStripModel::BeginDrag(TabId tab) {
  const Button* button = Find(tab);
  if (!button) return;
  dragged_ = tab;
  dragPressLeft_ = button->left;
}

bool TabStripModel::DragTo(int dxSincePress) {
  if (!dragged_) return false;
  std::size_t index = *IndexOf(*dragged_);
  const int width = buttons_[index].width;
  const int left = dragPressLeft_ + dxSincePress;
  // The moved button must start at x 1 or later and end within the strip. A move outside that
  // range returns false and changes nothing.
  if (left < 1 || left + width > stripWidth_) return false;
  buttons_[index].left = left;

  bool swapped = false;
  // A swap happens once the dragged button passes half its width into a neighbour. With width 100
  // and the left neighbour at 0, any left below 50 swaps the two buttons.
  if (index > 0 && left < buttons_[index - 1].left + width / 2) {
    std::swap(buttons_[index], buttons_[index - 1]);
    swapped = true;
  } else if (index + 1 < buttons_.size() && left > buttons_[index + 1].left - width / 2) {
    std::swap(buttons_[index], buttons_[index + 1]);
    swapped = true;
  }
  if (swapped) {
    // The neighbour takes the slot the dragged button has left.
    PlaceButtonsExcept(dragged_);
    Notify(TabStripChange::Kind::kMoved, *dragged_);
  } else {
    Notify(TabStripChange::Kind::kLaidOut, *dragged_);
  }
  return true;
}

void TabStripModel::EndDrag() {
  if (!dragged_) return;
  dragged_.reset();
  // The relayout moves the released button from its drag position back into its slot.
  Layout(stripWidth_);
}

}  // namespace zv
