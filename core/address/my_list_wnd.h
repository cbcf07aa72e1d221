// MyListWnd: the address bar's pop-up list, a borderless top-level window
// below the bar that shows rows in two columns (action prefix and address
// with the site icon, then the title), highlights the hot row under the
// mouse and reports clicks.
//
// It is one of the toolkit's pop-ups: opening it closes any other, and the
// pop-up manager may close it. It never takes the keyboard focus, which
// stays in the address box. Owned by LAddressBox; interface thread only.
#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <string>
#include <vector>

#include "core/address/list_row.h"
#include "ui/toolkit/ipopup_wnd.h"

namespace zv::address {

class MyListWnd : public IPopupWnd {
public:
  static constexpr int kRowHeight = 20;
  static constexpr int kIconSize = 16;

  // The site icon shown for a page address (owned by the icon cache; the
  // same image for pages that share an icon), or null for none.
  using IconLookup = std::function<GdkPixbuf*(const std::string& address)>;
  using RowHandler = std::function<void(int row)>;

  MyListWnd();
  ~MyListWnd() override;
  MyListWnd(const MyListWnd&) = delete;
  MyListWnd& operator=(const MyListWnd&) = delete;

  void set_icon_lookup(IconLookup lookup) { icon_lookup_ = std::move(lookup); }
  void set_on_hot_row(RowHandler handler) { on_hot_row_ = std::move(handler); }
  void set_on_activate(RowHandler handler) { on_activate_ = std::move(handler); }

  // Shows the list with its top-left corner at (x, y) on the screen and
  // `width` wide, as the current pop-up.
  void Open(int x, int y, int width);
  // IPopupWnd: hides the list.
  void Close() override;
  bool is_open() const { return open_; }

  // Shows `rows`; search rows name `engine_name`. The window height follows
  // the number of rows.
  void SetRows(const std::vector<ListRow>& rows, int hot_row, const std::string& engine_name);
  void SetHotRow(int row);

  GtkWidget* window() const { return window_; }
  // The distinct icon images in use (rows share them).
  std::size_t icon_image_count() const { return icons_.size(); }
  // Background colour of a row as drawn (0xRRGGBB).
  std::uint32_t RowColour(int row) const;

private:
  struct ShownRow {
    std::string column0;
    std::string title;
    int icon_index = -1;
  };

  static gboolean OnDraw(GtkWidget* widget, cairo_t* cr, MyListWnd* self);
  static gboolean OnMotion(GtkWidget* widget, GdkEventMotion* event, MyListWnd* self);
  static gboolean OnRelease(GtkWidget* widget, GdkEventButton* event, MyListWnd* self);
  int RowAt(double y) const;
  int IconIndexFor(const std::string& address);
  void Resize();

  GtkWidget* window_ = nullptr;
  GtkWidget* area_ = nullptr;
  IconLookup icon_lookup_;
  RowHandler on_hot_row_;
  RowHandler on_activate_;
  std::vector<ShownRow> rows_;
  std::vector<GdkPixbuf*> icons_;  // one per distinct icon, borrowed
  int hot_row_ = -1;
  int width_ = 0;
  bool open_ = false;
};

}  // namespace zv::address
