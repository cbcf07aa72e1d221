/*
 * Implements the label. A label made with a width or height below 1 measures its text and resizes
 * to fit, both when constructed and on each change of text or font. It then asks a parent
 * LDUISubGroup, if there is one, to lay out again. The first Paint sets painted_, and after that
 * SizeToText does nothing.
 */
#include "ui/toolkit/lu_text.h"

#include <algorithm>

#include "ui/toolkit/ldui_sub_group.h"

namespace zv {

LUText::LUText(std::string text, int width, int height)
    : text_(std::move(text)), font_(FontStyle::Default()) {
  size_width_ = width < 1;
  size_height_ = height < 1;
  Resize(std::max(width, 0), std::max(height, 0));
  SizeToText();
}

void LUText::SizeToText() {
  if (painted_ || (!size_width_ && !size_height_)) return;
  Point extent = TextPainter::Measure(text_, font_);
  if ((size_width_ && extent.x != Width()) || (size_height_ && extent.y != Height())) {
    Resize(size_width_ ? extent.x : -1, size_height_ ? extent.y : -1);
    if (auto* group = dynamic_cast<LDUISubGroup*>(Parent())) group->Layout();
  }
}

bool LUText::Paint(cairo_t* cr, int offset_x, int offset_y, Rect* painted) {
  // Setting this first freezes the label's size from now on.
  painted_ = true;
  Rect where = rect_.Offset(offset_x, offset_y);
  if (image_) PaintImage(cr, image_, where);
  // The ellipsis flag is always added to the caller's format flags.
  TextPainter::Draw(cr, text_, where, font_, color_, format_ | kTextEndEllipsis);
  Rect result = where.Union(PaintChildren(cr, offset_x, offset_y));
  if (painted) *painted = result;
  return !result.IsEmpty();
}

void LUText::SetText(std::string text) {
  // Equal text skips both measuring and repainting.
  if (text == text_) return;
  text_ = std::move(text);
  SizeToText();
  Invalidate();
}

void LUText::SetBackground(ToolkitImage image) { SetImage(std::move(image)); }

void LUText::SetFormat(unsigned format) {
  format_ = format;
  Invalidate();
}

void LUText::SetColor(ColorRef color) {
  color_ = color;
  Invalidate();
}

void LUText::SetFont(FontStyle font) {
  font_ = std::move(font);
  SizeToText();
  Invalidate();
}

}  // namespace zv
