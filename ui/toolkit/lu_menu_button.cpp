/*
 * Opens a popup below the button, built by the content maker, and tracks it until its on-close
 * callback resets the look. The OnEnter, OnLeave and OnRelease overrides keep the pressed look
 * while the popup is open.
 */
#include "ui/toolkit/lu_menu_button.h"

#include "ui/toolkit/ldui_group.h"
#include "ui/toolkit/lpopup_wnd_manger.h"
#include "ui/toolkit/popup_host_factory.h"
#include "ui/toolkit/toolkit_context.h"
#include "ui/toolkit/ui_host.h"

namespace zv {

LUMenuButton::~LUMenuButton() { ClosePopup(); }

void LUMenuButton::ClosePopup() {
  if (popup_) LPopupWndManger::Instance().CloseIfCurrent(popup_);
}

void LUMenuButton::OnEnter() {
  if (!IsPopupOpen()) LUButton::OnEnter();
}

void LUMenuButton::OnLeave() {
  if (!IsPopupOpen()) LUButton::OnLeave();
}

void LUMenuButton::OnRelease() {
  if (!IsPopupOpen()) LUButton::OnRelease();
}

void LUMenuButton::OnPress() {
  LUButton::OnPress();
  OpenPopup();
}

void LUMenuButton::OpenPopup() {
  PopupHostFactory* factory = ToolkitContext::Get().popup_factory;
  IUIHost* host = Host();
  if (!factory || !host || !content_maker_ || IsPopupOpen()) return;
  LPopupWndManger& popups = LPopupWndManger::Instance();
  // Any other open popup is closed before new content is built.
  popups.CloseCurrent();

  PopupContent content = content_maker_();
  if (!content.group) return;
  Rect in_host = RectInHost();
  // The popup's top-left corner is the button's bottom-left corner in screen coordinates.
  Point corner = host->HostToScreen(Point{in_host.left, in_host.bottom});
  Rect screen_rect =
      Rect::FromSize(corner.x, corner.y, content.group->Width(), content.group->Height());
  std::weak_ptr<void> alive = LifeToken();
  auto on_close = [this, alive, user_close = std::move(content.on_close)] {
    if (user_close) user_close();
    // The button may be gone by the time the popup closes; the token guards PopupClosed.
    if (!alive.expired()) PopupClosed();
  };
  popup_ = factory->ShowPopup(std::move(content.group), screen_rect, std::move(on_close));
  if (popup_) popups.Opened(popup_);
}

void LUMenuButton::PopupClosed() {
  popup_ = nullptr;
  hovering_ = false;
  pressed_ = false;
  if (ShowFrame(kNormal)) Invalidate();
}

}  // namespace zv
