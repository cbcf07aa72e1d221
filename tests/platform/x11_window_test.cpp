#include "platform/x11_window.h"

#include <gtest/gtest.h>

// After gtest: Xlib's None macro would break its headers.
#include "tests/support/xvfb_session.h"

#include <cstdlib>

namespace zv {
namespace {

TEST(X11WindowExists, AnswersForLiveDestroyedAndBogusWindows) {
  test::XvfbSession session;
  Display* display = session.display();
  ASSERT_TRUE(display);
  Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 10, 10, 0, 0, 0);
  XSync(display, False);
  EXPECT_TRUE(X11WindowExists(display, window));
  EXPECT_TRUE(X11WindowExists(window));  // on a connection of its own ($DISPLAY)
  XDestroyWindow(display, window);
  XSync(display, False);
  EXPECT_FALSE(X11WindowExists(display, window));
  EXPECT_FALSE(X11WindowExists(window));
  EXPECT_FALSE(X11WindowExists(display, 12345));
  EXPECT_FALSE(X11WindowExists(display, 0));
  EXPECT_FALSE(X11WindowExists(display, 0x1FFFFFFFFull));
  // The connection is still usable after the errors.
  EXPECT_TRUE(X11WindowExists(display, DefaultRootWindow(display)));
}

TEST(X11WindowExists, FalseWithoutADisplay) {
  const char* old = getenv("DISPLAY");
  std::string saved = old ? old : "";
  setenv("DISPLAY", ":4097", 1);  // no server there
  EXPECT_FALSE(X11WindowExists(0x400001));
  if (old) setenv("DISPLAY", saved.c_str(), 1);
  else unsetenv("DISPLAY");
}

}  // namespace
}  // namespace zv
