// Picture decoding (PNG, the 16 x 16 picture of an icon file, GIF) and the
// exact premultiply rule.
#include <gtest/gtest.h>

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstring>

#include "tests/skin/test_packages.h"
#include "ui/skin/image_decoding.h"
#include "ui/skin/skin_source.h"

namespace zv::skin {
namespace {

using test::Bytes;

// Flushes first so the memory holds everything drawn so far, then reads the native word at row y
// through the stride, giving 0xAARRGGBB with alpha in the top byte.
std::uint32_t Pixel(const SkinImage& image, int x, int y) {
  cairo_surface_flush(image.surface());
  const unsigned char* data = cairo_image_surface_get_data(image.surface());
  int stride = cairo_image_surface_get_stride(image.surface());
  return reinterpret_cast<const std::uint32_t*>(data + y * stride)[x];
}

// Straight RGBA pixels, one row, encoded by gdk-pixbuf in `format`.
Bytes Encode(const std::vector<std::uint8_t>& rgba, int width, int height, bool alpha, const char* format) {
  // The input is always four bytes per pixel; with `alpha` false only the first three bytes of
  // each group are kept, so the fourth input byte is thrown away.
  int channels = alpha ? 4 : 3;
  std::vector<std::uint8_t> pixels;
  for (std::size_t i = 0; i < rgba.size(); i += 4) {
    pixels.insert(pixels.end(), rgba.begin() + static_cast<std::ptrdiff_t>(i),
                  rgba.begin() + static_cast<std::ptrdiff_t>(i + channels));
  }
  // gdk-pixbuf borrows `pixels` without copying it (no destroy function), so the vector must
  // outlive the pixbuf; it is released before this function returns. Rows are packed tightly at
  // width * channels bytes.
  GdkPixbuf* pixbuf = gdk_pixbuf_new_from_data(pixels.data(), GDK_COLORSPACE_RGB, alpha, 8, width, height,
                                               width * channels, nullptr, nullptr);
  gchar* buffer = nullptr;
  gsize size = 0;
  EXPECT_TRUE(gdk_pixbuf_save_to_buffer(pixbuf, &buffer, &size, format, nullptr, nullptr));
  g_object_unref(pixbuf);
  // The encoded bytes are copied into a Bytes and the glib buffer is freed, so the caller owns
  // nothing from glib.
  Bytes bytes(buffer, buffer + size);
  g_free(buffer);
  return bytes;
}

// An opaque square of one colour, size x size, saved as an icon file holding that single picture.
Bytes SolidIcon(int size, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  std::vector<std::uint8_t> rgba;
  for (int i = 0; i < size * size; ++i) rgba.insert(rgba.end(), {r, g, b, 255});
  return Encode(rgba, size, size, true, "ico");
}

// Joins one-picture icon files into one icon file, in the given order.
Bytes JoinIcons(const std::vector<Bytes>& singles) {
  // A 6-byte icon header followed by one 16-byte directory entry per picture; byte 2 marks the
  // file as an icon and byte 4 holds the low byte of the picture count.
  Bytes out(6 + 16 * singles.size());
  out[2] = 1;
  out[4] = static_cast<std::uint8_t>(singles.size());
  // Picture data is appended right after the directory in the given order, so each entry's offset
  // is the running end of the output.
  std::uint32_t offset = static_cast<std::uint32_t>(out.size());
  for (std::size_t i = 0; i < singles.size(); ++i) {
    const Bytes& single = singles[i];
    std::uint32_t size, from;
    // In a one-picture icon the sole entry starts at byte 6; its data size is at byte 14 and its
    // data offset at byte 18. The fields are copied in host byte order, so a little-endian host is
    // assumed.
    std::memcpy(&size, &single[14], 4);
    std::memcpy(&from, &single[18], 4);
    // The first 12 bytes of the entry (dimensions, colours, planes, depth, size) are kept as they
    // are; only the offset is replaced with its new position.
    std::memcpy(&out[6 + 16 * i], &single[6], 12);
    std::memcpy(&out[6 + 16 * i + 12], &offset, 4);
    out.insert(out.end(), single.begin() + from, single.begin() + from + size);
    offset += size;
  }
  return out;
}

TEST(PremultiplyAlpha, RoundsTowardZeroForEveryChannelAndAlpha) {
  const int size = 256;
  std::vector<std::uint32_t> pixels(size * size);
  for (std::uint32_t a = 0; a < 256; ++a) {
    for (std::uint32_t c = 0; c < 256; ++c) {
      // Row a holds every channel value c at alpha a, with red c, green 255 - c and blue c / 2, so
      // each pixel tests three different channel values at once.
      pixels[a * size + c] = (a << 24) | (c << 16) | ((255 - c) << 8) | (c / 2);
    }
  }
  // Stride is 256 pixels * 4 bytes, matching the tightly packed vector.
  PremultiplyAlpha(reinterpret_cast<std::uint8_t*>(pixels.data()), size, size, size * 4);
  for (std::uint32_t a = 0; a < 256; ++a) {
    for (std::uint32_t c = 0; c < 256; ++c) {
      // Truncating division: for c = 200 and a = 128, 200 * 128 = 25600 and 25600 / 255 = 100.39,
      // which gives 100, not 101.
      std::uint32_t expected = (a << 24) | ((c * a / 255) << 16) | (((255 - c) * a / 255) << 8) | ((c / 2) * a / 255);
      ASSERT_EQ(pixels[a * size + c], expected) << "channel " << c << " alpha " << a;
    }
  }
}

TEST(PremultiplyAlpha, LeavesSurfacesWithoutAlphaAlone) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
  cairo_surface_flush(surface);
  auto* pixel = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface));
  *pixel = 0x00C08040;
  cairo_surface_mark_dirty(surface);
  PremultiplyAlpha(surface);
  cairo_surface_flush(surface);
  EXPECT_EQ(*pixel, 0x00C08040u);
  cairo_surface_destroy(surface);
  // The cast picks the surface overload over the raw-pixel overload; a null surface must be
  // accepted and do nothing.
  PremultiplyAlpha(static_cast<cairo_surface_t*>(nullptr));
}

