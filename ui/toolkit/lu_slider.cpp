/*
 * Implements the slider. For painting, the value is mapped to a thumb offset along the usable
 * track, and for input a pointer x is mapped back to a value rounded down to a multiple of 10. A
 * press on the thumb starts a drag, and each move of the drag calls the tracking handler. A press
 * elsewhere jumps to that spot and calls the change handler at once; the release after a drag
 * calls the change handler again. Every change of value goes through SetValue, which clamps the
 * value and repaints.
 */
#include "ui/toolkit/lu_slider.h"

#include <algorithm>
#include <cstdint>

#include "ui/toolkit/toolkit_context.h"

namespace zv {
namespace {

// Rounds toward minus infinity to a multiple of 10.
std::int64_t FloorToTen(std::int64_t v) {
  // Division truncates toward zero, so a negative value with a remainder must step one lower. For
  // -7, q is 0 and then becomes -1, giving -10; for 27 the result is 20.
  std::int64_t q = v / 10;
  if (v % 10 != 0 && v < 0) --q;
  return q * 10;
}

}  // namespace

LUSlider::LUSlider(ToolkitImage track, ToolkitImage thumb, int minimum, int maximum)
    : track_(std::move(track)),
      thumb_(std::move(thumb)),
      minimum_(minimum),
      maximum_(std::max(minimum, maximum)),
      value_(minimum) {
  // The height fits the taller of the two images, so the thumb can be centred on the track.
  Resize(track_.Width(), std::max(track_.Height(), thumb_.Height()));
}

LUSlider::LUSlider(const std::string& track_path, const std::string& thumb_path, int minimum,
                   int maximum)
    : LUSlider(ToolkitContext::Get().LoadImage(track_path),
               ToolkitContext::Get().LoadImage(thumb_path), minimum, maximum) {}

void LUSlider::SetRange(int minimum, int maximum) {
  minimum_ = minimum;
  maximum_ = std::max(minimum, maximum);
  // The current value is pulled into the new range without calling any handler.
  value_ = std::clamp(value_, minimum_, maximum_);
  Invalidate();
}

bool LUSlider::SetValue(int value) {
  value = std::clamp(value, minimum_, maximum_);
  if (value == value_) return false;
  value_ = value;
  Invalidate();
  return true;
}

Rect LUSlider::ThumbRect() const {
  const int length = TrackLength();
  std::int64_t along = 0;
  if (length > 0 && maximum_ > minimum_) {
    // The 64-bit product avoids int overflow. For example, a track length of 100, a range of
    // 0..255 and a value of 128 give 12800 / 255 = 50 pixels.
    along = static_cast<std::int64_t>(length) * (value_ - minimum_) / (maximum_ - minimum_);
  }
  const int x = rect_.left + static_cast<int>(along);
  const int y = rect_.top + (Height() - thumb_.Height()) / 2;
  return Rect::FromSize(x, y, thumb_.Width(), thumb_.Height());
}

int LUSlider::ValueAt(int x) const {
  const int length = TrackLength();
  if (length <= 0 || maximum_ <= minimum_) return minimum_;
  std::int64_t v = minimum_ + static_cast<std::int64_t>(x - rect_.left - kTrackStart) *
                                  (maximum_ - minimum_) / length;
  // Rounding happens before the clamp, so a bound that is not a multiple of 10 wins at the edges:
  // with minimum 5, a v of 7 floors to 0 and is then clamped to 5. Example: length 100, range
  // 0..255 and a pointer 37 pixels into the track give 37 * 255 / 100 = 94, which floors to 90.
  v = std::clamp<std::int64_t>(FloorToTen(v), minimum_, maximum_);
  return static_cast<int>(v);
}

bool LUSlider::Notify(const ValueHandler& handler) {
  if (!handler) return true;
  std::weak_ptr<void> alive = LifeToken();
  // The handler runs from a copy, so it may replace or clear the stored handler, or destroy the
  // slider, while it runs. No member is touched after the call.
  ValueHandler copy = handler;
  copy(value_);
  return !alive.expired();
}

bool LUSlider::HandleMessage(MouseMessage message, unsigned, Point point) {
  const Point local = PointToParent(point);
  switch (message) {
    case MouseMessage::kLeftDown:
    // A double click is treated as a press, so a quick second click also jumps or grabs the thumb.
    case MouseMessage::kLeftDoubleClick:
      if (!rect_.Contains(local)) return false;
      if (ThumbRect().Contains(local)) {
        dragging_ = true;
      } else if (SetValue(ValueAt(local.x))) {
        Refresh();
        Notify(change_handler_);
      }
      return true;
    case MouseMessage::kMove:
      if (!dragging_) return false;
      if (SetValue(ValueAt(local.x))) {
        Refresh();
        Notify(tracking_handler_);
      }
      return true;
    case MouseMessage::kLeftUp:
      if (!dragging_) return false;
      dragging_ = false;
      // The change handler runs on release even when the drag left the value unchanged.
      Notify(change_handler_);
      return true;
    default:
      return false;
  }
}

bool LUSlider::Paint(cairo_t* cr, int offset_x, int offset_y, Rect* painted) {
  const Rect where = rect_.Offset(offset_x, offset_y);
  if (track_) {
    const int y = where.top + (Height() - track_.Height()) / 2;
    cairo_save(cr);
    cairo_rectangle(cr, where.left, y, where.Width(), track_.Height());
    cairo_clip(cr);
    cairo_translate(cr, where.left, y);
    cairo_scale(cr, static_cast<double>(where.Width()) / track_.Width(), 1.0);
    cairo_set_source_surface(cr, track_.Surface(), 0, 0);
    // Only the width is scaled. The clip keeps the drawing inside the track band, and PAD
    // extension repeats the edge pixels instead of fading to transparent at the scaled borders.
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_paint(cr);
    cairo_restore(cr);
  }
  if (thumb_) {
    const Rect thumb = ThumbRect().Offset(offset_x, offset_y);
    cairo_save(cr);
    cairo_set_source_surface(cr, thumb_.Surface(), thumb.left, thumb.top);
    cairo_paint(cr);
    cairo_restore(cr);
  }
  const bool any = track_ || thumb_;
  if (painted) *painted = any ? where : Rect{};
  return any;
}

}  // namespace zv
