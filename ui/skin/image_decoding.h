// Decoding of skin and network pictures (PNG, ICO, GIF, JPEG, BMP: whatever
// gdk-pixbuf reads) into premultiplied ARGB32 cairo surfaces, and the exact
// integer premultiply rule the toolkit's blending relies on. Stateless and
// safe to call from any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "ui/skin/skin_image.h"

namespace zv::skin {

// Decodes an in-memory image file. An icon file yields its 16 x 16 picture
// (or the picture nearest that size when it has none); an animated GIF
// yields its first frame. Returns an empty holder when the bytes are not a
// picture gdk-pixbuf can read.
SkinImage LoadImageFromBytes(std::span<const std::uint8_t> bytes);
SkinImage LoadImageFromBytes(const void* bytes, std::size_t length);

// Turns straight-alpha ARGB32 pixels (native-endian 32-bit words, as cairo
// stores them) into premultiplied ones: each of blue, green and red becomes
// channel * alpha / 255, rounded toward zero. `stride` is in bytes.
void PremultiplyAlpha(std::uint8_t* pixels, int width, int height, int stride);

// The same on an ARGB32 image surface whose pixels still hold straight alpha
// (flushes before and marks the surface dirty after). Other formats are left
// untouched.
void PremultiplyAlpha(cairo_surface_t* surface);

}  // namespace zv::skin
