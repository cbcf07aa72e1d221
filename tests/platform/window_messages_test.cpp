#include "platform/window_messages.h"

#include "platform/window_message_endpoint.h"
#include "tests/platform/loop_thread.h"
#include "tests/platform/platform_test_env.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/fsuid.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <mutex>

namespace zv::msg {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Message numbers the helper's echo window understands.
constexpr uint32_t kDouble = 1;    // returns lparam * 2
constexpr uint32_t kSleep = 2;     // sleeps lparam ms, returns 7
constexpr uint32_t kCallBack = 3;  // sends kDouble(lparam) to window wparam, returns its result + 1
constexpr uint32_t kQuit = 99;

class WindowMessagesTest : public ::testing::Test {
 protected:
  // Starts the helper's echo window `id` and waits for its socket.
  pid_t StartEchoHelper(uint64_t id) {
    pid_t pid = test::StartHelper({"msg-echo", std::to_string(id)});
    EXPECT_GT(pid, 0);
    auto deadline = Clock::now() + 10s;
    while (!std::filesystem::exists(WindowSocketPath(id)) && Clock::now() < deadline)
      std::this_thread::sleep_for(5ms);
    return pid;
  }

  test::PlatformTestEnv env_;
};

TEST_F(WindowMessagesTest, SendReturnsTheHandlersResultWithTheWholeMessage) {
  std::unique_ptr<WindowMessageEndpoint> endpoint;  // outlives the loop thread
  test::LoopThread loop;
  WindowMessage seen;
  loop.Run([&] {
    endpoint = WindowMessageEndpoint::Listen(
        4194305, [&](const WindowMessage& m) { seen = m; return int64_t{-5}; }, loop.context());
  });
  ASSERT_TRUE(endpoint);
  auto message = WindowMessage::CopyData(3025, 77, {'h', 0, 'i', 0, 0, 0});
  message.lparam = -1;
  SendResult result = SendWindowMessage(4194305, message, 2000ms);
  EXPECT_EQ(result.status, SendStatus::Ok);
  EXPECT_EQ(result.value, -5);
  EXPECT_EQ(seen.message, kWmCopyData);
  EXPECT_EQ(seen.copydata_code, 3025u);
  EXPECT_EQ(seen.wparam, 77u);
  EXPECT_EQ(seen.lparam, -1);
  EXPECT_EQ(seen.payload, message.payload);
  EXPECT_EQ(seen.sender_pid, getpid());
  // Without a time-out too.
  EXPECT_TRUE(SendWindowMessage(4194305, message).ok());
  loop.Run([&] { endpoint.reset(); });
  EXPECT_FALSE(std::filesystem::exists(WindowSocketPath(4194305)));
}

TEST_F(WindowMessagesTest, PostsArriveInOrderWithoutWaiting) {
  std::unique_ptr<WindowMessageEndpoint> endpoint;  // outlives the loop thread
  test::LoopThread loop;
  std::mutex mutex;
  std::vector<int64_t> order;
  loop.Run([&] {
    endpoint = WindowMessageEndpoint::Listen(9, [&](const WindowMessage& m) {
      std::lock_guard lock(mutex);
      order.push_back(m.lparam);
      return int64_t{0};
    }, loop.context());
  });
  for (int i = 0; i < 300; ++i) ASSERT_TRUE(PostWindowMessage(9, WindowMessage{0x100, 0, i, 0, {}, 0}));
  auto deadline = Clock::now() + 10s;
  for (;;) {
    {
      std::lock_guard lock(mutex);
      if (order.size() == 300 || Clock::now() > deadline) break;
    }
    std::this_thread::sleep_for(2ms);
  }
  std::lock_guard lock(mutex);
  ASSERT_EQ(order.size(), 300u);
  for (int i = 0; i < 300; ++i) EXPECT_EQ(order[i], i);
  loop.Run([&] { endpoint.reset(); });
}

TEST_F(WindowMessagesTest, MissingOrDeadWindowFailsAtOnce) {
  auto start = Clock::now();
  EXPECT_EQ(SendWindowMessage(123456, WindowMessage{kDouble, 0, 1, 0, {}, 0}, 5000ms).status,
            SendStatus::NoWindow);
  EXPECT_FALSE(PostWindowMessage(123456, WindowMessage{}));

  // A window whose process was killed leaves its socket file behind.
  pid_t pid = StartEchoHelper(555);
  EXPECT_EQ(SendWindowMessage(555, WindowMessage{kDouble, 0, 21, 0, {}, 0}, 5000ms).value, 42);
  kill(pid, SIGKILL);
  test::WaitHelper(pid);
  ASSERT_TRUE(std::filesystem::exists(WindowSocketPath(555)));
  start = Clock::now();
  EXPECT_EQ(SendWindowMessage(555, WindowMessage{kDouble, 0, 1, 0, {}, 0}, 5000ms).status,
            SendStatus::NoWindow);
  EXPECT_FALSE(PostWindowMessage(555, WindowMessage{}));
  EXPECT_LT(Clock::now() - start, 500ms);
  // A new listener for the same window takes the stale socket over.
  std::unique_ptr<WindowMessageEndpoint> endpoint;  // outlives the loop thread
  test::LoopThread loop;
  loop.Run([&] { endpoint = WindowMessageEndpoint::Listen(555, [](const WindowMessage&) { return int64_t{1}; }, loop.context()); });
  EXPECT_TRUE(endpoint);
  EXPECT_EQ(SendWindowMessage(555, WindowMessage{}, 2000ms).value, 1);
  // ...but not the socket of a window that is alive.
  EXPECT_FALSE(WindowMessageEndpoint::Listen(555, [](const WindowMessage&) { return int64_t{2}; }));
  EXPECT_EQ(SendWindowMessage(555, WindowMessage{}, 2000ms).value, 1);
  // Sockets listen under a name of their own first; none of those is left.
  const std::filesystem::path folder = std::filesystem::path(WindowSocketPath(555)).parent_path();
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    EXPECT_EQ(entry.path().filename().string().find(".sock."), std::string::npos) << entry.path();
  loop.Run([&] { endpoint.reset(); });
}

TEST_F(WindowMessagesTest, HungReceiverTimesOut) {
  pid_t pid = StartEchoHelper(600);
  // A handler that takes too long...
  auto start = Clock::now();
  EXPECT_EQ(SendWindowMessage(600, WindowMessage{kSleep, 0, 1000, 0, {}, 0}, 300ms).status,
            SendStatus::TimedOut);
  EXPECT_LT(Clock::now() - start, 1000ms);
  EXPECT_EQ(SendWindowMessage(600, WindowMessage{kDouble, 0, 2, 0, {}, 0}, 10000ms).value, 4);

  // ...and a stopped process: sends time out, posts still return at once.
  kill(pid, SIGSTOP);
  start = Clock::now();
  EXPECT_EQ(SendWindowMessage(600, WindowMessage{kDouble, 0, 2, 0, {}, 0}, 500ms).status,
            SendStatus::TimedOut);
  EXPECT_TRUE(PostWindowMessage(600, WindowMessage{kDouble, 0, 0, 0, {}, 0}));
  EXPECT_LT(Clock::now() - start, 1500ms);
  kill(pid, SIGCONT);
  EXPECT_EQ(SendWindowMessage(600, WindowMessage{kDouble, 0, 5, 0, {}, 0}, 10000ms).value, 10);
  EXPECT_TRUE(PostWindowMessage(600, WindowMessage{kQuit, 0, 0, 0, {}, 0}));
  EXPECT_EQ(test::WaitHelper(pid), 0);
}

// Writes raw bytes to a window's socket and closes.
void WriteRaw(uint64_t id, const std::vector<uint8_t>& bytes) {
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::string path = WindowSocketPath(id);
  memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ASSERT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  close(fd);
}

TEST_F(WindowMessagesTest, PayloadLimitsAndBadFramesAreEnforced) {
  std::unique_ptr<WindowMessageEndpoint> endpoint;  // outlives the loop thread
  test::LoopThread loop;
  std::atomic<int> handled{0};
  std::atomic<std::size_t> last_size{0};
  loop.Run([&] {
    endpoint = WindowMessageEndpoint::Listen(31, [&](const WindowMessage& m) {
      ++handled;
      last_size = m.payload.size();
      return int64_t{1};
    }, loop.context());
  });
  WindowMessage largest = WindowMessage::CopyData(1, 0, std::vector<uint8_t>(kMaxPayloadSize, 0xAB));
  EXPECT_TRUE(SendWindowMessage(31, largest, 5000ms).ok());
  EXPECT_EQ(last_size, kMaxPayloadSize);
  largest.payload.push_back(0);
  EXPECT_EQ(SendWindowMessage(31, largest, 5000ms).status, SendStatus::Failed);
  EXPECT_FALSE(PostWindowMessage(31, largest));
  EXPECT_EQ(handled, 1);

  std::vector<uint8_t> good = EncodeFrame(FrameKind::Post, WindowMessage{5, 0, 0, 0, {1, 2, 3}, 0});
  std::vector<uint8_t> cut(good.begin(), good.end() - 1);           // truncated, then closed
  std::vector<uint8_t> oversized = good;
  oversized[0] = 0xFF, oversized[1] = 0xFF, oversized[2] = 0xFF;    // body length far over the limit
  std::vector<uint8_t> mismatched = good;
  mismatched[4 + 28] = 9;                                           // payload length disagrees
  std::vector<uint8_t> tiny{4, 0, 0, 0, 1, 0, 0, 0};                // body shorter than a header
  for (const auto& bad : {cut, oversized, mismatched, tiny}) WriteRaw(31, bad);
  // The endpoint carries on; none of the bad frames reached the handler.
  EXPECT_EQ(SendWindowMessage(31, WindowMessage{}, 5000ms).value, 1);
  EXPECT_EQ(handled, 2);
  loop.Run([&] { endpoint.reset(); });
}

TEST_F(WindowMessagesTest, SendsBetweenTwoProcessesDoNotDeadlock) {
  pid_t pid = StartEchoHelper(700);
  // Our window 701 lives on this thread's default context; the helper sends
  // to it while we wait for its answer.
  std::atomic<int> ours{0};
  auto endpoint = WindowMessageEndpoint::Listen(701, [&](const WindowMessage& m) {
    ++ours;
    return m.lparam * 2;
  });
  ASSERT_TRUE(endpoint);
  std::optional<SendResult> result;
  g_idle_add_once([](gpointer p) {
    *static_cast<std::optional<SendResult>*>(p) =
        SendWindowMessage(700, WindowMessage{kCallBack, 701, 20, 0, {}, 0}, 5000ms);
  }, &result);
  ASSERT_TRUE(test::IterateUntil(nullptr, [&] { return result.has_value(); }));
  EXPECT_EQ(result->status, SendStatus::Ok);
  EXPECT_EQ(result->value, 41);
  EXPECT_EQ(ours, 1);

  // A send to a window of this very thread, from inside its loop.
  result.reset();
  g_idle_add_once([](gpointer p) {
    *static_cast<std::optional<SendResult>*>(p) = SendWindowMessage(701, WindowMessage{0, 0, 4, 0, {}, 0}, 5000ms);
  }, &result);
  ASSERT_TRUE(test::IterateUntil(nullptr, [&] { return result.has_value(); }));
  EXPECT_EQ(result->value, 8);

  // The asynchronous form reports on this thread's context.
  std::optional<SendResult> async;
  SendWindowMessageAsync(700, WindowMessage{kDouble, 0, 8, 0, {}, 0}, 5000ms,
                         [&](SendResult r) { async = r; });
  ASSERT_TRUE(test::IterateUntil(nullptr, [&] { return async.has_value(); }));
  EXPECT_EQ(async->value, 16);
  EXPECT_TRUE(PostWindowMessage(700, WindowMessage{kQuit, 0, 0, 0, {}, 0}));
  EXPECT_EQ(test::WaitHelper(pid), 0);
}

TEST_F(WindowMessagesTest, ListenerOfAnotherUserIsRefused) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  std::string path = WindowSocketPath(800);
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  pid_t pid = fork();
  if (pid == 0) {
    // Bind as root (the folder is private), then listen as "nobody": the
    // listener's credentials are taken at listen().
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || setresuid(65534, 65534, 65534) != 0 ||
        listen(fd, 4) != 0)
      _exit(1);
    char c = 1;
    if (write(fds[1], &c, 1) != 1) _exit(1);
    pause();
    _exit(0);
  }
  char c;
  ASSERT_EQ(read(fds[0], &c, 1), 1);
  EXPECT_EQ(SendWindowMessage(800, WindowMessage{}, 1000ms).status, SendStatus::PeerRefused);
  EXPECT_FALSE(PostWindowMessage(800, WindowMessage{}));
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  close(fds[0]);
  close(fds[1]);
}

