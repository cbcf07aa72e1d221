// A static image; it takes the image's size unless resized, and paints it
// stretched into its rectangle. Interface thread only.
#pragma once

#include <string>

#include "ui/toolkit/ldui_control_base.h"

namespace zv {

class LDUIImage : public LDUIControlBase {
 public:
  explicit LDUIImage(const ToolkitImage& image);
  explicit LDUIImage(const std::string& skin_path);
};

}  // namespace zv
