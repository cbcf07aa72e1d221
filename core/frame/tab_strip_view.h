// TabStripView: draws the tab buttons of a TabStripModel from the skin
// ("TabSelect.png", "TabUnselect.png", "TabClose.png", "TabLocked.png",
// default icon "Favicon/newpage.ico"), followed by the new-tab button
// ("TabAdd.png", with its hover and pressed looks); a tab with a site icon shows that instead of the default
// icon. It turns mouse input into strip actions: activate, close
// mark, drag to reorder, right-click menu, new tab.
// The view observes the model and owns only its GTK drawing area.
// Interface thread only.
#pragma once

#include <gtk/gtk.h>

#include <functional>

#include "core/tabstrip/tab_strip_model.h"
#include "ui/skin/skin_image.h"

namespace zv {

class TabStripView : public TabStripObserver {
 public:
  struct Handlers {
    std::function<void(TabId)> activate;
    std::function<void(TabId)> close;  // close mark of an unlocked tab
    std::function<void(TabId, const GdkEvent*)> contextMenu;
    std::function<void()> newTab;
    // The tab's site icon; null (or no lookup) draws the default icon.
    std::function<GdkPixbuf*(TabId)> icon;
  };

  TabStripView(TabStripModel& model, Handlers handlers);
  ~TabStripView() override;
  TabStripView(const TabStripView&) = delete;
  TabStripView& operator=(const TabStripView&) = delete;

  GtkWidget* widget() const { return area_; }

  void OnTabStripChanged(const TabStripChange& change) override;

 private:
  static gboolean OnDraw(GtkWidget* widget, cairo_t* cr, gpointer self);
  static void OnSizeAllocate(GtkWidget* widget, GdkRectangle* allocation, gpointer self);
  static gboolean OnButtonPress(GtkWidget* widget, GdkEventButton* event, gpointer self);
  static gboolean OnButtonRelease(GtkWidget* widget, GdkEventButton* event, gpointer self);
  static gboolean OnMotion(GtkWidget* widget, GdkEventMotion* event, gpointer self);
  static gboolean OnLeave(GtkWidget* widget, GdkEventCrossing* event, gpointer self);
  // The new-tab button's look: a frame of its strip.
  enum AddLook : int { kAddNormal = 0, kAddHover = 1, kAddPressed = 2 };
  void SetAddLook(int look);

  void DrawButton(cairo_t* cr, const TabStripModel::Button& button, int height) const;
  // The close (or lock) mark's rectangle inside a button.
  GdkRectangle MarkRect(const TabStripModel::Button& button, int height) const;
  // The new-tab button's rectangle, right after the last tab.
  GdkRectangle AddButtonRect(int height) const;

  TabStripModel& model_;
  Handlers handlers_;
  GtkWidget* area_ = nullptr;
  skin::SkinImage selected_, unselected_, closeMark_, lockedMark_, defaultIcon_, addButton_;
  std::optional<TabId> pressed_;
  int addLook_ = kAddNormal;
  double pressX_ = 0;
  bool dragMoved_ = false;
};

}  // namespace zv
