// The browser's side of the alarm clock's lifetime: the alarm clock lives
// while any browser main window exists, and the last browser window to
// close wakes its semaphore once so that it can end.
#pragma once

namespace zv::app {

inline constexpr const char* kMainWindowClass = "Plexoge_brevaltuno";
inline constexpr const char* kAlarmClockSemaphore = "Semaphore.PlexoClock";

// Call after this process's main window and its class marker are gone:
// when no main window of any browser process is left, releases the alarm
// clock's semaphore once. Nothing happens when no alarm clock runs.
void SignalAlarmClockIfLastWindow();

}  // namespace zv::app
