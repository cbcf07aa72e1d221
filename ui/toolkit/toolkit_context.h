// Process-wide state and services of the control toolkit: the global drag and
// tool-tip suppression flags, the shared tool tip, the popup factory, where
// images come from, where usage events go, and the default font and list
// colour. The program sets the services at start-up; the GTK host installs
// the tool tip and popup factory when the first host window is made.
// Interface thread only.
#pragma once

#include <functional>
#include <string>

#include "ui/toolkit/color_ref.h"
#include "ui/toolkit/toolkit_image.h"

namespace zv {

class ToolTipPresenter;
class PopupHostFactory;

class ToolkitContext {
 public:
  // Loads a skin image by its path inside the skin ("ToolsWindow/n1.png").
  using ImageLoader = std::function<ToolkitImage(const std::string& skin_path)>;
  // Receives one usage event (operation, value) for the Statistics table.
  using UsageRecorder = std::function<void(int operation, const std::string& value)>;

  // Operation number of a usage event raised by pressing a control that
  // carries a statistics code.
  static constexpr int kControlPressOperation = 5;

  static ToolkitContext& Get();

  bool drag_mode = false;
  bool tool_tips_suppressed = false;

  ToolTipPresenter* tool_tip = nullptr;
  PopupHostFactory* popup_factory = nullptr;
  // Reads the process's skin (OpenSkin) unless replaced.
  ImageLoader image_loader;
  UsageRecorder usage_recorder;

  // Font family list: the first face the system has is used.
  std::string font_family = "宋体, Noto Sans CJK SC, sans-serif";
  int font_pixel_size = 12;
  ColorRef list_background = MakeColorRef(235, 242, 252);

  // An empty image when no loader is set or the skin lacks the name.
  ToolkitImage LoadImage(const std::string& skin_path) const;
  // Records that a control with statistics code `code` was pressed.
  void RecordControlPress(int code) const;

 private:
  ToolkitContext();
};

}  // namespace zv
