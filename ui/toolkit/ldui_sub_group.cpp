/*
 * Lays out and runs a one-axis container. Changes to the lists, spacing, overflow setting or size
 * end in Layout. Layout returns any overflowed children to the first list, sizes flexible and
 * filling sub groups, places the first list from the start and the second from the far end. When
 * overflow is on and the two lists meet, it cuts the first list after the last child that fits
 * beside the more button. Pressing that button moves the overflowed children into a vertical popup
 * group, and closing the popup hands them back through TakeBackFrom.
 */
#include "ui/toolkit/ldui_sub_group.h"

#include <algorithm>
#include <utility>

#include "ui/toolkit/ldui_group.h"
#include "ui/toolkit/lu_menu_button.h"

namespace zv {
namespace {

// Size of a more button whose skin image is missing, so it can still be used.
constexpr int kFallbackMoreButtonSize = 16;

// Non-owning pointers, valid only while the group keeps those children.
std::vector<LDUIBase*> RawList(const std::vector<std::unique_ptr<LDUIBase>>& list) {
  std::vector<LDUIBase*> raw;
  raw.reserve(list.size());
  for (const auto& child : list) raw.push_back(child.get());
  return raw;
}

}  // namespace

LDUISubGroup::LDUISubGroup(Axis axis, int spacing) : axis_(axis), spacing_(spacing) {}

LDUISubGroup::~LDUISubGroup() {
  // The popup's on-close handler hands the overflowed children back to this
  // group, so close it while the group is whole.
  if (more_button_) more_button_->ClosePopup();
}

int LDUISubGroup::AxisLength(const LDUIBase& child) const {
  return axis_ == Axis::kHorizontal ? child.Width() : child.Height();
}

int LDUISubGroup::CrossLength(const LDUIBase& child) const {
  return axis_ == Axis::kHorizontal ? child.Height() : child.Width();
}

// Only sub groups with no fixed size along this group's axis are flexible; other controls keep
// their own length.
bool LDUISubGroup::IsFlexible(const LDUIBase& child) const {
  auto* group = dynamic_cast<const LDUISubGroup*>(&child);
  if (!group) return false;
  int fixed = axis_ == Axis::kHorizontal ? group->fixed_width_ : group->fixed_height_;
  return fixed <= 0;
}

void LDUISubGroup::Resize(int width, int height) {
  if (fixed_width_ > 0) width = fixed_width_;
  if (fixed_height_ > 0) height = fixed_height_;
  // A negative side keeps its current size; e.g. Resize(-1, 30) on a 120x20 group with no fixed
  // size gives 120x30.
  int new_width = width >= 0 ? width : Width();
  int new_height = height >= 0 ? height : Height();
  // An unchanged size skips Layout, which would also close an open overflow popup.
  if (new_width == Width() && new_height == Height()) return;
  LDUIBase::Resize(new_width, new_height);
  Layout();
}

void LDUISubGroup::SetFixedSize(int width, int height) {
  fixed_width_ = width;
  fixed_height_ = height;
  // Non-positive sides keep the current size here; the parent's relayout below may then resize
  // them.
  Resize(width > 0 ? width : -1, height > 0 ? height : -1);
  if (auto* group = dynamic_cast<LDUISubGroup*>(Parent())) group->ChildrenChanged();
}

void LDUISubGroup::SetSpacing(int spacing) {
  spacing_ = spacing;
  ChildrenChanged();
}

void LDUISubGroup::SetOverflow(bool enabled) {
  overflow_enabled_ = enabled;
  ChildrenChanged();
}

LUMenuButton* LDUISubGroup::MoreButton() const {
  return more_shown_ ? more_button_.get() : nullptr;
}

void LDUISubGroup::InsertChild(std::unique_ptr<LDUIBase> child, std::size_t index) {
  if (!child) return;
  // Overflowed children rejoin the list first, so `index` counts them the same way IndexOf does.
  RestoreOverflow();
  child->SetParent(this);
  index = std::min(index, start_children_.size());
  start_children_.insert(start_children_.begin() + static_cast<std::ptrdiff_t>(index),
                         std::move(child));
  ChildrenChanged();
}

void LDUISubGroup::AdoptEndChild(std::unique_ptr<LDUIBase> child) {
  if (!child) return;
  child->SetParent(this);
  end_children_.push_back(std::move(child));
  ChildrenChanged();
}

void LDUISubGroup::RemoveChild(LDUIBase* child) {
  RestoreOverflow();
  // Cleared first so the top-child pointer never outlives its child.
  if (top_child_ == child) top_child_ = nullptr;
  for (auto* list : {&start_children_, &end_children_}) {
    auto it = std::find_if(list->begin(), list->end(),
                           [child](const auto& owned) { return owned.get() == child; });
    if (it == list->end()) continue;
    // Keep the child alive until the lists are consistent again: its own
    // handler may be the one removing it.
    std::unique_ptr<LDUIBase> doomed = std::move(*it);
    list->erase(it);
    ChildrenChanged();
    return;
  }
}

void LDUISubGroup::MoveChild(LDUIBase* child, std::size_t index) {
  RestoreOverflow();
  auto it = std::find_if(start_children_.begin(), start_children_.end(),
                         [child](const auto& owned) { return owned.get() == child; });
  if (it == start_children_.end()) return;
  std::unique_ptr<LDUIBase> moving = std::move(*it);
  start_children_.erase(it);
  // `index` is taken after removal: moving A to 2 in [A, B, C] gives [B, C, A].
  index = std::min(index, start_children_.size());
  start_children_.insert(start_children_.begin() + static_cast<std::ptrdiff_t>(index),
                         std::move(moving));
  ChildrenChanged();
}

std::optional<std::size_t> LDUISubGroup::IndexOf(const LDUIBase* child) const {
  for (std::size_t i = 0; i < start_children_.size(); ++i) {
    if (start_children_[i].get() == child) return i;
  }
  for (std::size_t i = 0; i < overflow_children_.size(); ++i) {
    // Overflowed children are numbered after the visible ones, in the order they return in.
    if (overflow_children_[i].get() == child) return start_children_.size() + i;
  }
  return std::nullopt;
}

void LDUISubGroup::SetTopChild(LDUIBase* child) {
  top_child_ = child;
  // No relayout is needed: Layout reserves the top child's slot but never moves it.
  Invalidate();
}

std::vector<LDUIBase*> LDUISubGroup::StartChildren() const { return RawList(start_children_); }
std::vector<LDUIBase*> LDUISubGroup::EndChildren() const { return RawList(end_children_); }
std::vector<LDUIBase*> LDUISubGroup::OverflowChildren() const {
  return RawList(overflow_children_);
}

void LDUISubGroup::ChildrenChanged() {
  Layout();
  Invalidate();
}

void LDUISubGroup::RestoreOverflow() {
  // Closed first so that children the popup's on-close handler returns to overflow_children_ are
  // also moved back by the loop.
  if (more_button_) more_button_->ClosePopup();
  for (auto& child : overflow_children_) start_children_.push_back(std::move(child));
  overflow_children_.clear();
  more_shown_ = false;
}

void LDUISubGroup::SizeSubGroups() {
  const int length = axis_ == Axis::kHorizontal ? Width() : Height();
  const int cross = axis_ == Axis::kHorizontal ? Height() : Width();
  int taken = 0;
  std::vector<LDUISubGroup*> flexible;
  for (auto* list : {&start_children_, &end_children_}) {
    for (auto& child : *list) {
      // Spacing counts before every child, flexible or not; only non-flexible children add their
      // length.
      taken += spacing_;
      auto* group = dynamic_cast<LDUISubGroup*>(child.get());
      if (group && IsFlexible(*group)) {
        flexible.push_back(group);
        continue;
      }
      if (group && group->fill_) {
        // -1 keeps a fixed filling group's length along the axis while it takes the full cross
        // size.
        if (axis_ == Axis::kHorizontal) group->Resize(-1, cross);
        else group->Resize(cross, -1);
      }
      taken += AxisLength(*child);
    }
  }
  if (flexible.empty()) return;
  // Groups without a length of their own share what the others leave.
  const int left_over = std::max(0, length - taken);
  const int share = left_over / static_cast<int>(flexible.size());
  int remainder = left_over % static_cast<int>(flexible.size());
  for (LDUISubGroup* group : flexible) {
    // E.g. 63 left for two groups gives share 31 and remainder 1: the first gets 32 and the second
    // 31, since std::exchange hands out the remainder once.
    int along = share + std::exchange(remainder, 0);
    int across = group->fill_ ? cross : -1;
    if (axis_ == Axis::kHorizontal) group->Resize(along, across);
    else group->Resize(across, along);
  }
}

void LDUISubGroup::Place(LDUIBase& child, int along) {
  const int cross = axis_ == Axis::kHorizontal ? Height() : Width();
  const int size = CrossLength(child);
  int across = 0;
  // E.g. cross 30 and a 20-long child give 5 when centred, 10 when aligned bottom (horizontal) or
  // right (vertical), and 0 otherwise.
  if (child.Align() == kAlignCenter) across = (cross - size) / 2;
  else if (axis_ == Axis::kHorizontal && child.Align() == kAlignBottom) across = cross - size;
  else if (axis_ == Axis::kVertical && child.Align() == kAlignRight) across = cross - size;
  if (axis_ == Axis::kHorizontal) child.MoveTo(along, across);
  else child.MoveTo(across, along);
}

void LDUISubGroup::Layout() {
  // Starting from the whole first list lets children that fit again come back from overflow.
  RestoreOverflow();
  SizeSubGroups();
  const int length = axis_ == Axis::kHorizontal ? Width() : Height();
  int offset = 0;
  for (auto& child : start_children_) {
    // The top child's slot is still counted, so the other children keep their places around it.
    if (child.get() == top_child_) {
      offset += spacing_ + AxisLength(*child);
      continue;
    }
    offset += spacing_;
    Place(*child, offset);
    offset += AxisLength(*child);
  }
  int end = length;
  for (auto& child : end_children_) {
    // Packed inwards: length 200, spacing 4 and a 20-long first end child place that child at 176.
    end -= spacing_ + AxisLength(*child);
    if (child.get() != top_child_) Place(*child, end);
  }
  used_length_ = offset;
  // Overflow happens only when the first list runs past the start of the second.
  if (overflow_enabled_ && offset > end) Overflow(end);
}

void LDUISubGroup::MakeMoreButton() {
  if (more_button_) return;
  more_button_ = std::make_unique<LUMenuButton>(std::string(kMoreButtonImage));
  if (more_button_->Width() <= 0) {
    more_button_->Resize(kFallbackMoreButtonSize, kFallbackMoreButtonSize);
  }
  more_button_->SetParent(this);
  // Built on each press from the children overflowed at that moment; closing the popup returns
  // them through TakeBackFrom.
  more_button_->SetPopupContent([this] {
    LUMenuButton::PopupContent content;
    content.group = MakeOverflowGroup();
    LDUIGroup* popup_group = content.group.get();
    content.on_close = [this, popup_group] { TakeBackFrom(*popup_group); };
    return content;
  });
}

void LDUISubGroup::Overflow(int end) {
  MakeMoreButton();
  // E.g. end 100, spacing 0, a 16-long button and 30-long children give limit 84: two children
  // fit, ending at 60, the third would end at 90, so the button goes at 60.
  const int limit = end - spacing_ - AxisLength(*more_button_);
  int offset = 0;
  std::size_t fitting = 0;
  for (; fitting < start_children_.size(); ++fitting) {
    int next = offset + spacing_ + AxisLength(*start_children_[fitting]);
    if (next > limit) break;
    offset = next;
  }
  for (std::size_t i = fitting; i < start_children_.size(); ++i) {
    // An overflowed top child stops being the top child, so top_child_ only names a child of the
    // lists.
    if (start_children_[i].get() == top_child_) top_child_ = nullptr;
    overflow_children_.push_back(std::move(start_children_[i]));
  }
  start_children_.resize(fitting);
  Place(*more_button_, offset + spacing_);
  used_length_ = offset;
  more_shown_ = true;
}

std::unique_ptr<LDUIGroup> LDUISubGroup::MakeOverflowGroup() {
  auto group = std::make_unique<LDUIGroup>(Axis::kVertical);
  group->SetBackground(kOverflowBackground);
  group->Resize(100, 100);
  int widest = 0;
  int total = 0;
  // The popup group is as wide as the widest child and as tall as the sum of the heights, at least
  // 1x1; overflow_children_ stays empty while it is open.
  for (const auto& child : overflow_children_) {
    widest = std::max(widest, child->Width());
    total += child->Height();
  }
  for (auto& child : overflow_children_) group->AddChild(std::move(child));
  overflow_children_.clear();
  group->Resize(std::max(widest, 1), std::max(total, 1));
  return group;
}

void LDUISubGroup::TakeBackFrom(LDUIGroup& popup_group) {
  LDUISubGroup& from = popup_group;
  // The popup group may have overflowed too; restoring it first returns all its children, in
  // order, reparented to this group.
  from.RestoreOverflow();
  for (auto& child : from.start_children_) {
    child->SetParent(this);
    overflow_children_.push_back(std::move(child));
  }
  from.start_children_.clear();
}

bool LDUISubGroup::HandleMessage(MouseMessage message, unsigned key_flags, Point point) {
  // A child's handler may change the lists or destroy this group: return as
  // soon as one answers, without touching them again.
  if (top_child_ && top_child_->HandleMessage(message, key_flags, point)) return true;
  // The top child is asked first and skipped in the lists, so no child is asked twice; the more
  // button is asked last, and only while shown.
  for (std::size_t i = 0; i < start_children_.size(); ++i) {
    LDUIBase* child = start_children_[i].get();
    if (child != top_child_ && child->HandleMessage(message, key_flags, point)) return true;
  }
  for (std::size_t i = 0; i < end_children_.size(); ++i) {
    LDUIBase* child = end_children_[i].get();
    if (child != top_child_ && child->HandleMessage(message, key_flags, point)) return true;
  }
  if (more_shown_ && more_button_->HandleMessage(message, key_flags, point)) return true;
  return false;
}

Rect LDUISubGroup::PaintChildren(cairo_t* cr, int offset_x, int offset_y) {
  // Children are painted relative to this group's corner, so the group's own position is added to
  // the offset.
  const int x = offset_x + rect_.left;
  const int y = offset_y + rect_.top;
  Rect painted_all;
  auto paint = [&](LDUIBase* child) {
    Rect painted;
    if (child->Paint(cr, x, y, &painted)) painted_all = painted_all.Union(painted);
  };
  for (auto* list : {&start_children_, &end_children_}) {
    for (auto& child : *list) {
      if (child.get() != top_child_) paint(child.get());
    }
  }
  if (more_shown_) paint(more_button_.get());
  // Painted last, after the more button, so it lies above everything.
  if (top_child_) paint(top_child_);
  return painted_all;
}

bool LDUISubGroup::Paint(cairo_t* cr, int offset_x, int offset_y, Rect* painted) {
  Rect result = PaintChildren(cr, offset_x, offset_y);
  if (painted) *painted = result;
  // Answers whether any child painted; the group draws nothing of its own.
  return !result.IsEmpty();
}

}  // namespace zv
