/*
 * Keeps a one-step undo for a GtkEntry and handles the Ctrl editing keys. The "changed" handler
 * stores the replaced text in before_change_ and the new text in current_. While any program
 * change is open, that handler ignores changes. EndProgramChange then makes both fields the text
 * as it stands, so text set by the program never becomes the undo step.
 */
#include "core/address/entry_edit_keys.h"

namespace zv::address {

EntryEditKeys::EntryEditKeys(GtkEntry* entry) : entry_(entry) {
  current_ = gtk_entry_get_text(entry_);
  before_change_ = current_;
  g_signal_connect(entry_, "changed", G_CALLBACK(OnChanged), this);
}

EntryEditKeys::~EntryEditKeys() { g_signal_handlers_disconnect_by_data(entry_, this); }

void EntryEditKeys::EndProgramChange() {
  // Program changes may nest; only the outermost end takes the new text.
  if (--program_change_ == 0) {
    current_ = gtk_entry_get_text(entry_);
    before_change_ = current_;
  }
}

void EntryEditKeys::OnChanged(GtkEditable*, EntryEditKeys* self) {
  if (self->program_change_ > 0) return;
  const std::string now = gtk_entry_get_text(self->entry_);
  // A signal that leaves the text unchanged keeps the existing undo step.
  if (now == self->current_) return;
  self->before_change_ = self->current_;
  self->current_ = now;
}

void EntryEditKeys::Undo() {
  // The swap itself becomes the next undo step.
  const std::string restored = before_change_;
  gtk_entry_set_text(entry_, restored.c_str());
  // -1 puts the caret at the end of the restored text.
  gtk_editable_set_position(GTK_EDITABLE(entry_), -1);
}

bool EntryEditKeys::HandleKey(const GdkEventKey* event) {
  const GdkModifierType modifiers = static_cast<GdkModifierType>(
      event->state & gtk_accelerator_get_default_mod_mask());
  // Any extra modifier with Ctrl, such as Shift or Alt, leaves the key to the caller. The
  // lower-casing below still lets a capital keyval from Caps Lock match.
  if (modifiers != GDK_CONTROL_MASK) return false;
  GtkEditable* editable = GTK_EDITABLE(entry_);
  switch (gdk_keyval_to_lower(event->keyval)) {
    case GDK_KEY_a:
      gtk_editable_select_region(editable, 0, -1);
      return true;
    case GDK_KEY_c:
      gtk_editable_copy_clipboard(editable);
      return true;
    case GDK_KEY_v:
      gtk_editable_paste_clipboard(editable);
      return true;
    case GDK_KEY_x:
      gtk_editable_cut_clipboard(editable);
      return true;
    case GDK_KEY_z:
      Undo();
      return true;
    default:
      return false;
  }
}

}  // namespace zv::address
