// LMyEdit: the browser's single-line edit box (the search box of the top
// panel). Enter reports the whole text, untrimmed; Ctrl+A/C/V/X/Z are
// handled inside the box; getting the focus selects all the text.
//
// Owns its GtkEntry (widget()); interface thread only.
#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <memory>
#include <string>

#include "core/address/entry_edit_keys.h"

namespace zv::address {

class LMyEdit {
public:
  using EnterHandler = std::function<void(const std::string& text)>;

  LMyEdit();
  ~LMyEdit();
  LMyEdit(const LMyEdit&) = delete;
  LMyEdit& operator=(const LMyEdit&) = delete;

  GtkWidget* widget() const { return GTK_WIDGET(entry_); }
  GtkEntry* entry() const { return entry_; }
  std::string Text() const { return gtk_entry_get_text(entry_); }
  void set_on_enter(EnterHandler handler) { on_enter_ = std::move(handler); }

private:
  static gboolean OnKeyPress(GtkWidget* widget, GdkEventKey* event, LMyEdit* self);
  static gboolean OnFocusIn(GtkWidget* widget, GdkEvent* event, LMyEdit* self);

  GtkEntry* entry_ = nullptr;
  std::unique_ptr<EntryEditKeys> edit_keys_;
  EnterHandler on_enter_;
};

}  // namespace zv::address
