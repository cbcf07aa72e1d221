// The straightforward window shape of a picture, kept as the reference the
// run-based RegionFromAlpha is compared with: the whole rectangle, then an
// exclusive-or of a 1 x 1 rectangle for each pixel whose alpha is exactly 0,
// column by column.
#pragma once

#include "ui/skin/alpha_region.h"

namespace zv::skin::test {

RegionPtr PixelByPixelRegion(cairo_surface_t* surface);

}  // namespace zv::skin::test
