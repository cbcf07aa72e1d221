/*
 * Paints the tab strip model's buttons and a new-tab button into a drawing area, using skin images
 * and falling back to plain cairo shapes for any image that failed to load. It also turns mouse
 * input into model calls and handler callbacks. Each size allocation lays the model out in the
 * width left after the new-tab button, and each model change queues a redraw. A primary press on a
 * tab either closes it through its mark, or activates it and arms a drag. Motion past the
 * threshold starts BeginDrag and DragTo, and release calls EndDrag. addLook_ tracks the new-tab
 * button's look and selects a frame from its image strip.
 */
#include "core/frame/tab_strip_view.h"

#include <pango/pangocairo.h>

#include <cmath>

#include "ui/skin/skin.h"

namespace zv {
namespace {

constexpr int kMarkFallbackSize = 14;
constexpr int kDragThreshold = 3;  // pixels before a press becomes a drag
constexpr int kAddButtonFallbackWidth = 28;
constexpr int kIconSize = 16;

// Scales the whole image onto the rectangle, clipped to it. PAD extension makes edge filtering
// repeat border pixels instead of blending into transparency. The scale divides by the image size,
// so callers pass only loaded images.
void PaintStretched(cairo_t* cr, const skin::SkinImage& image, double x, double y, double w,
                    double h) {
  cairo_save(cr);
  cairo_rectangle(cr, x, y, w, h);
  cairo_clip(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, w / image.width(), h / image.height());
  cairo_set_source_surface(cr, image.surface(), 0, 0);
  cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
  cairo_paint(cr);
  cairo_restore(cr);
}

// A site icon scaled to 16 x 16 at (x, y).
void PaintPixbuf(cairo_t* cr, GdkPixbuf* icon, double x, double y) {
  cairo_save(cr);
  cairo_rectangle(cr, x, y, kIconSize, kIconSize);
  cairo_clip(cr);
  cairo_translate(cr, x, y);
  // For example, a 32 x 32 icon is scaled by 0.5 on each axis.
  cairo_scale(cr, static_cast<double>(kIconSize) / gdk_pixbuf_get_width(icon),
              static_cast<double>(kIconSize) / gdk_pixbuf_get_height(icon));
  gdk_cairo_set_source_pixbuf(cr, icon, 0, 0);
  cairo_paint(cr);
  cairo_restore(cr);
}

}  // namespace

TabStripView::TabStripView(TabStripModel& model, Handlers handlers)
    : model_(model), handlers_(std::move(handlers)) {
  selected_ = skin::LoadSkinImage("TabSelect.png");
  unselected_ = skin::LoadSkinImage("TabUnselect.png");
  closeMark_ = skin::LoadSkinImage("TabClose.png");
  lockedMark_ = skin::LoadSkinImage("TabLocked.png");
  defaultIcon_ = skin::LoadSkinImage("Favicon/newpage.ico");
  addButton_ = skin::LoadSkinImage("TabAdd.png");

  area_ = gtk_drawing_area_new();
  // The view owns a reference of its own, so the widget lives until the destructor even after a
  // container drops it.
  g_object_ref_sink(area_);
  gtk_widget_set_hexpand(area_, TRUE);
  gtk_widget_add_events(area_, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK |
                                   GDK_POINTER_MOTION_MASK | GDK_LEAVE_NOTIFY_MASK);
  g_signal_connect(area_, "leave-notify-event", G_CALLBACK(OnLeave), this);
  g_signal_connect(area_, "draw", G_CALLBACK(OnDraw), this);
  g_signal_connect(area_, "size-allocate", G_CALLBACK(OnSizeAllocate), this);
  g_signal_connect(area_, "button-press-event", G_CALLBACK(OnButtonPress), this);
  g_signal_connect(area_, "button-release-event", G_CALLBACK(OnButtonRelease), this);
  g_signal_connect(area_, "motion-notify-event", G_CALLBACK(OnMotion), this);
  model_.AddObserver(this);
}

TabStripView::~TabStripView() {
  model_.RemoveObserver(this);
  // Handlers are disconnected before the unref, so a widget still held by a container never calls
  // into a destroyed view.
  g_signal_handlers_disconnect_by_data(area_, this);
  g_object_unref(area_);
}

void TabStripView::OnTabStripChanged(const TabStripChange&) { gtk_widget_queue_draw(area_); }

// The lock or close mark sits 6 pixels inside the button's right edge and is centred vertically.
// For example, with left 100, width 160, the 14-pixel fallback and height 30, the mark is at x
// 240, y 8.
GdkRectangle TabStripView::MarkRect(const TabStripModel::Button& button, int height) const {
  const skin::SkinImage& mark = button.locked ? lockedMark_ : closeMark_;
  const int w = mark ? mark.width() : kMarkFallbackSize;
  const int h = mark ? mark.height() : kMarkFallbackSize;
  return {button.left + button.width - w - 6, (height - h) / 2, w, h};
}

// The new-tab button follows the last tab, or starts at 0 with no tabs. Without its image it is a
// 24 x 20 box starting 2 pixels in.
GdkRectangle TabStripView::AddButtonRect(int height) const {
  const auto& buttons = model_.Buttons();
  const int left = buttons.empty() ? 0 : buttons.back().left + buttons.back().width;
  if (!addButton_) return {left + 2, (height - 20) / 2, kAddButtonFallbackWidth - 4, 20};
  // A strip of frames: normal, hover, pressed, disabled; square unless wider.
  const int frame = std::min(addButton_.width(), addButton_.height());
  return {left, (height - addButton_.height()) / 2, frame, addButton_.height()};
}

void TabStripView::DrawButton(cairo_t* cr, const TabStripModel::Button& button, int height) const {
  const bool active = model_.Active() == button.tab;
  const skin::SkinImage& look = active ? selected_ : unselected_;
  if (look) {
    PaintStretched(cr, look, button.left, 0, button.width, height);
  } else {
    cairo_rectangle(cr, button.left + 0.5, 0.5, button.width - 1, height);
    cairo_set_source_rgb(cr, active ? 1.0 : 0.82, active ? 1.0 : 0.88, active ? 1.0 : 0.95);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.55, 0.65, 0.8);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  }

