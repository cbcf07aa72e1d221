/*
 * Bridges one GTK drawing area and a control tree: GTK signals arrive in the static handlers, are
 * turned into toolkit mouse messages, key flags and integer points, and go through Forward into
 * the root group and then to the optional observer. Button presses first pass two filters: the
 * press that GDK will follow with a double-click event is dropped, and a press outside popups may
 * only close the current popup. The IUIHost methods map the tree's repaint and coordinate requests
 * back onto the widget and its GdkWindow.
 */
#include "ui/toolkit/ui_host_area.h"

#include <cmath>

#include "ui/toolkit/gtk_toolkit_services.h"
#include "ui/toolkit/lpopup_wnd_manger.h"

namespace zv {
namespace {

unsigned KeyFlagsOf(guint state) {
  // Only buttons 1 to 3, Shift and Control are carried over; every other modifier is dropped.
  unsigned flags = kKeyNone;
  if (state & GDK_BUTTON1_MASK) flags |= kKeyLeftButton;
  if (state & GDK_BUTTON2_MASK) flags |= kKeyMiddleButton;
  if (state & GDK_BUTTON3_MASK) flags |= kKeyRightButton;
  if (state & GDK_SHIFT_MASK) flags |= kKeyShift;
  if (state & GDK_CONTROL_MASK) flags |= kKeyControl;
  return flags;
}

// The toolkit's message for a GDK button event, if it has one.
bool MessageOf(const GdkEventButton* event, MouseMessage* message) {
  enum { kDown, kUp, kDouble } kind;
  switch (event->type) {
    case GDK_BUTTON_PRESS: kind = kDown; break;
    case GDK_BUTTON_RELEASE: kind = kUp; break;
    case GDK_2BUTTON_PRESS: kind = kDouble; break;
    default: return false;
  }
  static constexpr MouseMessage kTable[4][3] = {
      {MouseMessage::kLeftDown, MouseMessage::kLeftUp, MouseMessage::kLeftDoubleClick},
      {MouseMessage::kMiddleDown, MouseMessage::kMiddleUp, MouseMessage::kMiddleDoubleClick},
      {MouseMessage::kRightDown, MouseMessage::kRightUp, MouseMessage::kRightDoubleClick},
      {MouseMessage::kExtraDown, MouseMessage::kExtraUp, MouseMessage::kExtraDoubleClick},
  };
  int row;
  // Buttons 8 and 9 both map to the extra row; any other button is left to GTK by returning false.
  switch (event->button) {
    case 1: row = 0; break;
    case 2: row = 1; break;
    case 3: row = 2; break;
    case 8:
    case 9: row = 3; break;
    default: return false;
  }
  *message = kTable[row][kind];
  return true;
}

// GDK queues a double-click event right behind the second press of a pair.
bool DoubleClickFollows(const GdkEventButton* press) {
  // Peeking copies the next queued event without taking it off the queue, so the copy must be
  // freed here.
  GdkEvent* next = gdk_event_peek();
  if (!next) return false;
  // The button and window must match, so a double click pending elsewhere does not swallow this
  // press.
  bool follows = next->type == GDK_2BUTTON_PRESS && next->button.button == press->button &&
                 next->button.window == press->window;
  gdk_event_free(next);
  return follows;
}

Point PointOf(double x, double y) {
  // Flooring rather than truncating keeps points just left of or above the area negative: -0.5
  // becomes -1, not 0.
  return Point{static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y))};
}

}  // namespace

UIHostArea::UIHostArea(std::unique_ptr<LDUIGroup> root)
    : area_(gtk_drawing_area_new()), root_(std::move(root)) {
  InstallGtkToolkitServices();
  // Sinking the floating reference makes this object own the widget, so it survives being removed
  // from containers until the destructor's unref.
  g_object_ref_sink(area_);
  gtk_widget_add_events(area_, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK |
                                   GDK_POINTER_MOTION_MASK | GDK_ENTER_NOTIFY_MASK |
                                   GDK_LEAVE_NOTIFY_MASK);
  g_signal_connect(area_, "draw", G_CALLBACK(&UIHostArea::OnDraw), this);
  g_signal_connect(area_, "button-press-event", G_CALLBACK(&UIHostArea::OnButton), this);
  g_signal_connect(area_, "button-release-event", G_CALLBACK(&UIHostArea::OnButton), this);
  g_signal_connect(area_, "motion-notify-event", G_CALLBACK(&UIHostArea::OnMotion), this);
  g_signal_connect(area_, "size-allocate", G_CALLBACK(&UIHostArea::OnSizeAllocate), this);
  // The tree is attached before its size is read for the area's size request.
  root_->AttachHost(this);
  gtk_widget_set_size_request(area_, root_->Width(), root_->Height());
}

