/*
 * Builds a static image control from an image, or from a skin path loaded first, and sizes it to
 * that image.
 */
#include "ui/toolkit/ldui_image.h"

#include "ui/toolkit/toolkit_context.h"

namespace zv {

LDUIImage::LDUIImage(const ToolkitImage& image) {
  image_ = image;
  Resize(image.Width(), image.Height());
}

LDUIImage::LDUIImage(const std::string& skin_path)
    : LDUIImage(ToolkitContext::Get().LoadImage(skin_path)) {}

}  // namespace zv
