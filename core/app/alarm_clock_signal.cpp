/*
 * Releases the alarm clock's semaphore once when no browser main window of any process remains.
 */
#include "core/app/alarm_clock_signal.h"

#include "platform/named_semaphore.h"
#include "platform/window_class_marker.h"

namespace zv::app {

void SignalAlarmClockIfLastWindow() {
  if (WindowOfClassExists(kMainWindowClass)) return;
  if (auto semaphore = NamedSemaphore::Open(kAlarmClockSemaphore)) semaphore->Release();
}

}  // namespace zv::app
