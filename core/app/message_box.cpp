/*
 * Builds a modal GTK dialog, blocks until the user closes it, then destroys it.
 */
#include "core/app/message_box.h"

#include <gtk/gtk.h>

namespace zv::app {

void ShowMessageBox(const std::string& text, const std::string& caption, MessageIcon icon) {
  // Passing the text through "%s" keeps any percent signs in it from being read as format
  // directives.
  GtkWidget* dialog = gtk_message_dialog_new(
      nullptr, GTK_DIALOG_MODAL, icon == MessageIcon::kError ? GTK_MESSAGE_ERROR : GTK_MESSAGE_WARNING,
      GTK_BUTTONS_OK, "%s", text.c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), caption.c_str());
  gtk_dialog_run(GTK_DIALOG(dialog));
  gtk_widget_destroy(dialog);
}

}  // namespace zv::app
