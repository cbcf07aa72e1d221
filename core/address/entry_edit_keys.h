// EntryEditKeys: the editing keys an edit box handles itself, so that they
// never reach the frame's shortcuts: Ctrl+A selects all, Ctrl+C copies,
// Ctrl+V pastes, Ctrl+X cuts and Ctrl+Z undoes the last change (pressed
// again it brings the change back, as a one-step undo does).
//
// Attach one to a GtkEntry that outlives it (its owner keeps a reference).
// Interface thread only.
#pragma once

#include <gtk/gtk.h>

#include <string>

namespace zv::address {

class EntryEditKeys {
public:
  explicit EntryEditKeys(GtkEntry* entry);
  ~EntryEditKeys();
  EntryEditKeys(const EntryEditKeys&) = delete;
  EntryEditKeys& operator=(const EntryEditKeys&) = delete;

  // Handles `event` when it is one of the keys above; true when it was.
  bool HandleKey(const GdkEventKey* event);

  // Call before a change that must not become the undo step (text set by
  // the program) and after it.
  void BeginProgramChange() { ++program_change_; }
  void EndProgramChange();

private:
  static void OnChanged(GtkEditable* editable, EntryEditKeys* self);
  void Undo();

  GtkEntry* entry_;
  std::string before_change_;  // the text the last user change replaced
  std::string current_;        // the text as it stands
  int program_change_ = 0;
};

}  // namespace zv::address
