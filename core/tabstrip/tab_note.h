// Tab notes: the short text a user puts in front of a tab's title
// ("note: title"). Pure string rules of the tab note dialog; the tab
// record puts the prefix in front of its title.
#pragma once

#include <string>

namespace zv {

// The note shown for editing: the prefix up to its last ':', or the whole
// prefix when it has none.
std::string NoteFromPrefix(const std::string& prefix);

// The prefix stored for an entered note: the note followed by ": ", or
// nothing when the note is empty (an empty note clears the prefix).
std::string PrefixFromNote(const std::string& note);

}  // namespace zv