UIHostArea::~UIHostArea() {
  // Handlers are disconnected first so no signal reaches this object while the tree and the widget
  // are being torn down.
  g_signal_handlers_disconnect_by_data(area_, this);
  root_.reset();
  if (GtkWidget* parent = gtk_widget_get_parent(area_)) {
    gtk_container_remove(GTK_CONTAINER(parent), area_);
  }
  g_object_unref(area_);
}

gboolean UIHostArea::OnDraw(GtkWidget*, cairo_t* cr, gpointer self) {
  static_cast<UIHostArea*>(self)->root_->Paint(cr, 0, 0, nullptr);
  return TRUE;
}

gboolean UIHostArea::OnButton(GtkWidget*, GdkEventButton* event, gpointer self) {
  auto* host = static_cast<UIHostArea*>(self);
  MouseMessage message;
  // Returning FALSE lets GTK pass unmapped buttons and event types on to other handlers.
  if (!MessageOf(event, &message)) return FALSE;
  // GDK sends press, release, press, double-click, release for a double click; dropping the second
  // press leaves the tree with down, up, double click, up.
  if (event->type == GDK_BUTTON_PRESS && DoubleClickFollows(event)) {
    // The double click stands for this second press, as on other desktops:
    // down, up, double click, up.
    return TRUE;
  }
  LPopupWndManger& popups = LPopupWndManger::Instance();
  // Only a single press counts here, so a double-click event is never used to close a popup.
  if (event->type == GDK_BUTTON_PRESS && !host->is_popup_ && !host->keeps_popup_on_press_ &&
      popups.Current()) {
    // The press that dismisses a popup does nothing else, so pressing a menu
    // button again closes its popup instead of opening it anew.
    popups.CloseCurrent();
    return TRUE;
  }
  host->Forward(message, KeyFlagsOf(event->state), PointOf(event->x, event->y),
                reinterpret_cast<const GdkEvent*>(event));
  return TRUE;
}

gboolean UIHostArea::OnMotion(GtkWidget*, GdkEventMotion* event, gpointer self) {
  static_cast<UIHostArea*>(self)->Forward(MouseMessage::kMove, KeyFlagsOf(event->state),
                                          PointOf(event->x, event->y),
                                          reinterpret_cast<const GdkEvent*>(event));
  return TRUE;
}

void UIHostArea::OnSizeAllocate(GtkWidget*, GdkRectangle* allocation, gpointer self) {
  static_cast<UIHostArea*>(self)->root_->Resize(allocation->width, allocation->height);
}

void UIHostArea::Forward(MouseMessage message, unsigned key_flags, Point point,
                         const GdkEvent* event) {
  // An observer may free this host: keep what it needs on the stack.
  MessageObserver observer = observer_;
  bool handled = root_->HandleMessage(message, key_flags, point);
  // The observer learns whether the tree handled the message and also gets the raw GDK event.
  if (observer) observer(message, point, handled, event);
}

void UIHostArea::InvalidateHost(const Rect& rect) {
  gtk_widget_queue_draw_area(area_, rect.left, rect.top, rect.Width(), rect.Height());
}

// The whole area is queued for a redraw instead of painting on the spot.
void UIHostArea::RefreshHost() { gtk_widget_queue_draw(area_); }

Point UIHostArea::CursorPosition() const {
  GdkWindow* window = gtk_widget_get_window(area_);
  // A widget without a GdkWindow yet reports a point far outside any control.
  if (!window) return Point{-100000, -100000};
  GdkDisplay* display = gdk_window_get_display(window);
  GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(display));
  Point screen;
  gdk_device_get_position(pointer, nullptr, &screen.x, &screen.y);
  Point origin = HostToScreen(Point{0, 0});
  // Subtracting the host's screen origin from the screen position turns it into host coordinates.
  return Point{screen.x - origin.x, screen.y - origin.y};
}

Point UIHostArea::HostToScreen(Point point) const {
  GdkWindow* window = gtk_widget_get_window(area_);
  if (!window) return point;
  int x = 0;
  int y = 0;
  gdk_window_get_origin(window, &x, &y);
  // A widget without its own GdkWindow draws in its parent's, so its allocation offset is added:
  // origin (100, 50) with allocation (8, 20) maps host (0, 0) to (108, 70).
  if (!gtk_widget_get_has_window(area_)) {
    GtkAllocation allocation;
    gtk_widget_get_allocation(area_, &allocation);
    x += allocation.x;
    y += allocation.y;
  }
  return Point{point.x + x, point.y + y};
}

// Drawable means the widget is mapped and visible, so a hidden host skips repaints.
bool UIHostArea::IsHostVisible() const { return gtk_widget_is_drawable(area_); }

}  // namespace zv
