/*
 * Implements the address bar's pop-up list as a GTK popup window around one drawing area, painted
 * with cairo and Pango. SetRows turns each ListRow into a ShownRow that holds the two column texts
 * and an index into icons_, a table of distinct icon pixbufs rebuilt on every call. It then
 * resizes the window to fit the row count and queues a redraw. OnDraw paints each row band in
 * RowColour, then the icon scaled to kIconSize and two ellipsized text columns. Pointer motion
 * moves the hot row and reports it through on_hot_row_, and a primary-button release reports the
 * row through on_activate_. Open and Close tell the popup manager, and open_ keeps them from doing
 * so twice.
 */
#include "core/address/my_list_wnd.h"

#include <algorithm>

#include "ui/toolkit/lpopup_wnd_manger.h"

namespace zv::address {

namespace {

constexpr std::uint32_t kHotColour = 0xB0D7FF;  // RGB(176, 215, 255)
constexpr std::uint32_t kOddColour = 0xFAFAFA;  // RGB(250, 250, 250)
constexpr std::uint32_t kEvenColour = 0xFFFFFF;
constexpr double kTitleColumnShare = 0.6;

// Splits a 0xRRGGBB value into its three bytes and scales each to cairo's 0..1 range, e.g.
// 0xB0D7FF gives 176/255, 215/255 and 255/255.
void SetSourceRgb(cairo_t* cr, std::uint32_t rgb) {
  cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                       (rgb & 0xFF) / 255.0);
}

void DrawText(cairo_t* cr, PangoLayout* layout, const std::string& text, double x, double width) {
  pango_layout_set_text(layout, text.c_str(), -1);
  // Pango widths are in Pango units, so the pixel width is multiplied by PANGO_SCALE; a negative
  // width, from a column narrower than its margins, is first clamped to 0.
  pango_layout_set_width(layout, static_cast<int>(std::max(0.0, width) * PANGO_SCALE));
  int text_height = 0;
  pango_layout_get_pixel_size(layout, nullptr, &text_height);
  // Centres the line vertically within the row, whose top the caller has already translated to:
  // with kRowHeight 20 and a 14-pixel line, y is 3.
  cairo_move_to(cr, x, (MyListWnd::kRowHeight - text_height) / 2.0);
  pango_cairo_show_layout(cr, layout);
}

}  // namespace

MyListWnd::MyListWnd() {
  window_ = gtk_window_new(GTK_WINDOW_POPUP);
  gtk_window_set_type_hint(GTK_WINDOW(window_), GDK_WINDOW_TYPE_HINT_COMBO);
  gtk_window_set_accept_focus(GTK_WINDOW(window_), FALSE);
  gtk_window_set_keep_above(GTK_WINDOW(window_), TRUE);
  gtk_window_set_title(GTK_WINDOW(window_), "MyListWnd");
  area_ = gtk_drawing_area_new();
  // A drawing area receives no pointer events unless these masks are added, so without them the
  // motion and release handlers below would never run.
  gtk_widget_add_events(area_, GDK_POINTER_MOTION_MASK | GDK_BUTTON_PRESS_MASK |
                                   GDK_BUTTON_RELEASE_MASK | GDK_LEAVE_NOTIFY_MASK);
  gtk_container_add(GTK_CONTAINER(window_), area_);
  // Every handler gets `this` as its data; the destructor destroys the window, and with it the
  // area, so no handler runs after the object is gone.
  g_signal_connect(area_, "draw", G_CALLBACK(OnDraw), this);
  g_signal_connect(area_, "motion-notify-event", G_CALLBACK(OnMotion), this);
  g_signal_connect(area_, "button-release-event", G_CALLBACK(OnRelease), this);
  gtk_widget_show(area_);
}

MyListWnd::~MyListWnd() {
  // The manager forgets this pop-up before the window is destroyed, even when the list is already
  // closed, so it keeps no pointer to a dead object.
  LPopupWndManger::Instance().Forget(this);
  gtk_widget_destroy(window_);
}

// width_ must be set before Resize reads it. Position and size change on every call, but
// registration with the manager and showing happen only when the list was closed.
void MyListWnd::Open(int x, int y, int width) {
  width_ = width;
  gtk_window_move(GTK_WINDOW(window_), x, y);
  Resize();
  if (!open_) {
    LPopupWndManger::Instance().Opened(this);
    open_ = true;
    gtk_widget_show(window_);
  }
}

void MyListWnd::Close() {
  // Closing a closed list does nothing, so the manager is not told twice.
  if (!open_) return;
  open_ = false;
  LPopupWndManger::Instance().Forget(this);
  gtk_widget_hide(window_);
}

void MyListWnd::Resize() {
  // Three rows ask for 60 pixels; an empty list still asks for a height of 1 rather than 0.
  const int height = std::max<int>(1, kRowHeight * static_cast<int>(rows_.size()));
  gtk_widget_set_size_request(area_, width_, height);
  gtk_window_resize(GTK_WINDOW(window_), width_, height);
}

