// The frame's saved placement: show state plus the normal (restored)
// rectangle, stored as five little-endian 32-bit integers (20 bytes).
// Plain data; the frame reads and writes it through the registry.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace zv {

struct ScreenRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool Intersects(const ScreenRect& other) const {
    return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
  }
  bool operator==(const ScreenRect&) const = default;
};

inline constexpr int kShowNormal = 1;
inline constexpr int kShowMinimized = 2;
inline constexpr int kShowMaximized = 3;

struct WindowPosition {
  int showState = kShowNormal;
  ScreenRect normal;
  bool Maximized() const { return showState == kShowMaximized; }
  bool operator==(const WindowPosition&) const = default;
};

inline constexpr std::size_t kWindowPositionBytes = 20;

std::vector<std::uint8_t> EncodeWindowPosition(const WindowPosition& position);
// Nothing for a value of the wrong size or an empty rectangle.
std::optional<WindowPosition> DecodeWindowPosition(std::span<const std::uint8_t> bytes);

// The rectangle unchanged when it overlaps one of the monitors; otherwise
// moved (and shrunk if it must be) onto the monitor nearest to it, so a
// window saved on a monitor that is gone opens where it can be seen.
ScreenRect PlaceOnMonitors(const ScreenRect& rect, std::span<const ScreenRect> monitors);

}  // namespace zv
