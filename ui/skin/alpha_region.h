// Window shapes that follow a picture's outline: the region of every pixel
// whose alpha is not exactly 0. Built from horizontal runs, one rectangle per
// run, which gives the same region as removing transparent pixels one by one.
// The toolkit applies it with gtk_widget_shape_combine_region (or
// gdk_window_shape_combine_region). Stateless, any thread.
#pragma once

#include <cairo.h>

#include <memory>

namespace zv::skin {

struct RegionDeleter {
  void operator()(cairo_region_t* region) const { cairo_region_destroy(region); }
};
using RegionPtr = std::unique_ptr<cairo_region_t, RegionDeleter>;

// Region (in the surface's pixel coordinates) of the non-transparent pixels of
// an ARGB32 surface; a surface of another format (no alpha) gives its whole
// rectangle. A null surface gives an empty region.
RegionPtr RegionFromAlpha(cairo_surface_t* surface);

}  // namespace zv::skin
