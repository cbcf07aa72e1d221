/*
 * Builds a modal OK/Cancel dialog with a question icon, a message holding the tab count and a
 * check box. It runs the dialog, reads the choice, destroys the dialog and returns the answer.
 */
#include "core/frame/main_close_dlg.h"

#include "core/frame/ok_cancel_dialog.h"

#include <glib.h>

namespace zv {

CMainCloseDlg::Answer CMainCloseDlg::Ask(GtkWindow* parent, int tabCount) {
  GtkWidget* dialog = NewOkCancelDialog("Qv浏览器", parent);
  GtkWidget* content = gtk_dialog_get_content_area(GTK_DIALOG(dialog));
  gtk_box_set_spacing(GTK_BOX(content), 12);

  GtkWidget* row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 12);
  GtkWidget* icon = gtk_image_new_from_icon_name("dialog-question", GTK_ICON_SIZE_DIALOG);
  // g_strdup_printf allocates, and gtk_label_new copies the text, so the buffer is freed right
  // after the label is made.
  gchar* text = g_strdup_printf("当前打开了%d个标签，您确定要全部关闭它们吗？", tabCount);
  GtkWidget* label = gtk_label_new(text);
  g_free(text);
  gtk_box_pack_start(GTK_BOX(row), icon, FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(row), label, TRUE, TRUE, 0);
  gtk_box_pack_start(GTK_BOX(content), row, TRUE, TRUE, 0);

  GtkWidget* check = gtk_check_button_new_with_label("下次不再提醒我");
  gtk_box_pack_start(GTK_BOX(content), check, FALSE, FALSE, 0);
  gtk_widget_show_all(content);

  Answer answer;
  // gtk_dialog_run blocks in a nested main loop. Any response other than OK, including closing the
  // dialog's window, counts as not closing.
  answer.close = gtk_dialog_run(GTK_DIALOG(dialog)) == GTK_RESPONSE_OK;
  // The check box only counts when the user confirmed, so cancelling never sets the don't-ask
  // flag.
  answer.dontAskAgain = answer.close && gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(check));
  gtk_widget_destroy(dialog);
  return answer;
}

}  // namespace zv
