/*
 * Turns image file bytes into premultiplied ARGB32 cairo surfaces through a fixed chain.
 * PickSmallIcon may first rewrite a multi-picture icon file into a one-picture file. DecodePixbuf
 * then runs gdk-pixbuf over whichever bytes were chosen. SurfaceFromPixbuf repacks the 8-bit RGB
 * or RGBA samples into cairo's native 32-bit words with straight alpha, and PremultiplyAlpha
 * converts those in place. Each step signals failure with null or nullopt, and LoadImageFromBytes
 * then returns an empty SkinImage. No state is kept between calls.
 */
#include "ui/skin/image_decoding.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

namespace zv::skin {

namespace {

// Icon header: reserved word, type word and picture count; each directory entry that follows is 16
// bytes.
constexpr std::size_t kIconHeaderSize = 6;
constexpr std::size_t kIconEntrySize = 16;
constexpr int kWantedIconSize = 16;

// Little-endian, as icon files store their numbers.
std::uint16_t ReadU16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t ReadU32(const std::uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
void WriteU16(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}
void WriteU32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// gdk-pixbuf decodes the largest picture of an icon file. For an icon file
// with several pictures this builds a one-picture icon file holding the
// picture nearest 16 x 16 (deepest colour on a tie); nullopt when the bytes
// are not such a file or its directory points outside it.
std::optional<std::vector<std::uint8_t>> PickSmallIcon(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < kIconHeaderSize) return std::nullopt;
  const std::uint8_t* data = bytes.data();
  // Reserved word 0 and type 1 are required; any other bytes go to gdk-pixbuf unchanged.
  if (ReadU16(data) != 0 || ReadU16(data + 2) != 1) return std::nullopt;
  std::size_t count = ReadU16(data + 4);
  // A one-picture file needs no choice and passes through as it is; the whole directory must lie
  // inside the bytes.
  if (count < 2 || bytes.size() < kIconHeaderSize + count * kIconEntrySize) return std::nullopt;

  const std::uint8_t* best = nullptr;
  int bestDistance = 0;
  int bestDepth = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t* entry = data + kIconHeaderSize + i * kIconEntrySize;
    // In the icon format a size byte of 0 stands for 256.
    int width = entry[0] == 0 ? 256 : entry[0];
    int height = entry[1] == 0 ? 256 : entry[1];
    int depth = ReadU16(entry + 6);
    std::uint64_t size = ReadU32(entry + 8);
    std::uint64_t offset = ReadU32(entry + 12);
    // 64-bit sums cannot wrap; an entry that points past the end is skipped, not fatal.
    if (size == 0 || offset + size > bytes.size()) continue;
    // Manhattan gap from 16 x 16: a 16 x 16 entry scores 0, and both 24 x 24 (8 + 8) and 16 x 32
    // (0 + 16) score 16.
    int distance = std::abs(width - kWantedIconSize) + std::abs(height - kWantedIconSize);
    // The deeper entry wins a tie, and the earlier entry wins an exact tie, since the comparison
    // is strict.
    if (best == nullptr || distance < bestDistance || (distance == bestDistance && depth > bestDepth)) {
      best = entry;
      bestDistance = distance;
      bestDepth = depth;
    }
  }
  if (best == nullptr) return std::nullopt;

