// SparePage: one page host kept ready for the browser's next tab.
//
// Once the browser has shown a page, and only while its interface thread is
// idle, it makes a hidden tab window that belongs to no tab and starts the
// usual page host for it. That host sets up GTK and WebKit, starts its web
// process, reports ready and waits for a start text. A new tab with an
// address takes the spare instead of starting a page host of its own; the
// next spare follows later, again when idle. A spare whose host died is
// dropped and replaced. The spare is never in the tab list, so it shows in
// no tab strip, History or closed list.
//
// Owned by CMDIClient, which makes its windows and hands it the spare's
// messages. Interface thread only.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

namespace zv::tabs {

class CChildTab;

class SparePage {
public:
  // `make_window` makes a realized tab window without owner in the client
  // area (nullptr when it cannot); `launch` starts a page host for a tab
  // window id.
  using WindowMaker = std::function<std::unique_ptr<CChildTab>()>;
  using Launcher = std::function<bool(std::uint64_t tab_window)>;

  // How long after a page completed (or a spare went) the next spare is
  // made, so that it never competes with a page that is loading.
  static constexpr std::chrono::milliseconds kAfterPageComplete{250};
  // A spare taken by a tab is followed by a new one after this at the
  // latest, even if no page completes meanwhile.
  static constexpr std::chrono::milliseconds kAfterTaken{5000};
  // A spare whose page host has not reported ready by then is dropped.
  static constexpr std::chrono::milliseconds kReadyDeadline{30000};

  SparePage(WindowMaker make_window, Launcher launch);
  ~SparePage();
  SparePage(const SparePage&) = delete;
  SparePage& operator=(const SparePage&) = delete;

  // Makes a spare `delay` from now once the loop is idle, unless there is
  // one already; an earlier request wins over a later one.
  void Schedule(std::chrono::milliseconds delay);

  // No new spare from now on (the browser is closing).
  void Stop();

  // The spare's window for a new tab, or nullptr when there is no spare
  // that is alive; a spare whose host has not reported ready yet is taken
  // too while it is young. The caller sets the owner.
  std::unique_ptr<CChildTab> Take();

  // The spare's window (nullptr when there is none).
  CChildTab* window() const { return window_.get(); }

private:
  using Clock = std::chrono::steady_clock;

  void Make();
  bool Alive() const;
  void CancelTimers();
  static int OnDue(void* self);
  static int OnIdle(void* self);

  WindowMaker make_window_;
  Launcher launch_;
  std::unique_ptr<CChildTab> window_;
  Clock::time_point launched_;
  Clock::time_point due_;
  unsigned timer_ = 0;
  unsigned idle_ = 0;
  bool stopped_ = false;
};

}  // namespace zv::tabs
