// Where the pointer is on the screen, and the geometry of the monitor under
// it. Interface thread only; needs an open GDK display.
#pragma once

#include "ui/toolkit/geometry.h"

namespace zv {

Point PointerOnScreen();
Rect MonitorAt(Point screen_point);

}  // namespace zv
