#include "ui/skin/alpha_region.h"

#include <cstdint>
#include <vector>

namespace zv::skin {

RegionPtr RegionFromAlpha(cairo_surface_t* surface) {
  if (surface == nullptr || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE) {
    return RegionPtr(cairo_region_create());
  }
  int width = cairo_image_surface_get_width(surface);
  int height = cairo_image_surface_get_height(surface);
  if (cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32) {
    cairo_rectangle_int_t whole{0, 0, width, height};
    return RegionPtr(cairo_region_create_rectangle(&whole));
  }
  cairo_surface_flush(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  int stride = cairo_image_surface_get_stride(surface);

  // One rectangle per run of visible pixels in a row; cairo merges them into
  // its banded form, which is the same set of pixels as clearing the
  // transparent ones one at a time.
  std::vector<cairo_rectangle_int_t> runs;
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    int x = 0;
    while (x < width) {
      while (x < width && (row[x] >> 24) == 0) ++x;
      int start = x;
      while (x < width && (row[x] >> 24) != 0) ++x;
      if (x > start) runs.push_back({start, y, x - start, 1});
    }
  }
  return RegionPtr(cairo_region_create_rectangles(runs.data(), static_cast<int>(runs.size())));
}

}  // namespace zv::skin
