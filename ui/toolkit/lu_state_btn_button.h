// A two-state button that switches itself: a click on the shown button makes
// the other one active, then calls the switch handler (read ActiveIndex() for
// the new state). Used for on/off switches whose image shows the state.
// Interface thread only.
#pragma once

#include "ui/toolkit/lu_state_button.h"

namespace zv {

class LUStateBtnButton : public LUStateButton {
 public:
  LUStateBtnButton(std::unique_ptr<LUButton> first, std::unique_ptr<LUButton> second);

  void SetSwitchHandler(Handler handler) { switch_handler_ = std::move(handler); }

 private:
  void Switch();

  Handler switch_handler_;
};

}  // namespace zv
