// An image-strip push button. Its frames (normal, hover, pressed, disabled;
// any may be missing) are cut once from a skin image or given separately. A
// click needs the left button pressed and released inside the button: leaving
// with the button held shows the normal look, coming back while still holding
// it shows the pressed look again, and only a release inside clicks. While
// hovered it keeps a hover watch so that a leave is noticed even without a
// further mouse message. Interface thread only.
#pragma once

#include <array>
#include <string>

#include "ui/toolkit/hover_poller.h"
#include "ui/toolkit/ldui_control_base.h"

namespace zv {

class LUButton : public LDUIControlBase {
 public:
  enum Frame { kNormal = 0, kHover = 1, kPressed = 2, kDisabled = 3 };
  static constexpr int kFrameCount = 4;

  LUButton() = default;
  // Cuts `strip` from the left into frames of frame_width x frame_height:
  // no width gives square frames of the image height, no height the image
  // height. The button takes the frame size.
  explicit LUButton(const ToolkitImage& strip, int frame_width = 0, int frame_height = 0);
  // The same from a skin image by its path.
  explicit LUButton(const std::string& skin_path, int frame_width = 0, int frame_height = 0);
  // A button of three separate images (no disabled frame).
  static std::unique_ptr<LUButton> FromImages(const ToolkitImage& normal,
                                              const ToolkitImage& hover,
                                              const ToolkitImage& pressed);

  bool HandleMessage(MouseMessage message, unsigned key_flags, Point point) override;

  virtual void OnEnter();
  virtual void OnLeave();
  virtual void OnPress();
  virtual void OnRelease();

  void SetClickHandler(Handler handler) { click_handler_ = std::move(handler); }
  // Replaces the frames from a new strip, keeping the button's size and the
  // look it shows (hover, pressed, ...) when the new strip has that frame.
  void SetStrip(const ToolkitImage& strip, int frame_width = 0, int frame_height = 0);
  // A disabled button shows its disabled frame (if any) and ignores the mouse.
  void SetEnabled(bool enabled);
  bool IsEnabled() const { return enabled_; }

  Frame CurrentFrame() const { return current_frame_; }
  bool IsHovering() const { return hovering_; }
  bool IsPressed() const { return pressed_; }
  bool HasFrame(Frame frame) const { return static_cast<bool>(frames_[frame]); }
  const ToolkitImage& FrameImage(Frame frame) const { return frames_[frame]; }

 protected:
  // Shows `frame` when the button has it; answers whether the image changed.
  bool ShowFrame(Frame frame);
  // Calls the click handler, first closing the overflow popup that hosts this
  // button; answers whether the button still exists.
  bool Click();

  bool hovering_ = false;
  bool pressed_ = false;
  // A press began here and the left button has not been seen released.
  bool press_held_ = false;

 private:
  void CutStrip(const ToolkitImage& strip, int frame_width, int frame_height);
  void StartHoverWatch();

  std::array<ToolkitImage, kFrameCount> frames_;
  Frame current_frame_ = kNormal;
  bool enabled_ = true;
  Handler click_handler_;
  HoverWatch hover_watch_;
};

}  // namespace zv
