/*
 * Serialises the frame's saved placement as five little-endian 32-bit integers and reads it back,
 * refusing blobs of the wrong size and empty or overflowing rectangles; PlaceOnMonitors then pulls
 * a decoded rectangle onto a monitor that exists. PutInt and GetInt are exact inverses, so
 * decoding what EncodeWindowPosition wrote gives back the same value for any non-empty rectangle.
 */
#include "core/tabstrip/window_position.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace zv {
namespace {

void PutInt(std::vector<std::uint8_t>& out, int value) {
  // Going through uint32_t keeps negative coordinates as two's complement: -8 is stored as F8 FF
  // FF FF and GetInt turns it back into -8.
  const auto bits = static_cast<std::uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(bits >> shift));
}

int GetInt(std::span<const std::uint8_t> bytes, std::size_t at) {
  std::uint32_t bits = 0;
  // Callers must ensure at + 4 <= size; DecodeWindowPosition checks the total size before any
  // read.
  for (int i = 0; i < 4; ++i) bits |= static_cast<std::uint32_t>(bytes[at + i]) << (8 * i);
  return static_cast<int>(bits);
}

// Squared distance between the centres, in 64 bits (rectangles may be huge).
long long CentreDistance(const ScreenRect& a, const ScreenRect& b) {
  const long long dx = (static_cast<long long>(a.left) + a.right) - (static_cast<long long>(b.left) + b.right);
  const long long dy = (static_cast<long long>(a.top) + a.bottom) - (static_cast<long long>(b.top) + b.bottom);
  return dx * dx + dy * dy;
}

}  // namespace

std::vector<std::uint8_t> EncodeWindowPosition(const WindowPosition& position) {
  std::vector<std::uint8_t> out;
  out.reserve(kWindowPositionBytes);
  PutInt(out, position.showState);
  PutInt(out, position.normal.left);
  PutInt(out, position.normal.top);
  PutInt(out, position.normal.right);
  PutInt(out, position.normal.bottom);
  return out;
}

std::optional<WindowPosition> DecodeWindowPosition(std::span<const std::uint8_t> bytes) {
  if (bytes.size() != kWindowPositionBytes) return std::nullopt;
  WindowPosition position;
  position.showState = GetInt(bytes, 0);
  position.normal = {GetInt(bytes, 4), GetInt(bytes, 8), GetInt(bytes, 12), GetInt(bytes, 16)};
  // Reject rectangles whose size overflows or is empty.
  const long long width = static_cast<long long>(position.normal.right) - position.normal.left;
  const long long height = static_cast<long long>(position.normal.bottom) - position.normal.top;
  // Example: left -10 and right INT_MAX give a width of 2147483657, which Width() could not hold
  // in an int, so the blob is refused.
  if (width <= 0 || height <= 0 || width > std::numeric_limits<int>::max() ||
      height > std::numeric_limits<int>::max())
    return std::nullopt;
  return position;
}

ScreenRect PlaceOnMonitors(const ScreenRect& rect, std::span<const ScreenRect> monitors) {
  // With no monitor list there is nothing to place against, so the rectangle is kept as it is.
  if (monitors.empty()) return rect;
  for (const ScreenRect& monitor : monitors)
    if (rect.Intersects(monitor)) return rect;
  const ScreenRect* nearest = &monitors[0];
  for (const ScreenRect& monitor : monitors)
    if (CentreDistance(rect, monitor) < CentreDistance(rect, *nearest)) nearest = &monitor;
  // Shrinking before clamping keeps each clamp's lower bound at or below its upper bound. Example:
  // rect {3000,100,3800,700} and nearest {0,0,1920,1080} give width 800, height 600, left
  // clamp(3000,0,1120)=1120, top 100, result {1120,100,1920,700}.
  const int width = std::min(rect.Width(), nearest->Width());
  const int height = std::min(rect.Height(), nearest->Height());
  const int left = std::clamp(rect.left, nearest->left, nearest->right - width);
  const int top = std::clamp(rect.top, nearest->top, nearest->bottom - height);
  return {left, top, left + width, top + height};
}

}  // namespace zv