// Returns the row's slot in icons_, or -1 when no lookup is set or it finds no icon. Equal pixbuf
// pointers share one slot, so three rows from one site add a single entry.
int MyListWnd::IconIndexFor(const std::string& address) {
  if (!icon_lookup_) return -1;
  GdkPixbuf* icon = icon_lookup_(address);
  if (!icon) return -1;
  const auto found = std::find(icons_.begin(), icons_.end(), icon);
  if (found != icons_.end()) return static_cast<int>(found - icons_.begin());
  icons_.push_back(icon);
  return static_cast<int>(icons_.size()) - 1;
}

void MyListWnd::SetRows(const std::vector<ListRow>& rows, int hot_row,
                        const std::string& engine_name) {
  // Both tables are rebuilt together, so no icon index refers to an entry from an earlier set.
  rows_.clear();
  icons_.clear();
  for (const ListRow& row : rows) {
    // Only address and visit rows look up an icon; other kinds keep -1 and are drawn without one.
    const bool has_icon = row.kind == RowKind::kAddress || row.kind == RowKind::kVisit;
    rows_.push_back({RowAddressColumnText(row, engine_name), row.title,
                     has_icon ? IconIndexFor(row.address) : -1});
  }
  // hot_row is stored unchecked; RowColour only compares for equality, so -1 or an index past the
  // end highlights nothing.
  hot_row_ = hot_row;
  Resize();
  gtk_widget_queue_draw(area_);
}

void MyListWnd::SetHotRow(int row) {
  // Redraws only on a change, since motion events arrive for every pointer move within one row.
  if (row == hot_row_) return;
  hot_row_ = row;
  gtk_widget_queue_draw(area_);
}

std::uint32_t MyListWnd::RowColour(int row) const {
  if (row == hot_row_) return kHotColour;
  // Rows 1, 3, 5 and so on are light grey and even rows white, so the list is striped; the hot row
  // overrides both.
  return row % 2 == 1 ? kOddColour : kEvenColour;
}

int MyListWnd::RowAt(double y) const {
  // Integer division maps a pixel offset to a row: y 45 gives row 2. The y >= 0 test is needed
  // because the cast truncates toward zero, which would turn y -5 into row 0.
  const int row = static_cast<int>(y) / kRowHeight;
  return y >= 0 && row < static_cast<int>(rows_.size()) ? row : -1;
}

gboolean MyListWnd::OnDraw(GtkWidget* widget, cairo_t* cr, MyListWnd* self) {
  const int width = gtk_widget_get_allocated_width(widget);
  // The title column starts at 60% of the allocated width: at width 400 the first column spans 24
  // to 232 and the title 240 to 396.
  const double title_x = width * kTitleColumnShare;
  // One layout is shared by all rows and unreferenced at the end; the end ellipsis cuts text that
  // is wider than the width DrawText sets.
  PangoLayout* layout = gtk_widget_create_pango_layout(widget, nullptr);
  pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
  for (int i = 0; i < static_cast<int>(self->rows_.size()); ++i) {
    const ShownRow& row = self->rows_[i];
    cairo_save(cr);
    // Each row draws with its top-left corner as the origin, and the save and restore around it
    // undo the shift for the next row.
    cairo_translate(cr, 0, i * kRowHeight);
    SetSourceRgb(cr, self->RowColour(i));
    cairo_rectangle(cr, 0, 0, width, kRowHeight);
    cairo_fill(cr);
    if (row.icon_index >= 0) {
      // Icons of other sizes are scaled into the 16 x 16 cell.
      GdkPixbuf* icon = self->icons_[row.icon_index];
      cairo_save(cr);
      // The icon sits 4 pixels from the left, centred: (20 - 16) / 2 = 2 pixels down.
      cairo_translate(cr, 4, (kRowHeight - kIconSize) / 2.0);
      // The context is scaled, not the pixbuf: a 32 x 32 icon is painted at factor 0.5.
      cairo_scale(cr, static_cast<double>(kIconSize) / gdk_pixbuf_get_width(icon),
                  static_cast<double>(kIconSize) / gdk_pixbuf_get_height(icon));
      gdk_cairo_set_source_pixbuf(cr, icon, 0, 0);
      cairo_paint(cr);
      cairo_restore(cr);
    }
    cairo_set_source_rgb(cr, 0, 0, 0);
    const double text_x = 8 + kIconSize;
    DrawText(cr, layout, row.column0, text_x, title_x - text_x - 8);
    cairo_set_source_rgb(cr, 0.35, 0.35, 0.35);
    DrawText(cr, layout, row.title, title_x, width - title_x - 4);
    cairo_restore(cr);
  }
  g_object_unref(layout);
  return TRUE;
}

gboolean MyListWnd::OnMotion(GtkWidget*, GdkEventMotion* event, MyListWnd* self) {
  const int row = self->RowAt(event->y);
  // A pointer below the last row leaves the hot row as it is, and the callback fires only when the
  // row actually changes.
  if (row >= 0 && row != self->hot_row_) {
    self->SetHotRow(row);
    if (self->on_hot_row_) self->on_hot_row_(row);
  }
  return TRUE;
}

gboolean MyListWnd::OnRelease(GtkWidget*, GdkEventButton* event, MyListWnd* self) {
  const int row = self->RowAt(event->y);
  // Only a primary-button release over a row activates it; the event is consumed in every case.
  if (event->button == 1 && row >= 0 && self->on_activate_) self->on_activate_(row);
  return TRUE;
}

}  // namespace zv::address
