/*
 * Converts between a tab's title prefix and its editable note: PrefixFromNote("x") gives "x: ",
 * and NoteFromPrefix turns that back into "x".
 */
#include "core/tabstrip/tab_note.h"

namespace zv {

std::string NoteFromPrefix(const std::string& prefix) {
  const auto colon = prefix.rfind(':');
  return colon == std::string::npos ? prefix : prefix.substr(0, colon);
}

std::string PrefixFromNote(const std::string& note) {
  return note.empty() ? std::string() : note + ": ";
}

}  // namespace zv
