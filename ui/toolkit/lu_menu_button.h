// A button that opens a popup group window below itself when pressed. While
// the popup is open the button keeps its pressed look and ignores entering,
// leaving and releasing; it returns to normal when the popup closes.
// Interface thread only.
#pragma once

#include <functional>
#include <memory>

#include "ui/toolkit/lu_button.h"

namespace zv {

class LDUIGroup;
class IPopupWnd;

class LUMenuButton : public LUButton {
 public:
  struct PopupContent {
    std::unique_ptr<LDUIGroup> group;  // sized by its maker
    std::function<void()> on_close;    // runs while `group` still exists
  };
  using ContentMaker = std::function<PopupContent()>;

  using LUButton::LUButton;
  ~LUMenuButton() override;

  // Builds the popup's content each time the button is pressed.
  void SetPopupContent(ContentMaker maker) { content_maker_ = std::move(maker); }
  bool IsPopupOpen() const { return popup_ != nullptr; }
  void ClosePopup();

  void OnEnter() override;
  void OnLeave() override;
  void OnPress() override;
  void OnRelease() override;

 private:
  void OpenPopup();
  void PopupClosed();

  ContentMaker content_maker_;
  IPopupWnd* popup_ = nullptr;
};

}  // namespace zv
