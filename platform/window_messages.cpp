/*
 * Implements the sending side: SendWindowMessage connects to the window's socket, writes a Send
 * frame and reads until a Reply frame arrives. Every wait goes through poll together with the
 * descriptors of this thread's endpoints, which NestedSendService serves in the meantime. Posts go
 * through a process-wide PostConnections cache that keeps one connection per window under one
 * mutex, so posts from this process keep their order. SendWindowMessageAsync runs the blocking
 * send in a GTask worker and returns the result on the caller's context.
 */
#include "platform/window_messages.h"

#include "platform/detail/nested_send_service.h"
#include "platform/socket_peer.h"
#include "platform/window_message_endpoint.h"

#include <gio/gio.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>

namespace zv::msg {
namespace {

using Clock = std::chrono::steady_clock;
using Deadline = std::optional<Clock::time_point>;

// Time a post may wait for room in a full socket.
constexpr auto kPostWaitForRoom = std::chrono::milliseconds(100);
// Cached post connections beyond which dead ones are swept out.
constexpr std::size_t kPostCacheSweepSize = 64;

// No deadline gives -1, which poll takes as wait forever. Otherwise the time left, capped at 1000
// ms: with 2500 ms left it returns 1000 and the caller polls again.
int RemainingMs(const Deadline& deadline) {
  if (!deadline) return -1;
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - Clock::now()).count();
  return left <= 0 ? 0 : static_cast<int>(std::min<long long>(left, 1000));
}

// Without a deadline nothing ever expires.
bool Expired(const Deadline& deadline) { return deadline && Clock::now() >= *deadline; }

// Waits until `fd` reports `events`, handling sent messages to this
// thread's endpoints meanwhile. False on time-out.
bool WaitFor(int fd, short events, const Deadline& deadline, const detail::NestedSendService& nested) {
  // The target fd is entry 0 and endpoint descriptors follow from entry 1. A poll error other than
  // EINTR counts as failure, as a time-out does.
  for (;;) {
    std::vector<pollfd> fds{pollfd{fd, events, 0}};
    nested.AddPollFds(fds);
    int rc = poll(fds.data(), fds.size(), RemainingMs(deadline));
    if (rc < 0 && errno != EINTR) return false;
    if (rc > 0) {
      if (fds[0].revents) return true;
      nested.ServeReady(fds, 1);
    }
    if (Expired(deadline)) return false;
  }
}

// Connects to the window's socket. A listener whose backlog is full (it
// stopped accepting) is retried until the deadline; `wait` false gives up.
int Connect(uint64_t window_id, const Deadline& deadline, bool wait,
            const detail::NestedSendService& nested, SendStatus& failure) {
  // failure is set as the steps advance: NoWindow for a path that cannot be used, Failed if no
  // socket is made.
  std::string path = WindowSocketPath(window_id);
  sockaddr_un addr{};
  failure = SendStatus::NoWindow;
  if (path.empty() || path.size() >= sizeof addr.sun_path) return -1;
  addr.sun_family = AF_UNIX;
  memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  failure = SendStatus::Failed;
  if (fd < 0) return -1;
  for (;;) {
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) break;
    if (errno == EINTR) continue;
    // EAGAIN from a Unix stream connect means the listener's backlog is full; with wait, it
    // retries while serving this thread's endpoints.
    if (errno == EAGAIN && wait && !Expired(deadline)) {
      std::vector<pollfd> fds;
      nested.AddPollFds(fds);
      // Sleeps at most 5 ms per retry; with no deadline RemainingMs is -1 and 5 is used. With no
      // endpoints, poll on an empty set just sleeps.
      int rc = poll(fds.data(), fds.size(), std::min(RemainingMs(deadline) < 0 ? 5 : RemainingMs(deadline), 5));
      if (rc > 0) nested.ServeReady(fds, 0);
      continue;
    }
    // A full backlog is TimedOut, a missing file or a socket nobody listens on is NoWindow,
    // anything else Failed.
    failure = errno == EAGAIN                                 ? SendStatus::TimedOut
              : (errno == ENOENT || errno == ECONNREFUSED) ? SendStatus::NoWindow
                                                             : SendStatus::Failed;
    close(fd);
    return -1;
  }
  // Checks the listener's credentials, so a socket planted by another user is never written to.
  if (!SameUserPeer(fd)) {
    failure = SendStatus::PeerRefused;
    close(fd);
    return -1;
  }
  return fd;
}

