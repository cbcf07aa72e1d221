/*
 * Turns SVG text into the bytes of PNG, multi-size ICO and looping GIF files. Every path starts in
 * Render, which parses and rasterises one document with librsvg into a premultiplied cairo
 * surface. Png streams that surface straight out, while Ico and Gif first convert it to
 * straight-alpha RGBA with StraightRgba. Ico has gdk-pixbuf encode each size as its own
 * one-picture icon, then splices their directory entries and image data into one file. Gif
 * quantises each frame with giflib after a shared screen descriptor, and output grows in a byte
 * vector through write callbacks.
 */
#include "skin/art/artwork_encoder.h"

#include <cairo.h>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gif_lib.h>
#include <librsvg/rsvg.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace zv::skin {

namespace {

// Lets a unique_ptr own a cairo surface, so the surface is destroyed on every exit from the
// functions below, including when a later step throws.
struct SurfaceDeleter {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

// The surface takes the document's intrinsic size in pixels, rounded to whole pixels, and the
// whole document is drawn into a viewport of that size. The librsvg handle and cairo context are
// released before any error is thrown, and the GError text, when present, is carried into the
// exception message.
SurfacePtr Render(const std::string& svg) {
  GError* error = nullptr;
  RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error);
  if (handle == nullptr) {
    std::string message = error ? error->message : "unknown error";
    g_clear_error(&error);
    throw std::runtime_error("SVG not readable: " + message);
  }
  gdouble width = 0, height = 0;
  rsvg_handle_get_intrinsic_size_in_pixels(handle, &width, &height);
  SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(std::lround(width)),
                                                static_cast<int>(std::lround(height))));
  cairo_t* cr = cairo_create(surface.get());
  RsvgRectangle viewport{0, 0, width, height};
  bool ok = rsvg_handle_render_document(handle, cr, &viewport, &error);
  cairo_destroy(cr);
  g_object_unref(handle);
  if (!ok) {
    std::string message = error ? error->message : "unknown error";
    g_clear_error(&error);
    throw std::runtime_error("SVG not drawable: " + message);
  }
  // Flushing makes pending drawing visible in surface memory before callers read the pixels
  // directly or encode them.
  cairo_surface_flush(surface.get());
  return surface;
}

// Straight-alpha RGBA bytes of a premultiplied ARGB32 surface.
std::vector<std::uint8_t> StraightRgba(cairo_surface_t* surface, int& width, int& height) {
  width = cairo_image_surface_get_width(surface);
  height = cairo_image_surface_get_height(surface);
  int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    // Rows are addressed through the stride, which may exceed width * 4. Each pixel is read as one
    // native 32-bit word, with alpha in the top byte and red, green and blue below it.
    auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < width; ++x) {
      std::uint32_t p = row[x];
      std::uint32_t a = p >> 24;
      std::uint8_t* out = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
      for (int c = 0; c < 3; ++c) {
        std::uint32_t value = (p >> (16 - 8 * c)) & 0xFF;
        // Undoes premultiplication with rounding and clamps to 255, and fully transparent pixels
        // become black. For alpha 128 and a stored channel of 64: (64 * 255 + 64) / 128 = 128.
        out[c] = a == 0 ? 0 : static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (value * 255 + a / 2) / a));
      }
      out[3] = static_cast<std::uint8_t>(a);
    }
  }
  return rgba;
}

// cairo's PNG stream callback: closure is the output vector, and chunks are appended in the order
// cairo emits them.
cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(closure);
  out->insert(out->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

// giflib write callback: UserData is the vector passed to EGifOpen, and returning the full length
// reports every byte as written.
int AppendGif(GifFileType* gif, const GifByteType* data, int length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(gif->UserData);
  out->insert(out->end(), data, data + length);
  return length;
}

// Reads one two-digit hex pair from "#rrggbb": index 0 is red at offset 1, 1 is green at 3, 2 is
// blue at 5. For "#1a2b3c", index 1 gives 0x2b = 43, and std::stoi throws if the pair is not hex.
std::uint8_t Hex(const std::string& colour, int index) {
  return static_cast<std::uint8_t>(std::stoi(colour.substr(1 + 2 * index, 2), nullptr, 16));
}

}  // namespace

