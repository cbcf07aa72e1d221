/*
 * Starts from the full-size rectangle and toggles one 1 x 1 rectangle per transparent pixel, so
 * each pixel is visited once and exclusive-or acts as removal.
 */
#include "tests/skin/reference_region.h"

#include <cstdint>

namespace zv::skin::test {

RegionPtr PixelByPixelRegion(cairo_surface_t* surface) {
  int width = cairo_image_surface_get_width(surface);
  int height = cairo_image_surface_get_height(surface);
  cairo_rectangle_int_t whole{0, 0, width, height};
  RegionPtr region(cairo_region_create_rectangle(&whole));
  cairo_surface_flush(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  int stride = cairo_image_surface_get_stride(surface);
  for (int x = 0; x < width; ++x) {
    for (int y = 0; y < height; ++y) {
      // Alpha is the top byte of each native word; any nonzero alpha, even 1, keeps the pixel.
      if ((reinterpret_cast<const std::uint32_t*>(data + y * stride)[x] >> 24) == 0) {
        cairo_rectangle_int_t pixel{x, y, 1, 1};
        cairo_region_xor_rectangle(region.get(), &pixel);
      }
    }
  }
  return region;
}

}  // namespace zv::skin::test