  std::uint32_t size = ReadU32(best + 8);
  std::uint32_t offset = ReadU32(best + 12);
  // Zero-filled, so the reserved word stays 0; the layout is header, one entry, then the picture
  // bytes.
  std::vector<std::uint8_t> single(kIconHeaderSize + kIconEntrySize + size);
  WriteU16(single.data() + 2, 1);
  WriteU16(single.data() + 4, 1);
  std::memcpy(single.data() + kIconHeaderSize, best, kIconEntrySize);
  // The copied entry keeps its size, but its offset becomes 22 (6 + 16), right after the single
  // entry.
  WriteU32(single.data() + kIconHeaderSize + 12, kIconHeaderSize + kIconEntrySize);
  std::memcpy(single.data() + kIconHeaderSize + kIconEntrySize, data + offset, size);
  return single;
}

GdkPixbuf* DecodePixbuf(std::span<const std::uint8_t> bytes) {
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
  bool ok = gdk_pixbuf_loader_write(loader, bytes.data(), bytes.size(), nullptr);
  // Closing is needed even after a failed write; a failed close means the
  // data ended early or was damaged.
  ok = gdk_pixbuf_loader_close(loader, nullptr) && ok;
  GdkPixbuf* pixbuf = ok ? gdk_pixbuf_loader_get_pixbuf(loader) : nullptr;
  // The loader owns the pixbuf it hands out, so a reference is taken before the loader is
  // released.
  if (pixbuf != nullptr) g_object_ref(pixbuf);
  g_object_unref(loader);
  return pixbuf;
}

// Copies a pixbuf into a new ARGB32 surface with straight alpha.
cairo_surface_t* SurfaceFromPixbuf(GdkPixbuf* pixbuf) {
  // Only 8-bit RGB samples are repacked; other layouts give null, and the caller returns an empty
  // image.
  if (gdk_pixbuf_get_colorspace(pixbuf) != GDK_COLORSPACE_RGB ||
      gdk_pixbuf_get_bits_per_sample(pixbuf) != 8) {
    return nullptr;
  }
  int width = gdk_pixbuf_get_width(pixbuf);
  int height = gdk_pixbuf_get_height(pixbuf);
  int channels = gdk_pixbuf_get_n_channels(pixbuf);
  bool alpha = gdk_pixbuf_get_has_alpha(pixbuf);
  int sourceStride = gdk_pixbuf_get_rowstride(pixbuf);
  const guint8* source = gdk_pixbuf_read_pixels(pixbuf);

  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return nullptr;
  }
  // Flushed before writing through the data pointer, and marked dirty after, so cairo sees the new
  // pixels.
  cairo_surface_flush(surface);
  unsigned char* target = cairo_image_surface_get_data(surface);
  int targetStride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < height; ++y) {
    const guint8* in = source + static_cast<std::ptrdiff_t>(y) * sourceStride;
    auto* out = reinterpret_cast<std::uint32_t*>(target + static_cast<std::ptrdiff_t>(y) * targetStride);
    for (int x = 0; x < width; ++x, in += channels) {
      // Without an alpha channel each pixel is opaque; in[0], in[1] and in[2] are red, green and
      // blue, placed at bits 16, 8 and 0.
      std::uint32_t a = alpha ? in[3] : 0xFF;
      out[x] = (a << 24) | (std::uint32_t{in[0]} << 16) | (std::uint32_t{in[1]} << 8) | in[2];
    }
  }
  cairo_surface_mark_dirty(surface);
  return surface;
}

}  // namespace

void PremultiplyAlpha(std::uint8_t* pixels, int width, int height, int stride) {
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(pixels + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < width; ++x) {
      std::uint32_t pixel = row[x];
      std::uint32_t a = pixel >> 24;
      // Opaque pixels would come out unchanged, so they are skipped. Example: alpha 128 with red
      // 100 gives 100 * 128 / 255 = 50.
      if (a == 0xFF) continue;
      std::uint32_t r = ((pixel >> 16) & 0xFF) * a / 255;
      std::uint32_t g = ((pixel >> 8) & 0xFF) * a / 255;
      std::uint32_t b = (pixel & 0xFF) * a / 255;
      row[x] = (a << 24) | (r << 16) | (g << 8) | b;
    }
  }
}

void PremultiplyAlpha(cairo_surface_t* surface) {
  // Only ARGB32 image surfaces are touched; a null surface returns at once.
  if (surface == nullptr || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE ||
      cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32) {
    return;
  }
  cairo_surface_flush(surface);
  PremultiplyAlpha(cairo_image_surface_get_data(surface), cairo_image_surface_get_width(surface),
                   cairo_image_surface_get_height(surface),
                   cairo_image_surface_get_stride(surface));
  cairo_surface_mark_dirty(surface);
}

SkinImage LoadImageFromBytes(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return {};
  std::optional<std::vector<std::uint8_t>> icon = PickSmallIcon(bytes);
  // The rewritten one-picture icon is decoded when one was built; otherwise the original bytes
  // are.
  GdkPixbuf* pixbuf = DecodePixbuf(icon ? std::span<const std::uint8_t>(*icon) : bytes);
  if (pixbuf == nullptr) return {};
  cairo_surface_t* surface = SurfaceFromPixbuf(pixbuf);
  // The surface holds its own copy of the pixels, so the pixbuf can go.
  g_object_unref(pixbuf);
  if (surface == nullptr) return {};
  PremultiplyAlpha(surface);
  return SkinImage(surface);
}

SkinImage LoadImageFromBytes(const void* bytes, std::size_t length) {
  // A null pointer gives an empty image whatever the length.
  if (bytes == nullptr) return {};
  return LoadImageFromBytes(std::span<const std::uint8_t>(static_cast<const std::uint8_t*>(bytes), length));
}

}  // namespace zv::skin