// Writes all bytes, waiting for room until the deadline.
bool WriteAll(int fd, const std::vector<uint8_t>& bytes, std::size_t done, const Deadline& deadline,
              const detail::NestedSendService& nested) {
  // Starts at done, so a frame that was partly sent can be finished; EAGAIN or zero bytes waits
  // for POLLOUT until the deadline.
  while (done < bytes.size()) {
    ssize_t n = send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN) return false;
    if (!WaitFor(fd, POLLOUT, deadline, nested)) return false;
  }
  return true;
}

// Post connections kept open per window, so that posts arrive in order.
// A receiver that does not read fills its socket: the post waits a moment
// for room once, and while the socket stays full later posts fail at once.
class PostConnections {
 public:
  // At most two attempts; the second runs only after Forget dropped a cached connection that
  // failed. Once a post timed out waiting for room, the target is stalled: later posts check
  // writability with no wait and fail at once until room appears. Waits here use an empty
  // NestedSendService, so no handler runs under the mutex.
  bool Post(uint64_t window_id, const std::vector<uint8_t>& frame) {
    std::lock_guard lock(mutex_);
    for (int attempt = 0; attempt < 2; ++attempt) {
      Target* target = Get(window_id);
      if (!target) return false;
      if (target->stalled && !Writable(target->fd, std::chrono::milliseconds(0))) return false;
      target->stalled = false;
      ssize_t n = send(target->fd, frame.data(), frame.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        if (!Writable(target->fd, kPostWaitForRoom)) {
          target->stalled = true;
          return false;
        }
        n = send(target->fd, frame.data(), frame.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        // Still full after the wait: treated as 0 bytes so the WriteAll below gets the whole
        // frame.
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) n = 0;
      }
      if (n == static_cast<ssize_t>(frame.size())) return true;
      if (n >= 0) {
        // Finish the frame; otherwise drop the connection so that the
        // receiver discards the cut frame.
        auto deadline = Clock::now() + kPostWaitForRoom;
        if (WriteAll(target->fd, frame, static_cast<std::size_t>(n), deadline, detail::NestedSendService()))
          return true;
        Forget(window_id);
        return false;
      }
      Forget(window_id);  // the receiver went away or restarted: connect afresh once
    }
    return false;
  }

 private:
  struct Target {
    int fd = -1;
    bool stalled = false;
  };

  // Zero wait gives a non-blocking check.
  static bool Writable(int fd, std::chrono::milliseconds wait) {
    pollfd p{fd, POLLOUT, 0};
    return poll(&p, 1, static_cast<int>(wait.count())) > 0 && (p.revents & POLLOUT);
  }

  // A missing target is connected with a deadline of now and wait false, so a full backlog fails
  // at once. Dead entries are swept only once 64 or more are cached.
  Target* Get(uint64_t window_id) {
    if (auto it = targets_.find(window_id); it != targets_.end()) return &it->second;
    if (targets_.size() >= kPostCacheSweepSize) Sweep();
    SendStatus failure;
    int fd = Connect(window_id, Clock::now(), false, detail::NestedSendService(), failure);
    if (fd < 0) return nullptr;
    return &(targets_[window_id] = Target{fd, false});
  }
  void Forget(uint64_t window_id) {
    if (auto it = targets_.find(window_id); it != targets_.end()) {
      close(it->second.fd);
      targets_.erase(it);
    }
  }
  // POLLRDHUP, POLLHUP or POLLERR means the receiver closed its end; such entries are closed and
  // removed.
  void Sweep() {
    for (auto it = targets_.begin(); it != targets_.end();) {
      pollfd p{it->second.fd, POLLRDHUP, 0};
      if (poll(&p, 1, 0) > 0 && (p.revents & (POLLRDHUP | POLLHUP | POLLERR))) {
        close(it->second.fd);
        it = targets_.erase(it);
      } else {
        ++it;
      }
    }
  }

