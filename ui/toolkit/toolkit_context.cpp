#include "ui/toolkit/toolkit_context.h"

namespace zv {

ToolkitContext& ToolkitContext::Get() {
  static ToolkitContext context;
  return context;
}

ToolkitImage ToolkitContext::LoadImage(const std::string& skin_path) const {
  if (!image_loader) return ToolkitImage();
  return image_loader(skin_path);
}

void ToolkitContext::RecordControlPress(int code) const {
  if (code == 0 || !usage_recorder) return;
  usage_recorder(kControlPressOperation, std::to_string(code));
}

}  // namespace zv
