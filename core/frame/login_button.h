// The login button of the top panel: the account's head picture drawn in
// the middle of the login ring ("BtnLogin.png", or "BtnLogin2.png" with the
// online dot while logged in), whose frames give the hover, pressed and
// disabled looks. Interface thread only; owned by its group.
#pragma once

#include "ui/toolkit/lu_button.h"

namespace zv {

class LLoginButton : public LUButton {
 public:
  static constexpr const char* kRingImage = "BtnLogin.png";
  static constexpr const char* kOnlineRingImage = "BtnLogin2.png";
  // The head picture's square inside the ring.
  static constexpr int kHeadSize = 26;

  LLoginButton();

  bool Paint(cairo_t* cr, int offset_x, int offset_y, Rect* painted) override;

  void SetHead(ToolkitImage head);
  const ToolkitImage& Head() const { return head_; }
  void SetOnline(bool online);

 private:
  ToolkitImage head_;
  bool online_ = false;
};

}  // namespace zv
