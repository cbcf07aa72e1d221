// A button with a count badge at its top-right corner. The three badge images
// (for one, two and three digits) are loaded once per process. A count of 0
// shows no badge; counts of four digits or more show "999+" on the widest
// badge. Interface thread only.
#pragma once

#include "ui/toolkit/lu_button.h"

namespace zv {

class LUNumberButton : public LUButton {
 public:
  // The badge reaches this far right of and above the button.
  static constexpr int kBadgeExtraRight = 20;
  static constexpr int kBadgeExtraTop = 22;

  using LUButton::LUButton;

  bool Paint(cairo_t* cr, int offset_x, int offset_y, Rect* painted) override;
  void Invalidate(const std::optional<Rect>& rect = std::nullopt) override;

  int Count() const { return count_; }
  void SetCount(int count);

  // The text and badge image index (0..2) for a count above 0.
  static std::string BadgeText(int count);
  static int BadgeIndex(int count);

 private:
  int count_ = 0;
};

}  // namespace zv
