/*
 * Runs a private GLib main context on its own thread, so tests can serve endpoints there while the
 * test thread blocks in sends. The constructor waits until the thread has made the context its
 * default. Run hands work to that context and blocks until it is done. IterateUntil instead drives
 * a context on the caller's own thread.
 */
#include "tests/platform/loop_thread.h"

#include <future>

namespace zv::test {

LoopThread::LoopThread()
    : context_(g_main_context_new()), loop_(g_main_loop_new(context_, FALSE)) {
  // `started` lives on this stack frame; the wait at the end keeps it alive until the new thread
  // has set it.
  std::promise<void> started;
  thread_ = std::thread([this, &started] {
    g_main_context_push_thread_default(context_);
    // This is reached only after the push above, so the constructor returns once the context is
    // this thread's default.
    g_main_context_invoke(context_, [](gpointer p) {
      static_cast<std::promise<void>*>(p)->set_value();
      return G_SOURCE_REMOVE;
    }, &started);
    g_main_loop_run(loop_);
    g_main_context_pop_thread_default(context_);
  });
  started.get_future().wait();
}

LoopThread::~LoopThread() {
  // Quit ends g_main_loop_run, which lets the thread pop its default and be joined before the loop
  // and context are freed.
  g_main_loop_quit(loop_);
  thread_.join();
  g_main_loop_unref(loop_);
  g_main_context_unref(context_);
}

void LoopThread::Run(const std::function<void()>& work) {
  std::promise<void> done;
  // `job` and the objects it points to live on this stack; waiting on `done` keeps them valid
  // until the callback has finished.
  auto job = std::make_pair(&work, &done);
  g_main_context_invoke(context_, [](gpointer p) {
    auto* j = static_cast<decltype(job)*>(p);
    (*j->first)();
    j->second->set_value();
    return G_SOURCE_REMOVE;
  }, &job);
  done.get_future().wait();
}

bool IterateUntil(GMainContext* context, const std::function<bool()>& done,
                  std::chrono::milliseconds timeout) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  // `done` is tested before the deadline, so a condition that is already true returns true even
  // with a zero time-out.
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    // Non-blocking iteration with a 1 ms pause, so `done` is rechecked at least once per
    // millisecond of waiting.
    g_main_context_iteration(context, FALSE);
    g_usleep(1000);
  }
  return true;
}

}  // namespace zv::test
