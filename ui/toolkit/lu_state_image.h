// A clickable image without frames: the left button pressed and released
// inside it (without leaving in between) calls its click handler.
// Interface thread only.
#pragma once

#include <string>

#include "ui/toolkit/ldui_image.h"

namespace zv {

class LUStateImage : public LDUIImage {
 public:
  using LDUIImage::LDUIImage;

  bool HandleMessage(MouseMessage message, unsigned key_flags, Point point) override;
  void SetClickHandler(Handler handler) { click_handler_ = std::move(handler); }
  bool IsArmed() const { return armed_; }

 private:
  bool armed_ = false;
  Handler click_handler_;
};

}  // namespace zv
