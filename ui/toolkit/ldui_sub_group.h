// A container that lays its children out along one axis: a first list packed
// from the start, a second list packed from the far end (drawn after the
// first), and an optional top child drawn last (say, an item being dragged).
// With overflow on, first-list children that do not fit are kept aside and a
// more button lists them in a popup; they come back when the group grows.
// Owns all its children. Interface thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/toolkit/color_ref.h"
#include "ui/toolkit/ldui_base.h"

namespace zv {

class LUMenuButton;
class LDUIGroup;

class LDUISubGroup : public LDUIBase {
 public:
  enum class Axis { kHorizontal, kVertical };

  // Colour behind the controls of an overflow popup.
  static constexpr ColorRef kOverflowBackground = MakeColorRef(231, 238, 246);
  static constexpr const char* kMoreButtonImage = "BtnMore.png";

  explicit LDUISubGroup(Axis axis = Axis::kHorizontal, int spacing = 0);
  ~LDUISubGroup() override;

  bool HandleMessage(MouseMessage message, unsigned key_flags, Point point) override;
  bool Paint(cairo_t* cr, int offset_x, int offset_y, Rect* painted) override;
  // A fixed width or height wins over the size asked for; the same size
  // again does nothing; any other size lays the children out again.
  void Resize(int width, int height) override;

  // Adds to the first list (packed from the start).
  template <class T>
  T* AddChild(std::unique_ptr<T> child) {
    T* raw = child.get();
    InsertChild(std::move(child), start_children_.size() + overflow_children_.size());
    return raw;
  }
  // Adds to the second list (packed from the far end, first added outermost).
  template <class T>
  T* AddEndChild(std::unique_ptr<T> child) {
    T* raw = child.get();
    AdoptEndChild(std::move(child));
    return raw;
  }
  // Inserts into the first list at `index` (clamped to the list's size).
  void InsertChild(std::unique_ptr<LDUIBase> child, std::size_t index);
  // Destroys `child`, from whichever list holds it.
  void RemoveChild(LDUIBase* child);
  // Moves a first-list child to `index` in that list.
  void MoveChild(LDUIBase* child, std::size_t index);
  // Position of `child` in the first list (overflowed ones included), if any.
  std::optional<std::size_t> IndexOf(const LDUIBase* child) const;

  // The child drawn last and asked first; never moved by the layout.
  void SetTopChild(LDUIBase* child);
  LDUIBase* TopChild() const { return top_child_; }

  // Visible first-list children, then the second list, in order.
  std::vector<LDUIBase*> StartChildren() const;
  std::vector<LDUIBase*> EndChildren() const;
  std::vector<LDUIBase*> OverflowChildren() const;

  Axis GetAxis() const { return axis_; }
  int Spacing() const { return spacing_; }
  void SetSpacing(int spacing);
  // <= 0 takes what the parent group leaves; the parent lays out again.
  void SetFixedSize(int width, int height);
  int FixedWidth() const { return fixed_width_; }
  int FixedHeight() const { return fixed_height_; }
  // A filling group takes the full cross size of its parent group.
  void SetFill(bool fill) { fill_ = fill; }
  bool Fill() const { return fill_; }
  // Length along the axis that the first list took in the last layout.
  int UsedLength() const { return used_length_; }

  void SetOverflow(bool enabled);
  // The more button, while some children are overflowed; else none.
  LUMenuButton* MoreButton() const;

  void Layout();

 protected:
  // Paints every child; the painted rectangles are added to `painted`.
  Rect PaintChildren(cairo_t* cr, int offset_x, int offset_y);

 private:
  int AxisLength(const LDUIBase& child) const;
  int CrossLength(const LDUIBase& child) const;
  bool IsFlexible(const LDUIBase& child) const;
  void SizeSubGroups();
  void Place(LDUIBase& child, int along);
  void Overflow(int limit);
  void RestoreOverflow();
  void AdoptEndChild(std::unique_ptr<LDUIBase> child);
  void ChildrenChanged();
  void MakeMoreButton();
  std::unique_ptr<LDUIGroup> MakeOverflowGroup();
  void TakeBackFrom(LDUIGroup& popup_group);

  Axis axis_;
  int spacing_;
  std::vector<std::unique_ptr<LDUIBase>> start_children_;
  std::vector<std::unique_ptr<LDUIBase>> end_children_;
  // The tail of the first list that did not fit, in order.
  std::vector<std::unique_ptr<LDUIBase>> overflow_children_;
  LDUIBase* top_child_ = nullptr;
  int fixed_width_ = 0;
  int fixed_height_ = 0;
  bool fill_ = false;
  int used_length_ = 0;
  bool overflow_enabled_ = false;
  std::unique_ptr<LUMenuButton> more_button_;
  bool more_shown_ = false;
};

}  // namespace zv
