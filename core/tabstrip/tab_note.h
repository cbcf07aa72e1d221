// Tab notes: the short text a user puts in front of a tab's title
// ("note: title"). Pure string rules shared by the note dialog and the
// tab buttons.
#pragma once

#include <string>

namespace zv {

// The note shown for editing: the prefix up to its last ':', or the whole
// prefix when it has none.
std::string NoteFromPrefix(const std::string& prefix);

// The prefix stored for an entered note: the note followed by ": ", or
// nothing when the note is empty (an empty note clears the prefix).
std::string PrefixFromNote(const std::string& note);

// What the tab button shows.
std::string TabButtonText(const std::string& prefix, const std::string& title);

}  // namespace zv
