/*
 * A GLib timer calls OnTimer every interval. It asks through `ask_` unless a question is still
 * open; the reply clears `asking_` and feeds OnAnswer. OnAnswer changes `hung_` and calls
 * `on_change_` only when the state flips. The destructor sets `alive_` false, so replies arriving
 * after it are dropped.
 */
#include "core/tabs/hang_watchdog.h"

#include <glib.h>

namespace zv::tabs {

HangWatchdog::HangWatchdog(Ask ask, OnChange on_change, std::chrono::milliseconds interval)
    : ask_(std::move(ask)), on_change_(std::move(on_change)) {
  timer_ = g_timeout_add(static_cast<guint>(interval.count()), &HangWatchdog::OnTimer, this);
}

HangWatchdog::~HangWatchdog() {
  *alive_ = false;
  if (timer_) g_source_remove(timer_);
}

int HangWatchdog::OnTimer(void* data) {
  auto* self = static_cast<HangWatchdog*>(data);
  // Ticks while waiting for an answer are skipped; a question that never returns stops further
  // questions.
  if (self->asking_) return G_SOURCE_CONTINUE;
  self->asking_ = true;
  std::weak_ptr<bool> alive = self->alive_;
  self->ask_([self, alive](Answer answer) {
    auto still = alive.lock();
    if (!still || !*still) return;
    self->asking_ = false;
    self->OnAnswer(answer);
  });
  return G_SOURCE_CONTINUE;
}

void HangWatchdog::OnAnswer(Answer answer) {
  // A page without a web process (starting, or crashed) is not hung: the
  // crash has its own notice.
  bool hung = answer == Answer::kUnanswered;
  // While live, kNoProcess changes nothing. While hung, it falls through with `hung` false, so the
  // hung state ends and is reported.
  if (answer == Answer::kNoProcess && !hung_) return;
  if (hung == hung_) return;
  hung_ = hung;
  if (on_change_) on_change_(hung);
}

}  // namespace zv::tabs
