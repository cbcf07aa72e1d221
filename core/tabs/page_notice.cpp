/*
 * Builds a centered box with a label above a reload button whose click runs the caller's callback,
 * which is kept on the heap for the life of the button's signal connection.
 */
#include "core/tabs/page_notice.h"

#include <gtk/gtk.h>

namespace zv::tabs {
namespace {

// Calls the std::function stored at connect time; an empty one does nothing.
void OnClicked(GtkButton*, gpointer data) {
  auto* callback = static_cast<std::function<void()>*>(data);
  if (*callback) (*callback)();
}

void FreeCallback(gpointer data, GClosure*) { delete static_cast<std::function<void()>*>(data); }

}  // namespace

GtkWidget* CreatePageNotice(std::function<void()> on_reload) {
  GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 12);
  gtk_widget_set_halign(box, GTK_ALIGN_CENTER);
  gtk_widget_set_valign(box, GTK_ALIGN_CENTER);
  GtkWidget* label = gtk_label_new(kPageGoneText);
  GtkWidget* button = gtk_button_new_with_label(kReloadButtonText);
  gtk_widget_set_name(button, kReloadButtonName);
  gtk_widget_set_halign(button, GTK_ALIGN_CENTER);
  // GLib calls FreeCallback when this handler is dropped, which deletes the heap copy.
  g_signal_connect_data(button, "clicked", G_CALLBACK(OnClicked), new std::function<void()>(std::move(on_reload)),
                        FreeCallback, GConnectFlags(0));
  gtk_box_pack_start(GTK_BOX(box), label, FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(box), button, FALSE, FALSE, 0);
  gtk_widget_show_all(box);
  return box;
}

}  // namespace zv::tabs