std::vector<std::uint8_t> ArtworkEncoder::Png(const std::string& svg) {
  SurfacePtr surface = Render(svg);
  std::vector<std::uint8_t> bytes;
  if (cairo_surface_write_to_png_stream(surface.get(), AppendBytes, &bytes) != CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error("PNG encoding failed");
  }
  return bytes;
}

// Pictures enter the directory in the order of svgs.
std::vector<std::uint8_t> ArtworkEncoder::Ico(const std::vector<std::string>& svgs) {
  // gdk-pixbuf writes one picture per icon file; the directories are merged.
  std::vector<std::vector<std::uint8_t>> singles;
  for (const std::string& svg : svgs) {
    SurfacePtr surface = Render(svg);
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba = StraightRgba(surface.get(), width, height);
    // The pixbuf borrows rgba without a destroy callback; rgba outlives it because the pixbuf is
    // released right after saving. The row stride is width * 4 because the data is tightly packed
    // RGBA.
    GdkPixbuf* pixbuf = gdk_pixbuf_new_from_data(rgba.data(), GDK_COLORSPACE_RGB, TRUE, 8, width, height, width * 4,
                                                 nullptr, nullptr);
    gchar* buffer = nullptr;
    gsize size = 0;
    GError* error = nullptr;
    // Asks the ICO writer for 32-bit pictures, which keeps the alpha channel.
    bool ok = gdk_pixbuf_save_to_buffer(pixbuf, &buffer, &size, "ico", &error, "depth", "32", nullptr);
    g_object_unref(pixbuf);
    if (!ok) {
      std::string message = error ? error->message : "unknown error";
      g_clear_error(&error);
      throw std::runtime_error("ICO encoding failed: " + message);
    }
    singles.emplace_back(buffer, buffer + size);
    g_free(buffer);
  }
  // ICO layout: a 6-byte header (reserved, type, count), then one 16-byte directory entry per
  // picture, then the picture data. Type 1 marks an icon file.
  const std::size_t header = 6, entry = 16;
  std::vector<std::uint8_t> out(header + entry * singles.size());
  out[2] = 1;
  out[4] = static_cast<std::uint8_t>(singles.size());
  // Picture data starts right after the directory, and offset tracks where the next picture lands.
  // With two pictures the directory ends at 6 + 2 * 16 = 38, so the first picture's data starts at
  // 38.
  std::size_t offset = out.size();
  for (std::size_t i = 0; i < singles.size(); ++i) {
    const std::vector<std::uint8_t>& single = singles[i];
    // Each one-picture file has its only entry at byte 6, so bytes 14-17 hold the picture's data
    // size and bytes 18-21 its offset, both little-endian.
    std::uint32_t size = single[14] | (single[15] << 8) | (single[16] << 16) | (std::uint32_t{single[17]} << 24);
    std::uint32_t from = single[18] | (single[19] << 8) | (single[20] << 16) | (std::uint32_t{single[21]} << 24);
    if (from + size > single.size()) throw std::runtime_error("unexpected ICO from gdk-pixbuf");
    std::uint8_t* target = &out[header + entry * i];
    // Copies the first 12 bytes of the entry (dimensions, colour count, planes, bit depth and
    // size) unchanged and rewrites only the 4-byte offset for the combined file.
    std::memcpy(target, &single[header], 12);
    for (int b = 0; b < 4; ++b) target[12 + b] = static_cast<std::uint8_t>(offset >> (8 * b));
    out.insert(out.end(), single.begin() + from, single.begin() + from + size);
    offset += size;
  }
  return out;
}

