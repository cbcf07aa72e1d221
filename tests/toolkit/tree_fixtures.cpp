/*
 * Supplies what a control tree needs in place of a display. Solid and strip images are built in
 * memory with cairo. InMemorySkin swaps the toolkit's global image loader. HostedTree attaches a
 * root group to a RecordingHost and feeds it mouse messages with tracked button flags.
 * ObjectPopupFactory hands out ObjectPopup objects that host their content in their own
 * RecordingHost. The skin, tool tip and factory register in the process-wide ToolkitContext when
 * built and undo it when destroyed, so they must exist before the controls that use them and
 * outlive them.
 */
#include "tests/toolkit/tree_fixtures.h"

#include "ui/toolkit/lpopup_wnd_manger.h"

namespace zv::test {

ToolkitImage SolidImage(int width, int height, std::uint32_t argb) {
  ToolkitImage image = ToolkitImage::Create(width, height);
  cairo_surface_t* surface = image.Surface();
  // The buffer is flushed before direct writes and marked dirty after, so cairo sees the new
  // pixels; rows are addressed by stride, which can exceed width x 4.
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
    // The value is stored as given, so callers pass premultiplied colours.
    for (int x = 0; x < width; ++x) row[x] = argb;
  }
  cairo_surface_mark_dirty(surface);
  return image;
}

ToolkitImage StripImage(int frame_width, int height, const std::vector<std::uint32_t>& colors) {
  ToolkitImage strip = ToolkitImage::Create(frame_width * static_cast<int>(colors.size()), height);
  cairo_t* cr = cairo_create(strip.Surface());
  for (std::size_t i = 0; i < colors.size(); ++i) {
    ToolkitImage frame = SolidImage(frame_width, height, colors[i]);
    // Frame i is painted i x frame_width to the right, so three 10-wide frames land at 0, 10 and
    // 20; source-over onto the transparent strip copies their pixels unchanged.
    cairo_set_source_surface(cr, frame.Surface(), static_cast<double>(i) * frame_width, 0);
    cairo_paint(cr);
  }
  cairo_destroy(cr);
  cairo_surface_flush(strip.Surface());
  return strip;
}

std::uint32_t PixelAt(cairo_surface_t* surface, int x, int y) {
  cairo_surface_flush(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  int stride = cairo_image_surface_get_stride(surface);
  // ARGB32 pixels are native-endian 32-bit words, so this read yields 0xAARRGGBB on any byte
  // order.
  return reinterpret_cast<const std::uint32_t*>(data + y * stride)[x];
}

InMemorySkin::InMemorySkin() : previous_(ToolkitContext::Get().image_loader) {
  // Unknown paths yield a default ToolkitImage; the lambda captures this, so the skin must outlive
  // every load made through it.
  ToolkitContext::Get().image_loader = [this](const std::string& path) {
    auto it = images_.find(path);
    return it == images_.end() ? ToolkitImage() : it->second;
  };
}

// Restores the loader that was current at construction, so nested skins must end in reverse order.
InMemorySkin::~InMemorySkin() { ToolkitContext::Get().image_loader = previous_; }

HostedTree::HostedTree(int width, int height, LDUISubGroup::Axis axis)
    : root(std::make_unique<LDUIGroup>(axis)) {
  root->AttachHost(&host);
  root->Resize(width, height);
}

// Closes the popup the manager holds as current, if any, before root and host are destroyed.
HostedTree::~HostedTree() { LPopupWndManger::Instance().CloseCurrent(); }

bool HostedTree::Send(MouseMessage message, int x, int y) {
  host.cursor = zv::Point{x, y};
  // Only a press or double click sets a button's flag and only its up clears it; a move keeps the
  // flags, so a move after kLeftDown arrives with kKeyLeftButton held, as a drag.
  switch (message) {
    case MouseMessage::kLeftDown:
    case MouseMessage::kLeftDoubleClick:
      held |= kKeyLeftButton;
      break;
    case MouseMessage::kLeftUp:
      held &= ~kKeyLeftButton;
      break;
    case MouseMessage::kRightDown:
    case MouseMessage::kRightDoubleClick:
      held |= kKeyRightButton;
      break;
    case MouseMessage::kRightUp:
      held &= ~kKeyRightButton;
      break;
    default:
      break;
  }
  return root->HandleMessage(message, held, zv::Point{x, y});
}

void HostedTree::Click(int x, int y) {
  // The move comes first so the control sees the pointer over it before the press.
  Send(MouseMessage::kMove, x, y);
  Send(MouseMessage::kLeftDown, x, y);
  Send(MouseMessage::kLeftUp, x, y);
}

RecordingToolTip::RecordingToolTip() { ToolkitContext::Get().tool_tip = this; }
// Clears the slot rather than restoring an earlier presenter.
RecordingToolTip::~RecordingToolTip() { ToolkitContext::Get().tool_tip = nullptr; }

ObjectPopup::ObjectPopup(std::unique_ptr<LDUIGroup> content, const zv::Rect& screen_rect,
                         std::function<void()> on_close)
    : content_(std::move(content)), screen_rect_(screen_rect), on_close_(std::move(on_close)) {
  // Putting the screen origin at the rectangle's top-left makes the content's HostToScreen land
  // inside the popup.
  host_.screen_origin = zv::Point{screen_rect.left, screen_rect.top};
  content_->AttachHost(&host_);
  content_->SetHostingPopup(this);
}

void ObjectPopup::Close() {
  // A second Close does nothing; on_close_ is moved out before it runs, so the callback runs at
  // most once.
  if (!open_) return;
  open_ = false;
  LPopupWndManger::Instance().Forget(this);
  auto on_close = std::move(on_close_);
  if (on_close) on_close();
}

ObjectPopupFactory::ObjectPopupFactory() { ToolkitContext::Get().popup_factory = this; }
ObjectPopupFactory::~ObjectPopupFactory() {
  // The current popup is closed while this factory is still registered.
  LPopupWndManger::Instance().CloseCurrent();
  ToolkitContext::Get().popup_factory = nullptr;
}

IPopupWnd* ObjectPopupFactory::ShowPopup(std::unique_ptr<LDUIGroup> content,
                                         const zv::Rect& screen_rect,
                                         std::function<void()> on_close) {
  // The factory owns every popup it shows; the returned pointer stays valid until the factory is
  // destroyed.
  popups.push_back(
      std::make_unique<ObjectPopup>(std::move(content), screen_rect, std::move(on_close)));
  return popups.back().get();
}

}  // namespace zv::test
