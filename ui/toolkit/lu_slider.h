// A horizontal slider: a track image stretched over the width and a thumb
// image moved along the usable track (from left + 11 to right - 12). A press
// on the thumb drags it; a press elsewhere jumps to that place, rounded down
// to a multiple of 10. A track too short to use, or a range of one value,
// keeps the thumb at the start and the value at the minimum.
// Interface thread only.
#pragma once

#include <functional>
#include <string>

#include "ui/toolkit/ldui_base.h"
#include "ui/toolkit/toolkit_image.h"

namespace zv {

class LUSlider : public LDUIBase {
 public:
  using ValueHandler = std::function<void(int)>;

  static constexpr int kTrackStart = 11;  // usable track begins after this
  static constexpr int kTrackEndInset = 12;

  LUSlider(ToolkitImage track, ToolkitImage thumb, int minimum, int maximum);
  LUSlider(const std::string& track_path, const std::string& thumb_path, int minimum,
           int maximum);

  bool HandleMessage(MouseMessage message, unsigned key_flags, Point point) override;
  bool Paint(cairo_t* cr, int offset_x, int offset_y, Rect* painted) override;

  int Value() const { return value_; }
  int Minimum() const { return minimum_; }
  int Maximum() const { return maximum_; }
  // Clamps to the range; repaints and answers true only on a change. Calls
  // no handler.
  bool SetValue(int value);
  void SetRange(int minimum, int maximum);
  bool IsDragging() const { return dragging_; }

  // Called with the value while the thumb is dragged.
  void SetTrackingHandler(ValueHandler handler) { tracking_handler_ = std::move(handler); }
  // Called with the value when a position is chosen (jump or end of a drag).
  void SetChangeHandler(ValueHandler handler) { change_handler_ = std::move(handler); }

  // Length of the usable track; 0 or less when the slider is too narrow.
  int TrackLength() const { return Width() - kTrackStart - kTrackEndInset; }
  // The thumb's rectangle in parent coordinates.
  Rect ThumbRect() const;
  // The value for a point at parent x coordinate `x`.
  int ValueAt(int x) const;

 private:
  // Calls `handler` with the value through a copy; answers whether the
  // slider still exists afterwards.
  bool Notify(const ValueHandler& handler);

  ToolkitImage track_;
  ToolkitImage thumb_;
  int minimum_;
  int maximum_;
  int value_;
  bool dragging_ = false;
  ValueHandler tracking_handler_;
  ValueHandler change_handler_;
};

}  // namespace zv