std::vector<std::uint8_t> ArtworkEncoder::Gif(const std::vector<std::string>& frames, int delay,
                                              const std::string& matte) {
  std::vector<std::uint8_t> bytes;
  int error = 0;
  // Output goes through AppendGif into bytes, and error receives giflib's error code.
  GifFileType* gif = EGifOpen(&bytes, AppendGif, &error);
  if (gif == nullptr) throw std::runtime_error("GIF writer not available");
  // Selects GIF89a, which the application and graphics-control extensions written below need.
  EGifSetGifVersion(gif, true);
  bool ok = true;
  const std::uint8_t matteRgb[3] = {Hex(matte, 0), Hex(matte, 1), Hex(matte, 2)};

  // The loop stops at the first failed write, but the file is still closed below so giflib frees
  // its state before the exception is thrown.
  for (std::size_t index = 0; index < frames.size() && ok; ++index) {
    SurfacePtr surface = Render(frames[index]);
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba = StraightRgba(surface.get(), width, height);
    if (index == 0) {
      // The logical screen takes the first frame's size and no global colour map, because each
      // frame carries its own map. Colour resolution is 8 and the background index is 0.
      ok = EGifPutScreenDesc(gif, width, height, 8, 0, nullptr) == GIF_OK;
      // Loop forever.
      const GifByteType netscape[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
      // The NETSCAPE2.0 sub-block: 1 identifies a loop count, followed by a little-endian count of
      // 0, which means repeat without end.
      const GifByteType loop[] = {1, 0, 0};
      ok = ok && EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
           EGifPutExtensionBlock(gif, sizeof netscape, netscape) == GIF_OK &&
           EGifPutExtensionBlock(gif, sizeof loop, loop) == GIF_OK && EGifPutExtensionTrailer(gif) == GIF_OK;
    }
    std::size_t pixels = static_cast<std::size_t>(width) * height;
    std::vector<GifByteType> red(pixels), green(pixels), blue(pixels);
    // Flattens each pixel onto the matte with rounding: (value * a + matte * (255 - a) + 127) /
    // 255. A white pixel at alpha 128 over a black matte gives (32640 + 127) / 255 = 128.
    for (std::size_t i = 0; i < pixels; ++i) {
      unsigned a = rgba[i * 4 + 3];
      GifByteType* channel[3] = {&red[i], &green[i], &blue[i]};
      for (int c = 0; c < 3; ++c) {
        *channel[c] = static_cast<GifByteType>((rgba[i * 4 + c] * a + matteRgb[c] * (255 - a) + 127) / 255);
      }
    }
    // 255 colours from the picture, index 255 for transparency.
    int colours = 255;
    std::vector<GifByteType> indices(pixels);
    // The map has 256 entries so that index 255 exists, even though quantising is limited to 255
    // colours.
    std::vector<GifColorType> palette(256);
    // GifQuantizeBuffer picks a palette of at most `colours` entries for the flattened picture and
    // writes one index per pixel.
    ok = ok && GifQuantizeBuffer(width, height, &colours, red.data(), green.data(), blue.data(), indices.data(),
                                 palette.data()) == GIF_OK;
    for (std::size_t i = 0; i < pixels; ++i) {
      // Only pixels with zero alpha map to the transparent index; partly transparent pixels keep
      // their matte-blended colour.
      if (rgba[i * 4 + 3] == 0) indices[i] = 255;
    }
    ColorMapObject* map = GifMakeMapObject(256, palette.data());
    GraphicsControlBlock control{};
    // The frame area is cleared before the next frame is drawn, so transparent pixels never show
    // the previous frame.
    control.DisposalMode = DISPOSE_BACKGROUND;
    // The GIF format stores DelayTime in hundredths of a second.
    control.DelayTime = delay;
    control.TransparentColor = 255;
    GifByteType extension[4];
    EGifGCBToExtension(&control, extension);
    ok = ok && EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension) == GIF_OK &&
         EGifPutImageDesc(gif, 0, 0, width, height, false, map) == GIF_OK;
    for (int y = 0; y < height && ok; ++y) {
      ok = EGifPutLine(gif, &indices[static_cast<std::size_t>(y) * width], width) == GIF_OK;
    }
    GifFreeMapObject(map);
  }
  // Closing writes the trailer and frees gif, even after an earlier failure.
  if (EGifCloseFile(gif, &error) != GIF_OK) ok = false;
  if (!ok) throw std::runtime_error("GIF encoding failed");
  return bytes;
}

}  // namespace zv::skin