  std::mutex mutex_;
  std::map<uint64_t, Target> targets_;
};

PostConnections& Posts() {
  static auto* posts = new PostConnections;  // lives to the end of the process
  return *posts;
}

}  // namespace

SendResult SendWindowMessage(uint64_t window_id, const WindowMessage& message,
                             std::optional<std::chrono::milliseconds> timeout) {
  // An oversized payload fails before any connection is made.
  if (message.payload.size() > kMaxPayloadSize) return {SendStatus::Failed, 0};
  Deadline deadline;
  if (timeout) deadline = Clock::now() + *timeout;
  detail::NestedSendService nested = detail::NestedSendService::ForCurrentThread();
  SendResult result;
  int fd = Connect(window_id, deadline, true, nested, result.status);
  if (fd < 0) return result;
  // TimedOut is preset so that a write failing after the deadline, or a wait that ends without a
  // reply, reports TimedOut; a write failing before the deadline reports Failed.
  result.status = SendStatus::TimedOut;
  if (!WriteAll(fd, EncodeFrame(FrameKind::Send, message), 0, deadline, nested)) {
    if (!Expired(deadline)) result.status = SendStatus::Failed;
    close(fd);
    return result;
  }
  FrameReader reader;
  // A reply frame is 36 bytes; the FrameReader keeps partial data across reads, so small reads
  // still assemble it.
  uint8_t buffer[256];
  while (WaitFor(fd, POLLIN, deadline, nested)) {
    ssize_t n = recv(fd, buffer, sizeof buffer, 0);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) {
      result.status = SendStatus::Failed;  // the receiver ended or dropped us
      break;
    }
    reader.Feed(std::span(buffer, static_cast<std::size_t>(n)));
    std::optional<Frame> frame = reader.Next();
    // Any frame other than a Reply, or a broken stream, fails the send.
    if (reader.broken() || (frame && frame->kind != FrameKind::Reply)) {
      result.status = SendStatus::Failed;
      break;
    }
    if (frame) {
      result = {SendStatus::Ok, frame->message.lparam};
      break;
    }
  }
  close(fd);
  return result;
}

bool PostWindowMessage(uint64_t window_id, const WindowMessage& message) {
  if (message.payload.size() > kMaxPayloadSize) return false;
  return Posts().Post(window_id, EncodeFrame(FrameKind::Post, message));
}

namespace {

// Owned by the task data and deleted by its destroy notify; result is written by the worker and
// read by the completion callback.
struct AsyncSend {
  uint64_t window_id;
  WindowMessage message;
  std::optional<std::chrono::milliseconds> timeout;
  std::function<void(SendResult)> on_result;
  SendResult result;
};

}  // namespace

void SendWindowMessageAsync(uint64_t window_id, WindowMessage message,
                            std::optional<std::chrono::milliseconds> timeout,
                            std::function<void(SendResult)> on_result) {
  auto* job = new AsyncSend{window_id, std::move(message), timeout, std::move(on_result), {}};
  // GTask calls the completion callback on the thread-default main context current at g_task_new,
  // which is how on_result reaches the caller's loop.
  GTask* task = g_task_new(
      nullptr, nullptr,
      [](GObject*, GAsyncResult* result, gpointer) {
        auto* done = static_cast<AsyncSend*>(g_task_get_task_data(G_TASK(result)));
        done->on_result(done->result);
      },
      nullptr);
  g_task_set_task_data(task, job, [](gpointer data) { delete static_cast<AsyncSend*>(data); });
  g_task_run_in_thread(task, [](GTask* t, gpointer, gpointer data, GCancellable*) {
    auto* work = static_cast<AsyncSend*>(data);
    work->result = SendWindowMessage(work->window_id, work->message, work->timeout);
    g_task_return_boolean(t, TRUE);
  });
  // Drops the caller's reference; the running task holds its own until it completes.
  g_object_unref(task);
}

}  // namespace zv::msg
