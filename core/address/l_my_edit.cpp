/*
 * Wraps a GtkEntry the object owns. EntryEditKeys sees every key first, Enter hands the untrimmed
 * text to the handler, and gaining focus selects all the text.
 */
#include "core/address/l_my_edit.h"

namespace zv::address {

LMyEdit::LMyEdit() {
  entry_ = GTK_ENTRY(gtk_entry_new());
  // The sunk reference is the one the destructor drops after destroying the widget.
  g_object_ref_sink(entry_);
  gtk_widget_set_name(GTK_WIDGET(entry_), "LMyEdit");
  edit_keys_ = std::make_unique<EntryEditKeys>(entry_);
  g_signal_connect(entry_, "key-press-event", G_CALLBACK(OnKeyPress), this);
  g_signal_connect(entry_, "focus-in-event", G_CALLBACK(OnFocusIn), this);
  gtk_widget_show(GTK_WIDGET(entry_));
}

LMyEdit::~LMyEdit() {
  g_signal_handlers_disconnect_by_data(entry_, this);
  edit_keys_.reset();
  gtk_widget_destroy(GTK_WIDGET(entry_));
  g_object_unref(entry_);
}

gboolean LMyEdit::OnKeyPress(GtkWidget*, GdkEventKey* event, LMyEdit* self) {
  if (self->edit_keys_->HandleKey(event)) return TRUE;
  if (event->keyval == GDK_KEY_Return || event->keyval == GDK_KEY_KP_Enter) {
    if (self->on_enter_) self->on_enter_(self->Text());
    // Enter is consumed even when no handler is set.
    return TRUE;
  }
  return FALSE;
}

gboolean LMyEdit::OnFocusIn(GtkWidget*, GdkEvent*, LMyEdit* self) {
  gtk_editable_select_region(GTK_EDITABLE(self->entry_), 0, -1);
  // FALSE lets GTK's default focus handling run after the selection.
  return FALSE;
}

}  // namespace zv::address
