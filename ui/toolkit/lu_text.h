// A text label: one line of text over an optional background image, cut with
// an ellipsis when too long. A label made with no width (or height) takes the
// size of its text on one line, measured again on every change of text or
// font until it is first painted; after that its size stays.
// Interface thread only.
#pragma once

#include <string>

#include "ui/toolkit/color_ref.h"
#include "ui/toolkit/ldui_control_base.h"
#include "ui/toolkit/text_painter.h"

namespace zv {

class LUText : public LDUIControlBase {
 public:
  explicit LUText(std::string text, int width = 0, int height = 0);

  bool Paint(cairo_t* cr, int offset_x, int offset_y, Rect* painted) override;

  const std::string& Text() const { return text_; }
  void SetText(std::string text);
  void SetBackground(ToolkitImage image);
  void SetFormat(unsigned format);  // TextFormat flags
  unsigned Format() const { return format_; }
  void SetColor(ColorRef color);
  void SetFont(FontStyle font);
  const FontStyle& Font() const { return font_; }

 private:
  void SizeToText();

  std::string text_;
  unsigned format_ = kTextVCenter;
  ColorRef color_ = MakeColorRef(0, 0, 0);
  FontStyle font_;
  bool size_width_ = false;
  bool size_height_ = false;
  bool painted_ = false;
};

}  // namespace zv
