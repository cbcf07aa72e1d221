#include "core/frame/main_close_dlg.h"

#include <glib.h>

namespace zv {

CMainCloseDlg::Answer CMainCloseDlg::Ask(GtkWindow* parent, int tabCount) {
  GtkWidget* dialog = gtk_dialog_new_with_buttons("Qv浏览器", parent,
                                                  static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL |
                                                                              GTK_DIALOG_DESTROY_WITH_PARENT),
                                                  "确定", GTK_RESPONSE_OK, "取消",
                                                  GTK_RESPONSE_CANCEL, nullptr);
  gtk_window_set_resizable(GTK_WINDOW(dialog), FALSE);
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);

  GtkWidget* content = gtk_dialog_get_content_area(GTK_DIALOG(dialog));
  gtk_container_set_border_width(GTK_CONTAINER(content), 12);
  gtk_box_set_spacing(GTK_BOX(content), 12);

  GtkWidget* row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 12);
  GtkWidget* icon = gtk_image_new_from_icon_name("dialog-question", GTK_ICON_SIZE_DIALOG);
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
  answer.close = gtk_dialog_run(GTK_DIALOG(dialog)) == GTK_RESPONSE_OK;
  answer.dontAskAgain = answer.close && gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(check));
  gtk_widget_destroy(dialog);
  return answer;
}

}  // namespace zv
