// Measures and draws single-line text with Pango for the toolkit's controls
// and windows. Interface thread only.
#pragma once

#include <cairo.h>

#include <string>

#include "ui/toolkit/color_ref.h"
#include "ui/toolkit/geometry.h"

namespace zv {

struct FontStyle {
  std::string family;  // a comma-separated list; the first face present wins
  int pixel_size = 12;
  int weight = 400;    // 700 = bold

  // The toolkit font of ToolkitContext.
  static FontStyle Default();
};

// How text sits in its rectangle.
enum TextFormat : unsigned {
  kTextLeft = 0,
  kTextCenter = 1u << 0,
  kTextRight = 1u << 1,
  kTextVCenter = 1u << 2,
  kTextBottom = 1u << 3,
  kTextEndEllipsis = 1u << 4,
};

class TextPainter {
 public:
  // Width and height of `text` on one line.
  static Point Measure(const std::string& text, const FontStyle& font);
  // Draws `text` on one line inside `rect`, clipped to it; with
  // kTextEndEllipsis a text too long ends in "...".
  static void Draw(cairo_t* cr, const std::string& text, const Rect& rect, const FontStyle& font,
                   ColorRef color, unsigned format);
  // Draws `text` with its top-left corner at (x, y), unclipped.
  static void DrawAt(cairo_t* cr, const std::string& text, int x, int y, const FontStyle& font,
                     ColorRef color);
};

}  // namespace zv