  // Text starts 8 pixels in, and moves 20 more (a 16-pixel icon and a 4-pixel gap) whenever a site
  // or default icon is drawn.
  int textLeft = button.left + 8;
  GdkPixbuf* siteIcon = handlers_.icon ? handlers_.icon(button.tab) : nullptr;
  if (siteIcon) {
    PaintPixbuf(cr, siteIcon, button.left + 8, (height - kIconSize) / 2.0);
    textLeft += 20;
  } else if (defaultIcon_) {
    PaintStretched(cr, defaultIcon_, button.left + 8, (height - kIconSize) / 2.0, kIconSize,
                   kIconSize);
    textLeft += 20;
  }

  const GdkRectangle mark = MarkRect(button, height);
  const skin::SkinImage& markImage = button.locked ? lockedMark_ : closeMark_;
  if (markImage) {
    // Strips hold several frames side by side; draw the first one only.
    const int frame = std::min(markImage.width(), markImage.height());
    cairo_save(cr);
    cairo_rectangle(cr, mark.x, mark.y, frame, mark.height);
    cairo_clip(cr);
    cairo_set_source_surface(cr, markImage.surface(), mark.x, mark.y);
    cairo_paint(cr);
    cairo_restore(cr);
  } else {
    cairo_set_source_rgb(cr, 0.35, 0.35, 0.35);
    cairo_set_line_width(cr, 1.5);
    if (button.locked) {
      cairo_rectangle(cr, mark.x + 3, mark.y + 6, mark.width - 6, mark.height - 7);
      cairo_fill(cr);
    } else {
      cairo_move_to(cr, mark.x + 3, mark.y + 3);
      cairo_line_to(cr, mark.x + mark.width - 3, mark.y + mark.height - 3);
      cairo_move_to(cr, mark.x + mark.width - 3, mark.y + 3);
      cairo_line_to(cr, mark.x + 3, mark.y + mark.height - 3);
      cairo_stroke(cr);
    }
  }

