// What the tree paints: frames, per-pixel alpha, backgrounds, text, badges,
// and the painted rectangles it reports.
#include <gtest/gtest.h>

#include "tests/toolkit/tree_fixtures.h"
#include "ui/toolkit/lu_button.h"
#include "ui/toolkit/lu_number_button.h"
#include "ui/toolkit/lu_text.h"
#include "ui/toolkit/text_painter.h"
#include "ui/skin/skin.h"

#include <filesystem>
#include <unistd.h>

namespace zv {
namespace {

using M = MouseMessage;

// Paints a tree into an image of the host's size.
class Canvas {
 public:
  // A new ARGB32 image surface starts fully transparent, which is why untouched pixels read as 0
  // in the checks below.
  Canvas(int width, int height)
      : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
        cr_(cairo_create(surface_)) {}
  ~Canvas() {
    // The context is destroyed before the surface it draws on.
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
  }
  Rect Paint(LDUIBase& root) {
    Rect painted;
    // Paints from the host origin and fills painted with the rectangle the tree reports.
    root.Paint(cr_, 0, 0, &painted);
    return painted;
  }
  std::uint32_t At(int x, int y) { return test::PixelAt(surface_, x, y); }
  // Counts the pixels in area that differ from colour; right and bottom are exclusive.
  int CountNot(std::uint32_t colour, const Rect& area) {
    int n = 0;
    for (int y = area.top; y < area.bottom; ++y) {
      for (int x = area.left; x < area.right; ++x) n += At(x, y) != colour ? 1 : 0;
    }
    return n;
  }

