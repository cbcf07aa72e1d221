// A shared, reference-counted handle on a premultiplied cairo image surface
// (CAIRO_FORMAT_ARGB32 or RGB24). Copies share the surface; the last handle
// releases it. An empty handle stands for a missing image: controls draw
// nothing for it but still take the mouse.
#pragma once

#include <cairo.h>

namespace zv {

class ToolkitImage {
 public:
  ToolkitImage() = default;
  // Takes over one reference of `surface` (may be null).
  static ToolkitImage Adopt(cairo_surface_t* surface);
  // Adds a reference of its own to `surface` (may be null).
  static ToolkitImage Share(cairo_surface_t* surface);
  // A new ARGB32 image of that size, fully transparent; empty when the size
  // is not positive.
  static ToolkitImage Create(int width, int height);

  ToolkitImage(const ToolkitImage& other);
  ToolkitImage& operator=(const ToolkitImage& other);
  ToolkitImage(ToolkitImage&& other) noexcept;
  ToolkitImage& operator=(ToolkitImage&& other) noexcept;
  ~ToolkitImage();

  explicit operator bool() const { return surface_ != nullptr; }
  cairo_surface_t* Surface() const { return surface_; }
  int Width() const;
  int Height() const;

  // A copy of the rectangle (x, y, width, height) as an image of its own;
  // empty when the rectangle is not inside this image.
  ToolkitImage Crop(int x, int y, int width, int height) const;

 private:
  explicit ToolkitImage(cairo_surface_t* surface) : surface_(surface) {}
  void Reset();

  cairo_surface_t* surface_ = nullptr;
};

}  // namespace zv
