#include "ui/toolkit/lu_state_btn_button.h"

namespace zv {

LUStateBtnButton::LUStateBtnButton(std::unique_ptr<LUButton> first,
                                   std::unique_ptr<LUButton> second)
    : LUStateButton(std::move(first), std::move(second)) {
  for (int i = 0; i < 2; ++i) Button(i).SetClickHandler([this] { Switch(); });
}

void LUStateBtnButton::Switch() {
  LUButton& leaving = ActiveButton();
  SetActive(1 - ActiveIndex());
  // The newly shown button is under the pointer: show it hovered.
  leaving.OnLeave();
  ActiveButton().OnEnter();
  CallHandler(switch_handler_);
}

}  // namespace zv
