#include "core/tabs/spare_page.h"

#include <glib.h>

#include "core/tabs/child_tab.h"

namespace zv::tabs {

SparePage::SparePage(WindowMaker make_window, Launcher launch)
    : make_window_(std::move(make_window)), launch_(std::move(launch)) {}

SparePage::~SparePage() {
  CancelTimers();
  // Destroying the window ends the spare's page host with it.
  window_.reset();
}

void SparePage::CancelTimers() {
  if (timer_) g_source_remove(timer_);
  if (idle_) g_source_remove(idle_);
  timer_ = idle_ = 0;
}

bool SparePage::Alive() const {
  if (!window_ || window_->page_gone()) return false;
  return window_->page_window() != 0 || Clock::now() - launched_ < kReadyDeadline;
}

void SparePage::Stop() {
  stopped_ = true;
  CancelTimers();
}

void SparePage::Schedule(std::chrono::milliseconds delay) {
  if (stopped_ || Alive()) return;
  Clock::time_point due = Clock::now() + delay;
  if ((timer_ || idle_) && due_ <= due) return;
  CancelTimers();
  due_ = due;
  timer_ = g_timeout_add(static_cast<guint>(delay.count()), reinterpret_cast<GSourceFunc>(OnDue), this);
}

int SparePage::OnDue(void* data) {
  auto* self = static_cast<SparePage*>(data);
  self->timer_ = 0;
  // Below every event and redraw: the spare waits until the browser has
  // nothing else to do.
  self->idle_ = g_idle_add_full(G_PRIORITY_LOW, reinterpret_cast<GSourceFunc>(OnIdle), self, nullptr);
  return G_SOURCE_REMOVE;
}

int SparePage::OnIdle(void* data) {
  auto* self = static_cast<SparePage*>(data);
  self->idle_ = 0;
  self->Make();
  return G_SOURCE_REMOVE;
}

void SparePage::Make() {
  if (Alive()) return;
  window_.reset();
  std::unique_ptr<CChildTab> window = make_window_();
  if (!window || !window->window_id()) return;
  // A spare whose host goes is replaced; the window itself stays until
  // then, as GTK is still inside its signal.
  window->set_on_page_gone([this] { Schedule(kAfterPageComplete); });
  window->set_awaits_start(true);
  launched_ = Clock::now();
  if (launch_(window->window_id())) window_ = std::move(window);
}

std::unique_ptr<CChildTab> SparePage::Take() {
  if (!Alive()) {
    // Dropped here rather than in its own signal handler.
    window_.reset();
    return nullptr;
  }
  window_->set_on_page_gone({});
  return std::move(window_);
}

}  // namespace zv::tabs
