/*
 * Checks the saved window position. EncodeWindowPosition writes a show state and a rectangle as
 * twenty bytes, DecodeWindowPosition reads them back or rejects them, and PlaceOnMonitors moves a
 * rectangle onto the monitors.
 */
#include <gtest/gtest.h>

#include "core/tabstrip/window_position.h"

namespace zv {
namespace {

// The expected bytes pin both the field order and the byte order, and decoding them must give back
// an equal position.
TEST(WindowPosition, EncodesFiveLittleEndianIntegers) {
  const WindowPosition position{kShowMaximized, {10, -20, 1010, 700}};
  const std::vector<std::uint8_t> bytes = EncodeWindowPosition(position);
  const std::vector<std::uint8_t> expected = {3, 0, 0, 0, 10, 0, 0, 0, 0xec, 0xff, 0xff, 0xff,
                                              0xf2, 3, 0, 0, 0xbc, 2, 0, 0};
  EXPECT_EQ(bytes, expected);
  EXPECT_EQ(DecodeWindowPosition(bytes), position);
}

// Only exactly twenty bytes decode. The rectangle must have positive width and height: twenty zero
// bytes give 0 x 0 and are refused, as is a right edge left of the left edge. A width that
// overflows an int is refused too.
TEST(WindowPosition, RejectsWrongSizesAndEmptyRectangles) {
  EXPECT_EQ(DecodeWindowPosition(std::vector<std::uint8_t>(19)), std::nullopt);
  EXPECT_EQ(DecodeWindowPosition(std::vector<std::uint8_t>(24)), std::nullopt);
  EXPECT_EQ(DecodeWindowPosition(std::vector<std::uint8_t>(20)), std::nullopt);  // 0 x 0
  EXPECT_EQ(DecodeWindowPosition(EncodeWindowPosition({1, {100, 100, 50, 200}})), std::nullopt);
  // Width that overflows a 32-bit int.
  EXPECT_EQ(DecodeWindowPosition(EncodeWindowPosition({1, {-2000000000, 0, 2000000000, 10}})),
            std::nullopt);
}

// A rectangle touching any monitor stays as it is. One off every monitor is moved onto one and
// keeps its size, and one larger than the monitor becomes that monitor. For example, 4000 to 4800
// becomes 2400 to 3200, ending at the second monitor's right edge. With no monitors, the input
// comes back unchanged.
TEST(WindowPosition, RectangleOffEveryMonitorMovesOntoOne) {
  const std::vector<ScreenRect> monitors = {{0, 0, 1920, 1080}, {1920, 0, 3200, 1024}};
  struct Case {
    ScreenRect in, out;
  } cases[] = {
      {{100, 100, 900, 700}, {100, 100, 900, 700}},          // on the first
      {{1800, 100, 2600, 700}, {1800, 100, 2600, 700}},      // straddles both
      {{4000, 200, 4800, 800}, {2400, 200, 3200, 800}},      // right of the second
      {{-3000, -500, -2000, 300}, {0, 0, 1000, 800}},        // far up-left
      {{5000, 0, 9000, 3000}, {1920, 0, 3200, 1024}},        // bigger than the monitor
  };
  for (const Case& c : cases) EXPECT_EQ(PlaceOnMonitors(c.in, monitors), c.out) << c.in.left;
  EXPECT_EQ(PlaceOnMonitors({5, 5, 10, 10}, {}), (ScreenRect{5, 5, 10, 10}));
}

}  // namespace
}  // namespace zv