  // The text runs from textLeft to 4 pixels before the mark, with an ellipsis at the end. For
  // example, with left 100 and an icon, textLeft is 128; with the mark at 240 the text gets 108
  // pixels. Nothing is drawn when no room remains.
  const int textWidth = mark.x - 4 - textLeft;
  if (textWidth <= 0) return;
  PangoLayout* layout = gtk_widget_create_pango_layout(area_, button.text.c_str());
  pango_layout_set_width(layout, textWidth * PANGO_SCALE);
  pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
  pango_layout_set_single_paragraph_mode(layout, TRUE);
  int textW = 0, textH = 0;
  pango_layout_get_pixel_size(layout, &textW, &textH);
  cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
  cairo_move_to(cr, textLeft, (height - textH) / 2.0);
  pango_cairo_show_layout(cr, layout);
  g_object_unref(layout);
}

// Buttons are drawn in model order, but the dragged one is held back and drawn last. The new-tab
// button is hidden while a drag is under way.
gboolean TabStripView::OnDraw(GtkWidget* widget, cairo_t* cr, gpointer data) {
  auto* self = static_cast<TabStripView*>(data);
  const int height = gtk_widget_get_allocated_height(widget);
  const TabStripModel::Button* dragged = nullptr;
  for (const auto& button : self->model_.Buttons()) {
    if (self->model_.Dragging() && self->pressed_ == button.tab) {
      dragged = &button;
      continue;
    }
    self->DrawButton(cr, button, height);
  }
  if (dragged) self->DrawButton(cr, *dragged, height);  // on top of the others
  if (!self->model_.Dragging()) {
    const GdkRectangle add = self->AddButtonRect(height);
    if (self->addButton_) {
      cairo_save(cr);
      cairo_rectangle(cr, add.x, add.y, add.width, add.height);
      cairo_clip(cr);
      // The strip's frame for the button's look, when the strip has it.
      const int frame = std::min(self->addLook_, self->addButton_.width() / add.width - 1);
      cairo_set_source_surface(cr, self->addButton_.surface(), add.x - frame * add.width, add.y);
      cairo_paint(cr);
      cairo_restore(cr);
    } else {
      cairo_set_source_rgb(cr, 0.3, 0.4, 0.55);
      cairo_set_line_width(cr, 2);
      const double cx = add.x + add.width / 2.0, cy = add.y + add.height / 2.0;
      cairo_move_to(cr, cx - 6, cy);
      cairo_line_to(cr, cx + 6, cy);
      cairo_move_to(cr, cx, cy - 6);
      cairo_line_to(cr, cx, cy + 6);
      cairo_stroke(cr);
    }
  }
  return FALSE;
}

// The model is laid out again only when the usable width changes. For example, an 800-pixel
// allocation with the 28-pixel fallback gives 772.
void TabStripView::OnSizeAllocate(GtkWidget*, GdkRectangle* allocation, gpointer data) {
  auto* self = static_cast<TabStripView*>(data);
  // Room for the new-tab button stays free after the tabs.
  const int addWidth = self->addButton_ ? std::min(self->addButton_.width(), self->addButton_.height())
                                        : kAddButtonFallbackWidth;
  const int stripWidth = std::max(0, allocation->width - addWidth);
  if (stripWidth != self->model_.StripWidth()) self->model_.Layout(stripWidth);
}

