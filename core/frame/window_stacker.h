// WindowStacker: keeps the browser's own top-level windows (dialogs, tool
// windows; not the main frame, menus or tool tips) stacked in the order they
// were shown, the newest on top, by watching every window being mapped and
// unmapped in this process. One per process, installed with the main frame.
// Interface thread only (GTK maps windows on it).
#pragma once

#include <gtk/gtk.h>

#include "core/tabstrip/window_stacking_list.h"

namespace zv {

class WindowStacker {
 public:
  // Starts watching; `mainFrame` is never listed. Calling it again only
  // changes the main frame.
  static void Install(GtkWidget* mainFrame);

 private:
  static gboolean OnMapped(GSignalInvocationHint*, guint count, const GValue* params, gpointer);
  static gboolean OnUnmapped(GSignalInvocationHint*, guint count, const GValue* params, gpointer);
  static void Restack();

  static WindowStackingList list_;
  static GtkWidget* mainFrame_;
  static bool installed_;
};

}  // namespace zv