TEST(LoadImageFromBytes, PngWithAlphaIsPremultipliedExactly) {
  const std::vector<std::uint8_t> rgba = {
      200, 100, 50, 128,  // half transparent
      255, 255, 255, 0,   // fully transparent
      10, 20, 30, 255,    // opaque
      255, 254, 1, 1,     // nearly transparent
  };
  SkinImage image = LoadImageFromBytes(Encode(rgba, 4, 1, true, "png"));
  ASSERT_TRUE(image);
  EXPECT_EQ(cairo_image_surface_get_format(image.surface()), CAIRO_FORMAT_ARGB32);
  // Traced: 200 * 128 / 255 = 100, 100 * 128 / 255 = 50 and 50 * 128 / 255 = 25, with alpha 128
  // kept as it is.
  EXPECT_EQ(Pixel(image, 0, 0), (128u << 24) | (200u * 128 / 255 << 16) | (100u * 128 / 255 << 8) | (50u * 128 / 255));
  // A fully transparent pixel becomes all zero, even though its straight colour was white.
  EXPECT_EQ(Pixel(image, 1, 0), 0u);
  EXPECT_EQ(Pixel(image, 2, 0), 0xFF0A141Eu);
  EXPECT_EQ(Pixel(image, 3, 0), 0x01010000u);  // 255 * 1 / 255 = 1, 254 * 1 / 255 = 0
}

TEST(LoadImageFromBytes, PictureWithoutAlphaIsOpaque) {
  // With `alpha` false the fourth bytes are dropped, so the PNG has no alpha channel and each
  // pixel loads as 0xFF plus its colour.
  SkinImage image = LoadImageFromBytes(Encode({10, 20, 30, 0, 40, 50, 60, 0}, 2, 1, false, "png"));
  ASSERT_TRUE(image);
  EXPECT_EQ(Pixel(image, 0, 0), 0xFF0A141Eu);
  EXPECT_EQ(Pixel(image, 1, 0), 0xFF28323Cu);
}

TEST(LoadImageFromBytes, IconFileGivesItsSixteenPixelPicture) {
  Bytes big = SolidIcon(32, 255, 0, 0);
  Bytes small = SolidIcon(16, 0, 0, 255);
  Bytes huge = SolidIcon(48, 0, 255, 0);
  // The 16-pixel picture is first, middle and last in turn, so it must be chosen by its size, not
  // by its position; its colour is blue, 0xFF0000FF.
  for (const Bytes& icon : {JoinIcons({big, small, huge}), JoinIcons({small, huge}), JoinIcons({huge, big, small})}) {
    SkinImage image = LoadImageFromBytes(icon);
    ASSERT_TRUE(image);
    EXPECT_EQ(image.width(), 16);
    EXPECT_EQ(image.height(), 16);
    EXPECT_EQ(Pixel(image, 8, 8), 0xFF0000FFu);
  }
  // Without a 16 x 16 picture the nearest size is taken.
  SkinImage nearest = LoadImageFromBytes(JoinIcons({huge, big}));
  ASSERT_TRUE(nearest);
  EXPECT_EQ(nearest.width(), 32);
}

