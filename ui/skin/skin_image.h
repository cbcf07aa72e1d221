// SkinImage: owns one decoded picture as a cairo image surface in
// CAIRO_FORMAT_ARGB32 with premultiplied alpha, ready for source-over
// painting. Move-only; the surface is destroyed with the holder. Holders may
// be passed between threads, but one surface is used by one thread at a time.
#pragma once

#include <cairo.h>

namespace zv::skin {

class SkinImage {
 public:
  SkinImage() = default;
  // Takes over the caller's reference to `surface` (may be null).
  explicit SkinImage(cairo_surface_t* surface) : surface_(surface) {}
  ~SkinImage();

  SkinImage(SkinImage&& other) noexcept;
  SkinImage& operator=(SkinImage&& other) noexcept;
  SkinImage(const SkinImage&) = delete;
  SkinImage& operator=(const SkinImage&) = delete;

  explicit operator bool() const { return surface_ != nullptr; }
  int width() const;
  int height() const;
  // Borrowed pointer; stays owned by this holder.
  cairo_surface_t* surface() const { return surface_; }
  // Gives the reference to the caller and leaves the holder empty.
  cairo_surface_t* release();

 private:
  cairo_surface_t* surface_ = nullptr;
};

}  // namespace zv::skin
