// Modal message boxes of the browser process, shown before any main window
// exists (start-up failures). GTK must be initialised; interface thread only.
#pragma once

#include <string>

namespace zv::app {

enum class MessageIcon { kError, kWarning };

// Shows `text` in a modal box titled `caption` with one OK button and waits
// until the user closes it.
void ShowMessageBox(const std::string& text, const std::string& caption, MessageIcon icon);

}  // namespace zv::app
