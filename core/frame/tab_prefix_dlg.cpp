/*
 * Shows a modal note editor pre-filled with the current note, and returns the entry's text only
 * when the dialog answers OK.
 */
#include "core/frame/tab_prefix_dlg.h"

#include "core/frame/ok_cancel_dialog.h"

namespace zv {

std::optional<std::string> CTabPrefixDlg::Ask(GtkWindow* parent, const std::string& currentNote) {
  GtkWidget* dialog = NewOkCancelDialog("标签备注", parent);
  GtkWidget* content = gtk_dialog_get_content_area(GTK_DIALOG(dialog));
  GtkWidget* row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 6);
  GtkWidget* entry = gtk_entry_new();
  gtk_entry_set_text(GTK_ENTRY(entry), currentNote.c_str());
  // Enter in the entry gives the default response, OK.
  gtk_entry_set_activates_default(GTK_ENTRY(entry), TRUE);
  gtk_box_pack_start(GTK_BOX(row), gtk_label_new("标签备注："), FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(row), entry, TRUE, TRUE, 0);
  gtk_box_pack_start(GTK_BOX(content), row, TRUE, TRUE, 0);
  gtk_widget_show_all(content);

  std::optional<std::string> note;
  // The text is copied into the optional before the dialog, and the entry's buffer with it, is
  // destroyed.
  if (gtk_dialog_run(GTK_DIALOG(dialog)) == GTK_RESPONSE_OK)
    note = gtk_entry_get_text(GTK_ENTRY(entry));
  gtk_widget_destroy(dialog);
  return note;
}

}  // namespace zv