 private:
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

TEST(PaintingTest, ButtonPaintsItsCurrentFrameOverTheBackground) {
  test::HostedTree tree(100, 40);
  tree.root->SetBackground(MakeColorRef(235, 242, 252));
  // Normal is half-transparent red (premultiplied 0x80800000), hover opaque green.
  auto* button = tree.root->AddChild(
      std::make_unique<LUButton>(test::StripImage(20, 20, {0x80800000, 0xFF00FF00})));
  Canvas canvas(100, 40);
  Rect painted = canvas.Paint(*tree.root);
  // The root's background makes the whole 100 x 40 area count as painted.
  EXPECT_EQ(painted, (Rect{0, 0, 100, 40}));
  EXPECT_EQ(canvas.At(50, 5), 0xFFEBF2FCu);  // RGB(235, 242, 252)
  // Source-over with premultiplied source: dst * (1 - 128/255) + src.
  std::uint32_t blended = canvas.At(5, 15);
  // For red this is 0x80 + 235 x 127 / 255 = 128 + 117 = 245; the tolerance of 1 absorbs rounding.
  EXPECT_NEAR(static_cast<int>((blended >> 16) & 0xFF), 0x80 + 235 * 127 / 255, 1);
  EXPECT_NEAR(static_cast<int>((blended >> 8) & 0xFF), 242 * 127 / 255, 1);
  EXPECT_NEAR(static_cast<int>(blended & 0xFF), 252 * 127 / 255, 1);

  // The 20 x 20 button is centred at 10..30, so (5, 15) is over it and the move switches it to the
  // hover frame.
  tree.Send(M::kMove, 5, 15);
  ASSERT_EQ(button->CurrentFrame(), LUButton::kHover);
  canvas.Paint(*tree.root);
  EXPECT_EQ(canvas.At(5, 15), 0xFF00FF00u);
}

TEST(PaintingTest, ReportsTheUnionOfPaintedChildren) {
  test::HostedTree tree(100, 40);
  tree.root->AddChild(std::make_unique<LUButton>(test::SolidImage(10, 10, 0xFF0000FF), 10));
  tree.root->AddEndChild(std::make_unique<LUButton>(test::SolidImage(10, 10, 0xFF0000FF), 10));
  Canvas canvas(100, 40);
  // The start button covers 0..10 and the end button 90..100, both at 15..25; the report is their
  // bounding union.
  EXPECT_EQ(canvas.Paint(*tree.root), (Rect{0, 15, 100, 25}));
}

TEST(PaintingTest, ImageIsStretchedIntoTheControlsRectangle) {
  test::HostedTree tree(100, 40);
  auto* button = tree.root->AddChild(std::make_unique<LUButton>(test::SolidImage(4, 4, 0xFF0000FF), 4));
  button->Resize(30, 20);
  // Layout places the resized button again, at 0..30 by 10..30.
  tree.root->Layout();
  Canvas canvas(100, 40);
  canvas.Paint(*tree.root);
  // (28, 28) is near the far corner of that rectangle, so the 4 x 4 image covers all of it; (31,
  // 20) lies outside.
  EXPECT_EQ(canvas.At(1, 11), 0xFF0000FFu);
  EXPECT_EQ(canvas.At(28, 28), 0xFF0000FFu);
  EXPECT_EQ(canvas.At(31, 20), 0u);
}

TEST(PaintingTest, TextLabelSizesItselfAndDrawsWithTheToolkitFont) {
  test::HostedTree tree(300, 40);
  auto* label = tree.root->AddChild(std::make_unique<LUText>("网页游戏相关"));
  EXPECT_GT(label->Width(), 6 * 8) << "six CJK characters at 12 pixels";
  EXPECT_GE(label->Height(), 12);
  Canvas canvas(300, 40);
  canvas.Paint(*tree.root);
  // More than 20 non-transparent pixels inside the label's rectangle show that glyphs were drawn.
  EXPECT_GT(canvas.CountNot(0u, label->GetRect()), 20);
}

TEST(PaintingTest, LongTextIsCutWithAnEllipsisInsideItsRectangle) {
  test::HostedTree tree(300, 40);
  auto* label = tree.root->AddChild(std::make_unique<LUText>(std::string(200, 'W'), 60, 20));
  Canvas canvas(300, 40);
  canvas.Paint(*tree.root);
  Rect right_of_label{label->GetRect().right, 0, 300, 40};
  // Any pixel painted right of the 60-wide label would mean the 200-character text spilled out.
  EXPECT_EQ(canvas.CountNot(0u, right_of_label), 0);
  // Five W glyphs measure at most 60 pixels, so the label has room to show some of them before the
  // cut.
  EXPECT_LT(TextPainter::Measure("W", FontStyle::Default()).x * 5, 60 + 1);
}

TEST(PaintingTest, NumberBadgeIsDrawnAtTheTopRightCorner) {
  test::InMemorySkin skin;
  // The badge images are served from the in-memory skin; count 5 uses the 16 x 16 n1.
  skin.Add("ToolsWindow/n1.png", test::SolidImage(16, 16, 0xFFFF0000));
  skin.Add("ToolsWindow/n2.png", test::SolidImage(22, 16, 0xFFFF0000));
  skin.Add("ToolsWindow/n3.png", test::SolidImage(28, 16, 0xFFFF0000));
  test::HostedTree tree(200, 80);
  auto* button = tree.root->AddChild(
      std::make_unique<LUNumberButton>(test::SolidImage(20, 20, 0xFF0000FF)));
  button->SetCount(5);
  Canvas canvas(200, 80);
  Rect painted = canvas.Paint(*tree.root);
  // Button at (0, 30): badge n1 at (20 + 7 - 16, 30 - 7) = (11, 23).
  EXPECT_EQ(painted, (Rect{0, 8, 40, 50}));
  EXPECT_EQ(canvas.At(12, 24), 0xFFFF0000u);
  // Column 10 is just left of the badge's left edge at 11.
  EXPECT_EQ(canvas.At(10, 24), 0u);
  // The white digit starts 6 pixels into the badge.
  EXPECT_GT(canvas.CountNot(0xFFFF0000u, Rect{17, 23, 27, 39}), 3);
}

TEST(SkinImagesTest, ControlsReadTheProcessSkinByPath) {
  // A loose skin folder: no package beside it.
  std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("zv-toolkit-skin-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder / "SysButton");
  ToolkitImage strip = test::StripImage(10, 10, {0xFF0000FF, 0xFF00FF00, 0xFFFF0000});
  ASSERT_EQ(cairo_surface_write_to_png(strip.Surface(), (folder / "SysButton/SysMin.png").c_str()),
            CAIRO_STATUS_SUCCESS);
  skin::OpenSkin(folder);
  LUButton button(std::string("SysButton/SysMin.png"));
  // The skin is closed and the folder removed before the checks, so the button must already hold
  // its frames in memory.
  skin::CloseSkin();
  std::filesystem::remove_all(folder);

  // Width 10 is one frame of the 30-wide strip; three frames give a pressed frame but no disabled
  // one, and the second frame is hover.
  EXPECT_EQ(button.Width(), 10);
  EXPECT_TRUE(button.HasFrame(LUButton::kPressed));
  EXPECT_FALSE(button.HasFrame(LUButton::kDisabled));
  EXPECT_EQ(test::PixelAt(button.FrameImage(LUButton::kHover).Surface(), 5, 5), 0xFF00FF00u);
}

}  // namespace
}  // namespace zv
