// Colours of the suite are 32-bit colour references 0x00BBGGRR.
#pragma once

#include <cairo.h>

#include <cstdint>

namespace zv {

using ColorRef = std::uint32_t;

// Each channel is masked to its low 8 bits, so MakeColorRef(300, 0, 0) gives red 44 (300 & 0xFF)
// instead of spilling into green.
constexpr ColorRef MakeColorRef(int red, int green, int blue) {
  return static_cast<ColorRef>(red & 0xFF) | (static_cast<ColorRef>(green & 0xFF) << 8) |
         (static_cast<ColorRef>(blue & 0xFF) << 16);
}
constexpr int RedOf(ColorRef c) { return c & 0xFF; }
constexpr int GreenOf(ColorRef c) { return (c >> 8) & 0xFF; }
constexpr int BlueOf(ColorRef c) { return (c >> 16) & 0xFF; }

// Cairo takes channels from 0 to 1, so each byte is divided by 255.0; the source is opaque and the
// top byte is ignored.
inline void SetSourceColorRef(cairo_t* cr, ColorRef c) {
  cairo_set_source_rgb(cr, RedOf(c) / 255.0, GreenOf(c) / 255.0, BlueOf(c) / 255.0);
}

}  // namespace zv
