/*
 * Turns mouse messages into the button's look and its clicks. HandleMessage drives OnEnter,
 * OnLeave, OnPress and OnRelease, which switch frames through ShowFrame and repaint only when the
 * image changed. pressed_ marks a press that is still over the button, and press_held_ marks one
 * not yet released anywhere. A release inside with pressed_ set calls Click.
 */
#include "ui/toolkit/lu_button.h"

#include "ui/toolkit/ldui_group.h"
#include "ui/toolkit/lpopup_wnd_manger.h"
#include "ui/toolkit/toolkit_context.h"
#include "ui/toolkit/ui_host.h"

namespace zv {

LUButton::LUButton(const ToolkitImage& strip, int frame_width, int frame_height) {
  CutStrip(strip, frame_width, frame_height);
  // Without a normal frame the button keeps its default size.
  if (frames_[kNormal]) Resize(frames_[kNormal].Width(), frames_[kNormal].Height());
}

LUButton::LUButton(const std::string& skin_path, int frame_width, int frame_height)
    : LUButton(ToolkitContext::Get().LoadImage(skin_path), frame_width, frame_height) {}

std::unique_ptr<LUButton> LUButton::FromImages(const ToolkitImage& normal,
                                               const ToolkitImage& hover,
                                               const ToolkitImage& pressed) {
  auto button = std::make_unique<LUButton>();
  button->frames_ = {normal, hover, pressed, ToolkitImage()};
  button->ShowFrame(kNormal);
  if (normal) button->Resize(normal.Width(), normal.Height());
  return button;
}

void LUButton::CutStrip(const ToolkitImage& strip, int frame_width, int frame_height) {
  frames_ = {};
  if (strip) {
    int height = frame_height > 0 ? frame_height : strip.Height();
    // E.g. a 96x24 strip with no sizes gives four 24x24 frames; a 60x24 strip gives only normal
    // and hover, since the third frame would end at 72.
    int width = frame_width > 0 ? frame_width : strip.Height();
    for (int i = 0; i < kFrameCount && width > 0 && (i + 1) * width <= strip.Width(); ++i) {
      frames_[i] = strip.Crop(i * width, 0, width, height);
    }
  }
  // Set directly rather than through ShowFrame, so a disabled button can still switch to its
  // disabled frame just after.
  current_frame_ = kNormal;
  image_ = frames_[kNormal];
  if (!enabled_) ShowFrame(kDisabled);
}

void LUButton::SetStrip(const ToolkitImage& strip, int frame_width, int frame_height) {
  const Frame shown = current_frame_;
  CutStrip(strip, frame_width, frame_height);
  // If the new strip lacks the frame that was shown, the normal (or disabled) frame set by
  // CutStrip stays.
  ShowFrame(shown);
  Invalidate();
}

bool LUButton::ShowFrame(Frame frame) {
  if (!frames_[frame] || current_frame_ == frame) return false;
  current_frame_ = frame;
  image_ = frames_[frame];
  return true;
}

void LUButton::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Any hover or press in progress is dropped, so re-enabling starts from the normal look.
  hovering_ = false;
  pressed_ = false;
  press_held_ = false;
  hover_watch_.Reset();
  if (!enabled) {
    if (!ShowFrame(kDisabled)) ShowFrame(kNormal);
  } else {
    ShowFrame(kNormal);
  }
  Invalidate();
}

bool LUButton::HandleMessage(MouseMessage message, unsigned key_flags, Point point) {
  if (!enabled_) return false;
  // A handler in the base class may destroy the button; the token tells whether members may still
  // be touched.
  std::weak_ptr<void> alive = LifeToken();
  if (LDUIControlBase::HandleMessage(message, key_flags, point)) return true;
  if (alive.expired()) return true;
  bool inside = HitTest(point);
  switch (message) {
    case MouseMessage::kMove:
      // Moving without the left button held ends the held press, so coming back inside later does
      // not show the pressed look.
      if (!(key_flags & kKeyLeftButton)) press_held_ = false;
      if (!inside) {
        OnLeave();
      } else {
        if (!hovering_) OnEnter();
        // Back inside with the button still held from a press here.
        if (press_held_ && !pressed_) {
          pressed_ = true;
          if (ShowFrame(kPressed)) Invalidate();
        }
      }
      return false;
    // A double click counts as a press, so a fast second click still clicks on release.
    case MouseMessage::kLeftDown:
    case MouseMessage::kLeftDoubleClick:
      if (!inside) return false;
      OnPress();
      return true;
    case MouseMessage::kLeftUp:
      // A release outside ends the press without a click.
      if (!inside) {
        press_held_ = false;
        return false;
      }
      OnRelease();
      return true;
    default:
      return false;
  }
}

void LUButton::StartHoverWatch() {
  if (!Host() || !Parent()) return;
  // The watch belongs to this button and dies with it, so `this` stays valid
  // whenever the check runs.
  hover_watch_ = HoverPoller::Instance().Watch([this] {
    IUIHost* host = Host();
    // Returning true keeps the watch polling; once the cursor is off the button, the callback
    // resets the watch and runs the leave.
    if (host && HitTest(host->CursorPosition())) return true;
    hover_watch_.Reset();
    OnLeave();
    return false;
  });
}

void LUButton::OnEnter() {
  hovering_ = true;
  // The hover frame never replaces the pressed look.
  if (HasFrame(kHover) && current_frame_ != kHover && current_frame_ != kPressed) {
    ShowFrame(kHover);
    Invalidate();
  }
  StartHoverWatch();
}

void LUButton::OnLeave() {
  hovering_ = false;
  pressed_ = false;
  hover_watch_.Reset();
  if (current_frame_ == kHover || current_frame_ == kPressed) {
    ShowFrame(kNormal);
    Invalidate();
  }
}

void LUButton::OnPress() {
  pressed_ = true;
  press_held_ = true;
  if (ShowFrame(kPressed)) Invalidate();
  ToolkitContext::Get().RecordControlPress(StatisticsCode());
}

void LUButton::OnRelease() {
  if (ShowFrame(kHover)) Invalidate();
  bool was_pressed = pressed_;
  pressed_ = false;
  press_held_ = false;
  // Only a press still over the button clicks: leaving clears pressed_, and coming back while the
  // button is held sets it again.
  if (was_pressed) Click();
}

bool LUButton::Click() {
  // With no handler nothing can destroy the button, so it still exists.
  if (!click_handler_) return true;
  LPopupWndManger& popups = LPopupWndManger::Instance();
  if (const LDUIGroup* root = LDUIGroup::RootOf(this)) {
    IPopupWnd* hosting = root->HostingPopup();
    // The hosting popup is closed before the handler runs, and only when it is the open one.
    if (hosting != nullptr && hosting == popups.Current()) popups.CloseCurrent();
  }
  return CallHandler(click_handler_);
}

}  // namespace zv
