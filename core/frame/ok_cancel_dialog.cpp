/*
 * Builds the frame's shared question dialog; callers pack their widgets into the content area, run
 * it, and destroy it themselves.
 */
#include "core/frame/ok_cancel_dialog.h"

namespace zv {

GtkWidget* NewOkCancelDialog(const char* title, GtkWindow* parent) {
  GtkWidget* dialog = gtk_dialog_new_with_buttons(
      title, parent, static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
      "确定", GTK_RESPONSE_OK, "取消", GTK_RESPONSE_CANCEL, nullptr);
  gtk_window_set_resizable(GTK_WINDOW(dialog), FALSE);
  // An entry set to activate the default thus answers "确定" on Enter.
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
  GtkWidget* content = gtk_dialog_get_content_area(GTK_DIALOG(dialog));
  gtk_container_set_border_width(GTK_CONTAINER(content), 12);
  return dialog;
}

}  // namespace zv
