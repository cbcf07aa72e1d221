/*
 * Keeps the process's own plain top-level windows stacked in the order they were shown, by hooking
 * the map and unmap signals that every GtkWidget emits. Each hook filters the emitting widget down
 * to a top-level window other than the main frame and reports it to the shared WindowStackingList.
 * After a map the list decides whether a restack is needed; if so, every listed window is
 * re-ordered from the top down. All state is static and shared, so there is one list per process.
 */
#include "core/frame/window_stacker.h"

namespace zv {

WindowStackingList WindowStacker::list_;
GtkWidget* WindowStacker::mainFrame_ = nullptr;
bool WindowStacker::installed_ = false;

namespace {

GtkWidget* ListedWindow(guint count, const GValue* params, GtkWidget* mainFrame) {
  // params[0] holds the emitting instance; without it there is nothing to test.
  if (count < 1) return nullptr;
  GObject* object = static_cast<GObject*>(g_value_get_object(&params[0]));
  if (!GTK_IS_WINDOW(object)) return nullptr;
  GtkWidget* widget = GTK_WIDGET(object);
  // Pop-up type windows (menus, tool tips) stack themselves.
  if (widget == mainFrame || gtk_window_get_window_type(GTK_WINDOW(widget)) != GTK_WINDOW_TOPLEVEL)
    return nullptr;
  return widget;
}

}  // namespace

void WindowStacker::Install(GtkWidget* mainFrame) {
  mainFrame_ = mainFrame;
  if (installed_) return;
  installed_ = true;
  // The hooks fire for every widget in the process, so ListedWindow filters them; installed_ keeps
  // a repeated Install from adding a second pair.
  g_signal_add_emission_hook(g_signal_lookup("map", GTK_TYPE_WIDGET), 0, OnMapped, nullptr, nullptr);
  g_signal_add_emission_hook(g_signal_lookup("unmap", GTK_TYPE_WIDGET), 0, OnUnmapped, nullptr,
                             nullptr);
}

gboolean WindowStacker::OnMapped(GSignalInvocationHint*, guint count, const GValue* params, gpointer) {
  if (GtkWidget* widget = ListedWindow(count, params, mainFrame_))
    if (list_.Shown(reinterpret_cast<WindowStackingList::Handle>(widget))) Restack();
  // Returning FALSE would remove the hook after its first run.
  return TRUE;  // keep the hook
}

gboolean WindowStacker::OnUnmapped(GSignalInvocationHint*, guint count, const GValue* params,
                                   gpointer) {
  if (GtkWidget* widget = ListedWindow(count, params, mainFrame_))
    list_.Hidden(reinterpret_cast<WindowStackingList::Handle>(widget));
  return TRUE;
}

void WindowStacker::Restack() {
  GdkWindow* above = nullptr;
  for (WindowStackingList::Handle handle : list_.TopDown()) {
    GdkWindow* window = gtk_widget_get_window(reinterpret_cast<GtkWidget*>(handle));
    if (!window) continue;
    // The first, newest window is raised; each later one is restacked just below the previous one.
    // Unrealized windows are skipped without breaking the chain.
    if (above)
      gdk_window_restack(window, above, FALSE);
    else
      gdk_window_raise(window);
    above = window;
  }
}

}  // namespace zv