gboolean TabStripView::OnButtonPress(GtkWidget* widget, GdkEventButton* event, gpointer data) {
  auto* self = static_cast<TabStripView*>(data);
  const auto tab = self->model_.ButtonAt(static_cast<int>(event->x));
  const GdkRectangle add = self->AddButtonRect(gtk_widget_get_allocated_height(widget));
  const bool onAdd = !tab && event->x >= add.x && event->x < add.x + add.width;
  // Tabs and the new-tab button have no double-click action; a double click
  // on the empty strip goes on to the frame, which maximises or restores.
  if (event->type != GDK_BUTTON_PRESS) return tab || onAdd;
  if (!tab) {
    if (event->button == GDK_BUTTON_PRIMARY && onAdd) {
      self->SetAddLook(kAddPressed);
      if (self->handlers_.newTab) self->handlers_.newTab();
      return TRUE;
    }
    return FALSE;  // empty strip: let the frame move the window
  }
  // A right click opens the tab's menu without activating the tab.
  if (event->button == GDK_BUTTON_SECONDARY) {
    if (self->handlers_.contextMenu)
      self->handlers_.contextMenu(*tab, reinterpret_cast<const GdkEvent*>(event));
    return TRUE;
  }
  if (event->button != GDK_BUTTON_PRIMARY) return TRUE;
  const TabStripModel::Button* button = self->model_.Find(*tab);
  const GdkRectangle mark = self->MarkRect(*button, gtk_widget_get_allocated_height(widget));
  const int x = static_cast<int>(event->x), y = static_cast<int>(event->y);
  // A press on a locked tab's mark is consumed without closing or activating the tab.
  if (x >= mark.x && x < mark.x + mark.width && y >= mark.y && y < mark.y + mark.height) {
    if (!button->locked && self->handlers_.close) self->handlers_.close(*tab);
    return TRUE;
  }
  if (self->model_.Active() != *tab && self->handlers_.activate) self->handlers_.activate(*tab);
  // The activate handler may remove the tab, so the drag is armed only if the tab still exists.
  if (!self->model_.Contains(*tab)) return TRUE;
  // Only the press origin is recorded here; the drag itself starts in OnMotion.
  self->pressed_ = tab;
  self->pressX_ = event->x;
  self->dragMoved_ = false;
  return TRUE;
}

gboolean TabStripView::OnMotion(GtkWidget* widget, GdkEventMotion* event, gpointer data) {
  auto* self = static_cast<TabStripView*>(data);
  const GdkRectangle add = self->AddButtonRect(gtk_widget_get_allocated_height(widget));
  const bool onAdd = event->x >= add.x && event->x < add.x + add.width && event->y >= add.y &&
                     event->y < add.y + add.height;
  // Hover state updates for any motion. A pressed look stays while the pointer is over the button,
  // and leaving it resets the look to normal.
  if (!onAdd)
    self->SetAddLook(kAddNormal);
  else if (self->addLook_ == kAddNormal)
    self->SetAddLook(kAddHover);
  // Dragging continues only while the primary button is held after a press on a tab.
  if (!self->pressed_ || !(event->state & GDK_BUTTON1_MASK)) return FALSE;
  // dx is the total offset from the press point, not a step. For example, a press at 100 and the
  // pointer at 102 does nothing, while the pointer at 104 begins the drag with DragTo(4).
  const int dx = static_cast<int>(std::lround(event->x - self->pressX_));
  if (!self->dragMoved_) {
    // The tab may have closed between the press and the move, so Contains is checked before the
    // drag starts.
    if (std::abs(dx) < kDragThreshold || !self->model_.Contains(*self->pressed_)) return TRUE;
    self->dragMoved_ = true;
    self->model_.BeginDrag(*self->pressed_);
  }
  self->model_.DragTo(dx);
  return TRUE;
}

gboolean TabStripView::OnLeave(GtkWidget*, GdkEventCrossing*, gpointer data) {
  static_cast<TabStripView*>(data)->SetAddLook(kAddNormal);
  return FALSE;
}

// A redraw is queued only when the look actually changes.
void TabStripView::SetAddLook(int look) {
  if (look == addLook_) return;
  addLook_ = look;
  gtk_widget_queue_draw(area_);
}

// A release turns a pressed look back to hover. A click without movement only clears pressed_;
// EndDrag runs only after BeginDrag.
gboolean TabStripView::OnButtonRelease(GtkWidget*, GdkEventButton* event, gpointer data) {
  auto* self = static_cast<TabStripView*>(data);
  if (self->addLook_ == kAddPressed) self->SetAddLook(kAddHover);
  if (event->button != GDK_BUTTON_PRIMARY || !self->pressed_) return FALSE;
  self->pressed_.reset();
  if (self->dragMoved_) self->model_.EndDrag();
  self->dragMoved_ = false;
  return TRUE;
}

}  // namespace zv
