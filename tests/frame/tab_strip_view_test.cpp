// The tab strip view drawn by GTK on a private X server: twenty tabs on a
// 1000-pixel strip are 50 pixels each on screen. Runs in-process: twenty
// page hosts would make the real program far too heavy for this check.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "core/frame/tab_strip_view.h"
#include "tests/support/wait.h"
#include "tests/support/x11_inspector.h"
#include "tests/support/xvfb_session.h"

namespace zv {
namespace {

void Pump() {
  while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
}

bool PumpUntil(const std::function<bool()>& done) {
  return test::WaitUntil([&] {
    Pump();
    return done();
  });
}

TEST(TabStripViewOnScreen, TwentyTabsOnAThousandPixelStripAreFiftyEach) {
  test::XvfbSession x;
  gdk_set_allowed_backends("x11");
  ASSERT_TRUE(gtk_init_check(nullptr, nullptr));

  TabStripModel model;
  TabStripView view(model, {});
  GtkWidget* window = gtk_window_new(GTK_WINDOW_POPUP);  // no manager decorations
  gtk_container_add(GTK_CONTAINER(window), view.widget());
  gtk_window_move(GTK_WINDOW(window), 0, 0);
  gtk_window_resize(GTK_WINDOW(window), 1000, 34);
  gtk_widget_show_all(window);
  ASSERT_TRUE(PumpUntil([&] { return model.StripWidth() > 0; }));
  // Widen the window until the strip itself (without the new-tab button) is 1000.
  const int addWidth = gtk_widget_get_allocated_width(view.widget()) - model.StripWidth();
  gtk_window_resize(GTK_WINDOW(window), 1000 + addWidth, 34);
  ASSERT_TRUE(PumpUntil([&] { return model.StripWidth() == 1000; }));

  for (TabId id = 1; id <= 20; ++id) model.Append(id, "tab " + std::to_string(id));
  model.Activate(5);
  for (const auto& button : model.Buttons()) EXPECT_EQ(button.width, 50);

  auto capture = [&] {
    Pump();
    gdk_display_sync(gdk_display_get_default());
    return test::CaptureScreen(x.display(), {0, 0, 1000, 34});
  };
  // Moving the selection from the fifth to the sixth tab repaints exactly
  // those two buttons: columns 200 to 299.
  // Wait for the twenty tabs to be on screen: two captures in a row agree
  // and the selected fifth tab looks unlike the sixth.
  test::ScreenImage before = capture();
  ASSERT_TRUE(test::WaitUntil([&] {
    test::ScreenImage again = capture();
    bool same = true;
    for (int column = 0; column < 1000 && same; ++column)
      for (int row = 0; row < 34 && same; ++row) same = again.Pixel(column, row) == before.Pixel(column, row);
    before = std::move(again);
    return same && before.Pixel(225, 31) != before.Pixel(275, 31);  // tab 5 selected
  }));
  model.Activate(6);
  ASSERT_TRUE(test::WaitUntil([&] {
    test::ScreenImage after = capture();
    int first = -1, last = -1;
    for (int column = 0; column < 1000; ++column)
      for (int row = 0; row < 34; ++row)
        if (before.Pixel(column, row) != after.Pixel(column, row)) {
          if (first < 0) first = column;
          last = column;
          break;
        }
    return first >= 200 && first <= 201 && last >= 298 && last <= 299;
  }));
  gtk_widget_destroy(window);
}

}  // namespace
}  // namespace zv
