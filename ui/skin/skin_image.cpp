/*
 * Carries out SkinImage's ownership rules. The destructor and move assignment drop the held
 * surface reference, and moves leave the source holder empty. The size getters report 0 when no
 * surface is held.
 */
#include "ui/skin/skin_image.h"

#include <utility>

namespace zv::skin {

SkinImage::~SkinImage() {
  if (surface_ != nullptr) cairo_surface_destroy(surface_);
}

SkinImage::SkinImage(SkinImage&& other) noexcept
    : surface_(std::exchange(other.surface_, nullptr)) {}

SkinImage& SkinImage::operator=(SkinImage&& other) noexcept {
  // Self-assignment would otherwise destroy the surface it must keep.
  if (this != &other) {
    if (surface_ != nullptr) cairo_surface_destroy(surface_);
    surface_ = std::exchange(other.surface_, nullptr);
  }
  return *this;
}

int SkinImage::width() const {
  return surface_ ? cairo_image_surface_get_width(surface_) : 0;
}

int SkinImage::height() const {
  return surface_ ? cairo_image_surface_get_height(surface_) : 0;
}

cairo_surface_t* SkinImage::release() { return std::exchange(surface_, nullptr); }

}  // namespace zv::skin
