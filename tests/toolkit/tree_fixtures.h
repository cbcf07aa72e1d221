// Helpers for driving control trees without a display: in-memory skin images,
// a host object that records what the tree asks of its window, and a popup
// factory that keeps popups as plain objects.
#pragma once

#include <cairo.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ui/toolkit/ipopup_wnd.h"
#include "ui/toolkit/ldui_group.h"
#include "ui/toolkit/popup_host_factory.h"
#include "ui/toolkit/tool_tip_presenter.h"
#include "ui/toolkit/toolkit_context.h"
#include "ui/toolkit/toolkit_image.h"
#include "ui/toolkit/ui_host.h"

namespace zv::test {

// An opaque ARGB32 image filled with one colour (0xAARRGGBB, premultiplied).
ToolkitImage SolidImage(int width, int height, std::uint32_t argb);
// A strip of `colors.size()` square-ish frames of frame_width x height.
ToolkitImage StripImage(int frame_width, int height, const std::vector<std::uint32_t>& colors);
// The premultiplied pixel (0xAARRGGBB) at (x, y) of an ARGB32 surface.
std::uint32_t PixelAt(cairo_surface_t* surface, int x, int y);

// Serves skin paths from a map for the length of a test, then restores the
// previous loader.
class InMemorySkin {
 public:
  InMemorySkin();
  ~InMemorySkin();
  void Add(const std::string& path, ToolkitImage image) { images_[path] = std::move(image); }

 private:
  std::map<std::string, ToolkitImage> images_;
  ToolkitContext::ImageLoader previous_;
};

// Records invalidations and answers a cursor position set by the test.
class RecordingHost : public IUIHost {
 public:
  void InvalidateHost(const zv::Rect& rect) override { invalidated.push_back(rect); }
  void RefreshHost() override { ++refreshes; }
  zv::Point CursorPosition() const override { return cursor; }
  zv::Point HostToScreen(zv::Point point) const override {
    return zv::Point{point.x + screen_origin.x, point.y + screen_origin.y};
  }
  bool IsHostVisible() const override { return visible; }

  std::vector<zv::Rect> invalidated;
  int refreshes = 0;
  zv::Point cursor{-1000, -1000};
  zv::Point screen_origin{100, 50};
  bool visible = true;
};

// A root group attached to a RecordingHost, sized like a small window.
struct HostedTree {
  explicit HostedTree(int width = 400, int height = 40,
                      LDUISubGroup::Axis axis = LDUISubGroup::Axis::kHorizontal);
  ~HostedTree();
  // Sends `message` at host point (x, y) with the key flags of the buttons
  // held so far; also moves the host's cursor there.
  bool Send(MouseMessage message, int x, int y);
  // Presses and releases the left button at (x, y).
  void Click(int x, int y);

  RecordingHost host;
  std::unique_ptr<LDUIGroup> root;
  unsigned held = kKeyNone;
};

// Remembers tip requests instead of showing a window.
class RecordingToolTip : public ToolTipPresenter {
 public:
  RecordingToolTip();
  ~RecordingToolTip() override;
  void RequestTip(IUIHost&, const std::string& text, const zv::Rect& host_rect) override {
    requests.push_back({text, host_rect});
  }
  void HideTip() override { ++hides; }

  struct Request {
    std::string text;
    zv::Rect rect;
  };
  std::vector<Request> requests;
  int hides = 0;
};

// A popup that lives as a plain object: it hosts its group in a
// RecordingHost placed at the requested screen rectangle.
class ObjectPopup : public IPopupWnd {
 public:
  ObjectPopup(std::unique_ptr<LDUIGroup> content, const zv::Rect& screen_rect,
              std::function<void()> on_close);
  void Close() override;

  LDUIGroup& Content() { return *content_; }
  const zv::Rect& ScreenRect() const { return screen_rect_; }
  bool IsOpen() const { return open_; }
  RecordingHost& Host() { return host_; }

 private:
  RecordingHost host_;
  std::unique_ptr<LDUIGroup> content_;
  zv::Rect screen_rect_;
  std::function<void()> on_close_;
  bool open_ = true;
};

class ObjectPopupFactory : public PopupHostFactory {
 public:
  ObjectPopupFactory();
  ~ObjectPopupFactory() override;
  IPopupWnd* ShowPopup(std::unique_ptr<LDUIGroup> content, const zv::Rect& screen_rect,
                       std::function<void()> on_close) override;

  std::vector<std::unique_ptr<ObjectPopup>> popups;
};

}  // namespace zv::test
