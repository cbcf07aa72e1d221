// A region from a picture's alpha, given to a real X window as its shape,
// gives exactly the pixel-by-pixel shape, and the cut-out corners show what
// lies behind the window.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <gdk/gdkx.h>
#include <X11/extensions/shape.h>

#include "tests/skin/reference_region.h"
#include "tests/skin/test_packages.h"
#include "tests/support/wait.h"
#include "tests/support/x11_inspector.h"
#include "tests/support/xvfb_session.h"
#include "ui/skin/alpha_region.h"
#include "ui/skin/image_decoding.h"
#include "ui/skin/skin_source.h"

namespace zv::skin {
namespace {

// The "draw" handler gets the cairo surface through its user-data pointer and paints it at the
// window origin; returning TRUE stops any further draw handlers.
gboolean PaintPicture(GtkWidget*, cairo_t* cr, gpointer picture) {
  cairo_set_source_surface(cr, static_cast<cairo_surface_t*>(picture), 0, 0);
  cairo_paint(cr);
  return TRUE;
}

// Reads the bounding shape that the X server actually holds for the window and unions its
// rectangles into a cairo region. Equality with another region then does not depend on how either
// side split its rectangles. A count of zero gives an empty region.
RegionPtr ShapeOfWindow(Display* display, Window window) {
  int count = 0, ordering = 0;
  XRectangle* rectangles = XShapeGetRectangles(display, window, ShapeBounding, &count, &ordering);
  RegionPtr region(cairo_region_create());
  for (int i = 0; i < count; ++i) {
    cairo_rectangle_int_t r{rectangles[i].x, rectangles[i].y, rectangles[i].width, rectangles[i].height};
    cairo_region_union_rectangle(region.get(), &r);
  }
  // Xlib allocates the rectangle list, so it must be released with XFree.
  if (rectangles) XFree(rectangles);
  return region;
}

TEST(WindowShape, AlphaRegionShapesARealWindow) {
  // Forcing the x11 backend before gtk_init_check makes GDK_WINDOW_XID and the XShape query apply
  // to this window on the private server.
  zv::test::XvfbSession xvfb(800, 600);
  gdk_set_allowed_backends("x11");
  ASSERT_TRUE(gtk_init_check(nullptr, nullptr));

  SkinSource skin = SkinSource::OpenPackageOrFolder(test::BuiltSkinDir() / "Default");
  SkinImage picture = LoadImageFromBytes(skin.Load("LogonWindow/logon_bk.png"));
  ASSERT_TRUE(picture);

  // A popup gets no window-manager frame, so the X window's position and shape are exactly the
  // ones set here.
  GtkWidget* window = gtk_window_new(GTK_WINDOW_POPUP);
  gtk_widget_set_app_paintable(window, TRUE);
  gtk_window_set_default_size(GTK_WINDOW(window), picture.width(), picture.height());
  gtk_window_move(GTK_WINDOW(window), 100, 80);
  // The handler keeps using picture's surface, so picture must outlive the window; here it lives
  // past the gtk_widget_destroy at the end.
  g_signal_connect(window, "draw", G_CALLBACK(PaintPicture), picture.surface());
  RegionPtr shape = RegionFromAlpha(picture.surface());
  // The shape is set before showing, so the window maps already shaped.
  gtk_widget_shape_combine_region(window, shape.get());
  gtk_widget_show_all(window);

  Display* display = xvfb.display();
  Window xid = 0;
  // Pumps GTK events until the widget is mapped and X reports it viewable; only then are the XID
  // and its shape ready to read.
  ASSERT_TRUE(zv::test::WaitUntil([&] {
    while (gtk_events_pending()) gtk_main_iteration();
    if (!gtk_widget_get_mapped(window)) return false;
    xid = GDK_WINDOW_XID(gtk_widget_get_window(window));
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, xid, &attributes) && attributes.map_state == IsViewable;
  }));

  RegionPtr applied = ShapeOfWindow(display, xid);
  // A reference built separately, pixel by pixel; region equality means RegionFromAlpha agrees at
  // every pixel, and the top-left pixel must lie outside the shape.
  RegionPtr reference = test::PixelByPixelRegion(picture.surface());
  EXPECT_TRUE(cairo_region_equal(applied.get(), reference.get()));
  EXPECT_FALSE(cairo_region_contains_point(applied.get(), 0, 0));

  // On screen: the title band inside the window (right of its title), and
  // at the cut-out corner whatever lies behind the window.
  std::uint32_t band = 0, corner = 0, behind = 0;
  // Captures a 400x40 strip starting at the window's screen origin (100,80) and one pixel at
  // (60,40), which lies outside the window. It retries until the band pixel at (300,18) has a high
  // low byte (blue) and low bits from 16 up.
  ASSERT_TRUE(zv::test::WaitUntil([&] {
    while (gtk_events_pending()) gtk_main_iteration();
    zv::test::ScreenImage screen = zv::test::CaptureScreen(display, {100, 80, 400, 40});
    band = screen.Pixel(300, 18);
    corner = screen.Pixel(0, 0);
    behind = zv::test::CaptureScreen(display, {60, 40, 1, 1}).Pixel(0, 0);
    return (band & 0xFF) > 0xB0 && (band >> 16) < 0x80;  // the blue title band is painted
  }));
  // The window's corner pixel matches the one outside the window, so the cut-out shows what lies
  // behind; differing from the band shows the window's own paint is not there.
  EXPECT_EQ(corner, behind);
  EXPECT_NE(corner, band);
  gtk_widget_destroy(window);
}

}  // namespace
}  // namespace zv::skin
