// A control with an image, child controls, a tool-tip text, optional double-
// click and right-click handlers and a statistics code. It owns its children;
// they are drawn and asked in list order. Interface thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/toolkit/ldui_base.h"
#include "ui/toolkit/toolkit_image.h"

namespace zv {

class LDUIControlBase : public LDUIBase {
 public:
  using Handler = std::function<void()>;

  LDUIControlBase() = default;
  ~LDUIControlBase() override;

  bool HandleMessage(MouseMessage message, unsigned key_flags, Point point) override;
  bool Paint(cairo_t* cr, int offset_x, int offset_y, Rect* painted) override;

  template <class T>
  T* AddChild(std::unique_ptr<T> child) {
    T* raw = child.get();
    AdoptChild(std::move(child));
    return raw;
  }
  // Destroys `child`; safe while one of its own handlers is running.
  void RemoveChild(LDUIBase* child);
  const std::vector<std::unique_ptr<LDUIBase>>& Children() const { return children_; }

  const ToolkitImage& Image() const { return image_; }
  void SetImage(ToolkitImage image);

  const std::string& ToolTipText() const { return tool_tip_text_; }
  void SetToolTipText(std::string text) { tool_tip_text_ = std::move(text); }

  void SetDoubleClickHandler(Handler handler) { double_click_handler_ = std::move(handler); }
  void SetRightClickHandler(Handler handler) { right_click_handler_ = std::move(handler); }

  int StatisticsCode() const { return statistics_code_; }
  void SetStatisticsCode(int code) { statistics_code_ = code; }

 protected:
  // Calls `handler` through a copy, so a handler that destroys this control
  // (and the stored handler with it) is safe. Answers whether this control
  // still exists afterwards.
  bool CallHandler(const Handler& handler);
  // Paints `image` stretched into `rect` (host coordinates).
  static void PaintImage(cairo_t* cr, const ToolkitImage& image, const Rect& rect);
  // Paints the children with the offset of this control's own origin.
  Rect PaintChildren(cairo_t* cr, int offset_x, int offset_y);

  ToolkitImage image_;

 private:
  void AdoptChild(std::unique_ptr<LDUIBase> child);

  std::vector<std::unique_ptr<LDUIBase>> children_;
  std::string tool_tip_text_;
  bool tool_tip_armed_ = true;
  Handler double_click_handler_;
  Handler right_click_handler_;
  int statistics_code_ = 0;
};

}  // namespace zv
