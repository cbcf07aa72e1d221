/*
 * Holds the single process-wide context with its default image loader and turns control presses
 * into usage events.
 */
#include "ui/toolkit/toolkit_context.h"

#include "ui/skin/skin.h"

namespace zv {

ToolkitContext::ToolkitContext()
    : image_loader([](const std::string& skin_path) {
        // Adopt takes over the released reference and turns a failed surface into an empty image.
        return ToolkitImage::Adopt(skin::LoadSkinImage(skin_path).release());
      }) {}

ToolkitContext& ToolkitContext::Get() {
  // Created on the first call and shared by all later ones.
  static ToolkitContext context;
  return context;
}

ToolkitImage ToolkitContext::LoadImage(const std::string& skin_path) const {
  if (!image_loader) return ToolkitImage();
  return image_loader(skin_path);
}

void ToolkitContext::RecordControlPress(int code) const {
  // Code 0 means the control has no statistics code, so nothing is recorded.
  if (code == 0 || !usage_recorder) return;
  usage_recorder(kControlPressOperation, std::to_string(code));
}

}  // namespace zv
