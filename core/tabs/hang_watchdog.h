// HangWatchdog: decides whether a page still answers. Every poll interval
// it asks the page (one question at a time); an unanswered question makes
// the page hung, the next answer makes it live again. Each change is
// reported once.
//
// The question itself (a ping to the page's web process with its own
// deadline) is given by the owner, so the decision can be driven without
// WebKit. Runs on the thread of the default GLib main context; callbacks
// arriving after destruction are ignored.
#pragma once

#include <chrono>
#include <functional>
#include <memory>

namespace zv::tabs {

class HangWatchdog {
public:
  enum class Answer { kAnswered, kUnanswered, kNoProcess };
  using Ask = std::function<void(std::function<void(Answer)> reply)>;
  using OnChange = std::function<void(bool hung)>;

  static constexpr std::chrono::milliseconds kPollInterval{500};
  // How long the owner's question may wait before it counts as unanswered.
  static constexpr std::chrono::milliseconds kAnswerDeadline{1500};

  HangWatchdog(Ask ask, OnChange on_change, std::chrono::milliseconds interval = kPollInterval);
  ~HangWatchdog();
  HangWatchdog(const HangWatchdog&) = delete;
  HangWatchdog& operator=(const HangWatchdog&) = delete;

  bool hung() const { return hung_; }
  // Feeds one answer (what the timer's question does); public for tests.
  void OnAnswer(Answer answer);

private:
  static int OnTimer(void* self);

  Ask ask_;
  OnChange on_change_;
  unsigned timer_ = 0;
  bool asking_ = false;
  bool hung_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace zv::tabs
