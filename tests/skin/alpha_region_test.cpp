// Window shapes from alpha: the run-based region must equal the region made
// by clearing every transparent pixel one at a time.
#include <gtest/gtest.h>

#include <random>

#include "tests/skin/reference_region.h"
#include "tests/skin/test_packages.h"
#include "ui/skin/alpha_region.h"
#include "ui/skin/image_decoding.h"
#include "ui/skin/skin_source.h"

namespace zv::skin {
namespace {

// A surface whose alpha at (x, y) is `alpha(x, y)` (colour irrelevant).
template <typename AlphaOf>
SkinImage Pattern(int width, int height, AlphaOf alpha) {
  // Cairo's ARGB32 stores each pixel as one native 32-bit word, so the loop below writes whole
  // words row by row, stepping rows by the stride rather than by 4 * width.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  // Flush before touching the pixel memory directly, and mark it dirty once writing ends, so cairo
  // neither overwrites nor ignores the hand-written data.
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint32_t a = alpha(x, y);
      // Alpha goes into the top byte and is copied into red, with green and blue 0, so every pixel
      // stays a valid premultiplied value because red never exceeds alpha.
      reinterpret_cast<std::uint32_t*>(data + y * stride)[x] = (a << 24) | (a << 16);
    }
  }
  cairo_surface_mark_dirty(surface);
  return SkinImage(surface);
}

void ExpectSameAsPixelByPixel(const SkinImage& image, const std::string& what) {
  // The run-based region and the one-pixel-at-a-time reference are built from the same surface and
  // must cover exactly the same pixels.
  RegionPtr runs = RegionFromAlpha(image.surface());
  RegionPtr reference = test::PixelByPixelRegion(image.surface());
  EXPECT_TRUE(cairo_region_equal(runs.get(), reference.get())) << what;
}

TEST(RegionFromAlpha, MatchesPixelByPixelOnPatterns) {
  // A fixed seed makes the random cases below identical on every run, so a failure can be
  // reproduced.
  std::mt19937 random(20261212);
  struct Case {
    std::string what;
    SkinImage image;
  };
  std::vector<Case> cases;
  cases.push_back({"opaque", Pattern(7, 5, [](int, int) { return 255u; })});
  cases.push_back({"transparent", Pattern(7, 5, [](int, int) { return 0u; })});
  // Alpha 1 is the faintest value that is not transparent; only alpha exactly 0 is cut out, so
  // this single pixel must stay in the shape.
  cases.push_back({"one pixel", Pattern(1, 1, [](int, int) { return 1u; })});
  cases.push_back({"checkerboard", Pattern(16, 9, [](int x, int y) { return (x + y) % 2 ? 255u : 0u; })});
  // Columns 0, 3, 6, 9 and 12 are transparent, so each row is runs of two kept pixels separated by
  // one-pixel gaps.
  cases.push_back({"stripes", Pattern(13, 4, [](int x, int) { return x % 3 == 0 ? 0u : 40u; })});
  cases.push_back({"hole", Pattern(10, 10, [](int x, int y) { return x > 2 && x < 7 && y > 2 && y < 7 ? 0u : 255u; })});
  cases.push_back({"circle", Pattern(31, 31, [](int x, int y) {
                     int dx = x - 15, dy = y - 15;
                     // A radius of 15 around the centre of a 31 x 31 picture reaches columns 0 and
                     // 30 and rows 0 and 30 only at their middles, so runs touch every edge.
                     return dx * dx + dy * dy <= 225 ? 200u : 0u;
                   })});
  for (double density : {0.05, 0.5, 0.95}) {
    std::bernoulli_distribution transparent(density);
    std::vector<std::uint32_t> alphas(37 * 23);
    // A value is 0 with probability `density`; otherwise it lies in 1..255, so it is never
    // accidentally transparent.
    for (std::uint32_t& a : alphas) a = transparent(random) ? 0 : 1 + random() % 255;
    // The lambda takes `alphas` by reference; Pattern calls it at once, so the vector is still
    // alive when it is read.
    cases.push_back({"random " + std::to_string(density), Pattern(37, 23, [&](int x, int y) { return alphas[y * 37 + x]; })});
  }
  for (const Case& c : cases) ExpectSameAsPixelByPixel(c.image, c.what);
}

TEST(RegionFromAlpha, MatchesPixelByPixelOnShapedWindows) {
  SkinSource source = SkinSource::OpenPackageOrFolder(test::BuiltSkinDir() / "Default");
  for (const char* name : {"GameDoctor/MainBg.png", "LogonWindow/logon_bk.png", "GameTip/TipBg.png"}) {
    SkinImage image = LoadImageFromBytes(source.Load(name));
    ASSERT_TRUE(image) << name;
    ExpectSameAsPixelByPixel(image, name);
  }
  // The rounded dialog corners are cut out of the shape.
  SkinImage doctor = LoadImageFromBytes(source.Load("GameDoctor/MainBg.png"));
  RegionPtr shape = RegionFromAlpha(doctor.surface());
  // The corner pixel (0, 0) lies in a cut-away rounded corner, while (280, 200) is inside the body
  // of the dialog.
  EXPECT_FALSE(cairo_region_contains_point(shape.get(), 0, 0));
  EXPECT_TRUE(cairo_region_contains_point(shape.get(), 280, 200));
}

TEST(RegionFromAlpha, SurfacesWithoutAlphaAreWhole) {
  // An RGB24 surface has no alpha, so nothing can be cut and the region is the whole 6 x 4
  // rectangle as one piece.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 6, 4);
  RegionPtr region = RegionFromAlpha(surface);
  cairo_rectangle_int_t extents;
  cairo_region_get_extents(region.get(), &extents);
  EXPECT_EQ(cairo_region_num_rectangles(region.get()), 1);
  EXPECT_EQ(extents.width, 6);
  EXPECT_EQ(extents.height, 4);
  cairo_surface_destroy(surface);
  // A null surface gives an empty region rather than a null one, since the result is passed
  // straight to cairo.
  EXPECT_TRUE(cairo_region_is_empty(RegionFromAlpha(nullptr).get()));
}

}  // namespace
}  // namespace zv::skin
