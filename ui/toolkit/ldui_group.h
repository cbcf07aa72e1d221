// The root container of a control tree, attached to the window that hosts it
// (through IUIHost). It turns invalidations into host repaints and may fill
// its rectangle with a background colour. A group shown in a popup knows that
// popup, so a button clicked inside can close it first.
// Interface thread only.
#pragma once

#include <optional>

#include "ui/toolkit/color_ref.h"
#include "ui/toolkit/ldui_sub_group.h"

namespace zv {

class IUIHost;
class IPopupWnd;

class LDUIGroup : public LDUISubGroup {
 public:
  using LDUISubGroup::LDUISubGroup;

  bool Paint(cairo_t* cr, int offset_x, int offset_y, Rect* painted) override;
  // Repaints `rect` of the host, one pixel higher than asked (top - 1, when
  // top > 0), while the host is visible.
  void Invalidate(const std::optional<Rect>& rect = std::nullopt) override;
  void Refresh() override;
  IUIHost* Host() const override;

  void AttachHost(IUIHost* host) { host_ = host; }
  void SetHostingPopup(IPopupWnd* popup) { hosting_popup_ = popup; }
  IPopupWnd* HostingPopup() const { return hosting_popup_; }

  void SetBackground(std::optional<ColorRef> color) { background_ = color; }
  std::optional<ColorRef> Background() const { return background_; }

  // The root group of the tree holding `control`, if the root is a group.
  static const LDUIGroup* RootOf(const LDUIBase* control);

 private:
  IUIHost* host_ = nullptr;
  IPopupWnd* hosting_popup_ = nullptr;
  std::optional<ColorRef> background_;
};

}  // namespace zv
