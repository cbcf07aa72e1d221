// A GLib main loop on a thread of its own, for tests that need an
// endpoint served while the test thread sends to it.
#pragma once

#include <glib.h>

#include <chrono>
#include <functional>
#include <thread>

namespace zv::test {

class LoopThread {
 public:
  LoopThread();
  ~LoopThread();
  LoopThread(const LoopThread&) = delete;
  LoopThread& operator=(const LoopThread&) = delete;

  GMainContext* context() const { return context_; }
  // Runs `work` on the loop thread and waits for it.
  void Run(const std::function<void()>& work);

 private:
  GMainContext* context_;
  GMainLoop* loop_;
  std::thread thread_;
};

// Iterates `context` on the calling thread until `done` or the time-out.
bool IterateUntil(GMainContext* context, const std::function<bool()>& done,
                  std::chrono::milliseconds timeout = std::chrono::seconds(10));

}  // namespace zv::test
