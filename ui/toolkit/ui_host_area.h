// Hosts a control tree in a GTK drawing area: forwards the area's mouse
// events into the root group (points in the area's coordinates), paints the
// tree when GTK asks, and resizes the root with the area. Owns the root group
// and one reference on the widget; the widget may sit in any container.
// A button press in a host that is not itself a popup, while a popup is
// open, only closes that popup (unless the host keeps popups on presses). Interface thread only.
#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <memory>

#include "ui/toolkit/ldui_group.h"
#include "ui/toolkit/ui_host.h"

namespace zv {

class UIHostArea : public IUIHost {
 public:
  // Told about every forwarded message after the tree had it, with the GDK
  // event (for window moves and menus that need the event's time).
  using MessageObserver =
      std::function<void(MouseMessage message, Point point, bool handled, const GdkEvent* event)>;

  explicit UIHostArea(std::unique_ptr<LDUIGroup> root);
  ~UIHostArea() override;
  UIHostArea(const UIHostArea&) = delete;
  UIHostArea& operator=(const UIHostArea&) = delete;

  GtkWidget* Widget() const { return area_; }
  LDUIGroup& Root() const { return *root_; }
  void SetMessageObserver(MessageObserver observer) { observer_ = std::move(observer); }
  // Marks this host as the content of a popup, so its presses do not close it.
  void SetIsPopup(bool is_popup) { is_popup_ = is_popup; }
  // Presses here reach the controls even while a popup is open, for controls
  // that look after that popup themselves (the address box's buttons and its
  // list).
  void SetKeepsPopupOnPress(bool keeps) { keeps_popup_on_press_ = keeps; }

  void InvalidateHost(const Rect& rect) override;
  void RefreshHost() override;
  Point CursorPosition() const override;
  Point HostToScreen(Point point) const override;
  bool IsHostVisible() const override;

 private:
  static gboolean OnDraw(GtkWidget* widget, cairo_t* cr, gpointer self);
  static gboolean OnButton(GtkWidget* widget, GdkEventButton* event, gpointer self);
  static gboolean OnMotion(GtkWidget* widget, GdkEventMotion* event, gpointer self);
  static void OnSizeAllocate(GtkWidget* widget, GdkRectangle* allocation, gpointer self);
  void Forward(MouseMessage message, unsigned key_flags, Point point, const GdkEvent* event);

  GtkWidget* area_;
  std::unique_ptr<LDUIGroup> root_;
  MessageObserver observer_;
  bool is_popup_ = false;
  bool keeps_popup_on_press_ = false;
};

}  // namespace zv
