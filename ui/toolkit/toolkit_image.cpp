/*
 * Owns one cairo reference per non-empty handle: Adopt takes a reference over, Share and copying
 * add one, and Reset drops it. Copy assignment copies and then swaps, and a move leaves the source
 * empty. Crop builds a new surface of the same format, so pieces never share pixels with their
 * source.
 */
#include "ui/toolkit/toolkit_image.h"

#include <utility>

namespace zv {

ToolkitImage ToolkitImage::Adopt(cairo_surface_t* surface) {
  // A cairo surface in an error state is destroyed and becomes empty, so callers only need to test
  // for emptiness.
  if (surface != nullptr && cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    surface = nullptr;
  }
  return ToolkitImage(surface);
}

ToolkitImage ToolkitImage::Share(cairo_surface_t* surface) {
  if (surface == nullptr) return ToolkitImage();
  return ToolkitImage(cairo_surface_reference(surface));
}

ToolkitImage ToolkitImage::Create(int width, int height) {
  if (width <= 0 || height <= 0) return ToolkitImage();
  return Adopt(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
}

ToolkitImage::ToolkitImage(const ToolkitImage& other)
    : surface_(other.surface_ ? cairo_surface_reference(other.surface_) : nullptr) {}

ToolkitImage& ToolkitImage::operator=(const ToolkitImage& other) {
  if (this != &other) {
    // The swapped-out old surface is released when `copy` is destroyed, after the new reference is
    // already held.
    ToolkitImage copy(other);
    std::swap(surface_, copy.surface_);
  }
  return *this;
}

ToolkitImage::ToolkitImage(ToolkitImage&& other) noexcept
    : surface_(std::exchange(other.surface_, nullptr)) {}

ToolkitImage& ToolkitImage::operator=(ToolkitImage&& other) noexcept {
  if (this != &other) {
    // The current surface is released before taking the other's, so a move never leaks the
    // overwritten image.
    Reset();
    surface_ = std::exchange(other.surface_, nullptr);
  }
  return *this;
}

ToolkitImage::~ToolkitImage() { Reset(); }

void ToolkitImage::Reset() {
  if (surface_ != nullptr) cairo_surface_destroy(surface_);
  surface_ = nullptr;
}

int ToolkitImage::Width() const {
  // These size queries only hold for image surfaces; an empty handle reports 0.
  return surface_ ? cairo_image_surface_get_width(surface_) : 0;
}

int ToolkitImage::Height() const {
  return surface_ ? cairo_image_surface_get_height(surface_) : 0;
}

ToolkitImage ToolkitImage::Crop(int x, int y, int width, int height) const {
  // The rectangle must lie fully inside: in a 20x10 image, Crop(15, 0, 5, 10) works since 15 + 5 =
  // 20, while Crop(16, 0, 5, 10) is empty.
  if (!surface_ || x < 0 || y < 0 || width <= 0 || height <= 0 ||
      x + width > Width() || y + height > Height()) {
    return ToolkitImage();
  }
  cairo_format_t format = cairo_image_surface_get_format(surface_);
  ToolkitImage piece = Adopt(cairo_image_surface_create(format, width, height));
  if (!piece) return piece;
  cairo_t* cr = cairo_create(piece.surface_);
  // SOURCE copies pixels, alpha included, instead of blending them over the new surface.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  // The offset puts source pixel (x, y) at the piece's origin.
  cairo_set_source_surface(cr, surface_, -x, -y);
  cairo_paint(cr);
  cairo_destroy(cr);
  // Flushing finishes cairo's drawing before callers read the piece's pixels.
  cairo_surface_flush(piece.surface_);
  return piece;
}

}  // namespace zv