TEST_F(WindowMessagesTest, SenderOfAnotherUserIsRefused) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  std::unique_ptr<WindowMessageEndpoint> endpoint;  // outlives the loop thread
  test::LoopThread loop;
  std::atomic<int> handled{0};
  loop.Run([&] {
    endpoint = WindowMessageEndpoint::Listen(801, [&](const WindowMessage&) { return int64_t(++handled); },
                                             loop.context());
  });
  std::string path = WindowSocketPath(801);
  std::vector<uint8_t> frame = EncodeFrame(FrameKind::Post, WindowMessage{});
  pid_t pid = fork();
  if (pid == 0) {
    // Effective user "nobody" (what the peer check sees), file access still as root.
    if (setresuid(0, 65534, 0) != 0) _exit(1);
    setfsuid(0);
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) _exit(2);
    ssize_t ignored = send(fd, frame.data(), frame.size(), MSG_NOSIGNAL);
    (void)ignored;
    char c;
    _exit(read(fd, &c, 1) <= 0 ? 0 : 3);  // the endpoint hangs up on us
  }
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(SendWindowMessage(801, WindowMessage{}, 2000ms).value, 1);  // only ours was handled
  loop.Run([&] { endpoint.reset(); });
}

}  // namespace
}  // namespace zv::msg
