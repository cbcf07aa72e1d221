/*
 * Draws a count badge over the top-right corner of a button, choosing one of three badge images by
 * the number of digits.
 */
#include "ui/toolkit/lu_number_button.h"

#include <array>

#include "ui/toolkit/text_painter.h"
#include "ui/toolkit/toolkit_context.h"

namespace zv {
namespace {

const std::array<ToolkitImage, 3>& BadgeImages() {
  static const std::array<ToolkitImage, 3> images = [] {
    const ToolkitContext& context = ToolkitContext::Get();
    return std::array<ToolkitImage, 3>{context.LoadImage("ToolsWindow/n1.png"),
                                       context.LoadImage("ToolsWindow/n2.png"),
                                       context.LoadImage("ToolsWindow/n3.png")};
  }();
  return images;
}

}  // namespace

std::string LUNumberButton::BadgeText(int count) {
  // E.g. 42 gives "42" and 1000 gives "999+".
  return count > 999 ? "999+" : std::to_string(count);
}

int LUNumberButton::BadgeIndex(int count) {
  // Counts 1 to 9 use the first image, 10 to 99 the second, and larger counts the third; 0 is
  // never drawn.
  if (count < 10) return 0;
  if (count < 100) return 1;
  return 2;
}

void LUNumberButton::SetCount(int count) {
  // Negatives count as zero, which hides the badge; an unchanged count skips the repaint.
  if (count < 0) count = 0;
  if (count == count_) return;
  count_ = count;
  Invalidate();
}

void LUNumberButton::Invalidate(const std::optional<Rect>& rect) {
  Rect area = rect ? *rect : Rect::FromSize(0, 0, Width(), Height());
  // Widened to the right and upwards because the badge reaches past the button's top-right corner.
  area.right += kBadgeExtraRight;
  area.top -= kBadgeExtraTop;
  LUButton::Invalidate(area);
}

bool LUNumberButton::Paint(cairo_t* cr, int offset_x, int offset_y, Rect* painted) {
  Rect result;
  LUButton::Paint(cr, offset_x, offset_y, &result);
  if (count_ > 0) {
    const ToolkitImage& badge = BadgeImages()[BadgeIndex(count_)];
    Rect button = rect_.Offset(offset_x, offset_y);
    // The badge's right edge lies 7 px right of the button, and its top 7 px above it.
    Rect where = Rect::FromSize(button.right + 7 - badge.Width(), button.top - 7,
                                badge.Width(), badge.Height());
    PaintImage(cr, badge, where);
    FontStyle font{"Arial, Liberation Sans, DejaVu Sans, sans-serif", 14, 700};
    Rect text_rect{where.left + 6, where.top, where.right + kBadgeExtraRight, where.bottom};
    TextPainter::Draw(cr, BadgeText(count_), text_rect, font, MakeColorRef(255, 255, 255),
                      kTextVCenter);
    // The painted area grows by the badge's reach, so the caller repaints that area too.
    result = result.Union(Rect{button.left, button.top - kBadgeExtraTop,
                               button.right + kBadgeExtraRight, button.bottom});
  }
  if (painted) *painted = result;
  return !result.IsEmpty();
}

}  // namespace zv