TEST(LoadImageFromBytes, IconDirectoryPointingOutsideTheFileIsNotTrusted) {
  Bytes icon = JoinIcons({SolidIcon(32, 255, 0, 0), SolidIcon(16, 0, 0, 255)});
  // Make the 16-pixel entry claim data beyond the end of the file.
  std::uint32_t far = static_cast<std::uint32_t>(icon.size());
  // Offset field of the second directory entry: 6 header bytes, then the 16-byte first entry, then
  // 12 bytes into the second entry.
  std::memcpy(&icon[6 + 16 + 12], &far, 4);
  SkinImage image = LoadImageFromBytes(icon);  // whatever gdk-pixbuf makes of it, no over-read
  // Decoding may fail or fall back to another picture; what it cannot give is the 16-pixel
  // picture, whose data now lies past the end.
  if (image) {
    EXPECT_NE(image.width(), 16);
  }
}

TEST(LoadImageFromBytes, ShippedIconAndAnimations) {
  SkinSource source = SkinSource::OpenPackageOrFolder(test::BuiltSkinDir() / "Default");
  SkinImage icon = LoadImageFromBytes(source.Load("Favicon/newpage.ico"));
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon.width(), 16);
  EXPECT_EQ(icon.height(), 16);

  for (const char* name : {"GameDoctor/Memory.gif", "GameDoctor/Repair.gif"}) {
    Bytes gif = source.Load(name);
    // The first six bytes are the GIF signature, confirming the file really is a GIF rather than a
    // renamed picture.
    ASSERT_EQ(std::string(gif.begin(), gif.begin() + 6), "GIF89a") << name;
    SkinImage frame = LoadImageFromBytes(gif);
    ASSERT_TRUE(frame) << name;
    EXPECT_EQ(frame.width(), 120);
    EXPECT_EQ(Pixel(frame, 0, 0) >> 24, 0u) << "corner is transparent";
    EXPECT_EQ(Pixel(frame, 60, 60) >> 24, 255u) << "centre is opaque";

    // A separate gdk-pixbuf loader confirms the file holds more than one frame, while
    // LoadImageFromBytes above returned a single picture.
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
    ASSERT_TRUE(gdk_pixbuf_loader_write(loader, gif.data(), gif.size(), nullptr));
    ASSERT_TRUE(gdk_pixbuf_loader_close(loader, nullptr));
    EXPECT_FALSE(gdk_pixbuf_animation_is_static_image(gdk_pixbuf_loader_get_animation(loader))) << name;
    g_object_unref(loader);
  }
}

TEST(LoadImageFromBytes, NotAPictureGivesNothing) {
  Bytes png = Encode({1, 2, 3, 255}, 1, 1, true, "png");
  // Half of a valid PNG, cut mid-stream.
  Bytes truncated(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(png.size() / 2));
  const Bytes garbage = {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'};
  EXPECT_FALSE(LoadImageFromBytes(truncated));
  EXPECT_FALSE(LoadImageFromBytes(garbage));
  EXPECT_FALSE(LoadImageFromBytes(Bytes{}));
  // A null pointer with a nonzero size must give an empty image, not a read.
  EXPECT_FALSE(LoadImageFromBytes(nullptr, 10));
  EXPECT_TRUE(LoadImageFromBytes(png.data(), png.size()));
}

TEST(SkinImage, MovesOwnership) {
  SkinImage first = LoadImageFromBytes(Encode({1, 2, 3, 255}, 1, 1, true, "png"));
  cairo_surface_t* surface = first.surface();
  SkinImage second = std::move(first);
  // A moved-from image is empty and reports width 0, while the surface pointer now belongs to
  // `second`.
  EXPECT_FALSE(first);  // NOLINT(bugprone-use-after-move): moved-from state is part of the contract
  EXPECT_EQ(second.surface(), surface);
  EXPECT_EQ(first.width(), 0);
  // release hands the surface to the caller, who must destroy it; the image is empty afterwards.
  cairo_surface_t* released = second.release();
  EXPECT_FALSE(second);
  cairo_surface_destroy(released);
}

}  // namespace
}  // namespace zv::skin
