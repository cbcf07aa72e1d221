/*
 * Wraps GDK queries for the pointer's screen position and for a monitor's geometry, returning
 * fixed fallbacks when no display or monitor is found.
 */
#include "ui/toolkit/pointer_position.h"

#include <gdk/gdk.h>

namespace zv {

Point PointerOnScreen() {
  GdkDisplay* display = gdk_display_get_default();
  if (!display) return Point{-100000, -100000};
  GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(display));
  Point point;
  // The screen out-parameter is not needed, so nullptr is passed.
  gdk_device_get_position(pointer, nullptr, &point.x, &point.y);
  return point;
}

Rect MonitorAt(Point screen_point) {
  GdkDisplay* display = gdk_display_get_default();
  GdkMonitor* monitor =
      display ? gdk_display_get_monitor_at_point(display, screen_point.x, screen_point.y) : nullptr;
  if (!monitor) return Rect{0, 0, 1024, 768};
  GdkRectangle area;
  gdk_monitor_get_geometry(monitor, &area);
  return Rect::FromSize(area.x, area.y, area.width, area.height);
}

}  // namespace zv
