/*
 * Wraps a Unix stream socket to the page host: Connect opens it and sends Hello, a main-loop fd
 * source drains incoming bytes into the FrameBuffer and dispatches complete frames, and Send
 * writes whole frames. RecentGames sends a numbered request and then polls the socket itself until
 * the matching answer arrives, so pings are answered while the page waits. Disconnect closes the
 * socket and sets fd_ to -1, after which sends do nothing and calls return nothing.
 */
#include "core/webext/extension/page_host_link.h"

#include <glib-unix.h>
#include <glib.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace zv::webext {
namespace {

// A call whose answer is this late gives the page `undefined`; the page
// host answers in well under a millisecond unless it is stuck itself.
constexpr auto kCallTimeout = std::chrono::seconds(10);
constexpr int kSendTimeoutMs = 2000;

}  // namespace

std::unique_ptr<PageHostLink> PageHostLink::Connect(const std::string& socket_path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // Paths that would fill sun_path are refused so the zeroed address keeps a terminating NUL.
  if (socket_path.empty() || socket_path.size() >= sizeof address.sun_path) return nullptr;
  std::memcpy(address.sun_path, socket_path.data(), socket_path.size());
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return nullptr;
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    g_warning("zorvage extension: cannot connect to %s: %s", socket_path.c_str(),
              std::strerror(errno));
    close(fd);
    return nullptr;
  }
  std::unique_ptr<PageHostLink> link(new PageHostLink(fd));
  link->Send(Encode(Hello{kProtocolVersion, static_cast<std::uint32_t>(getpid())}));
  return link;
}

PageHostLink::PageHostLink(int fd) : fd_(fd) {
  read_source_ = g_unix_fd_add(fd_, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR),
                               reinterpret_cast<GUnixFDSourceFunc>(&PageHostLink::OnReadable),
                               this);
}

PageHostLink::~PageHostLink() { Disconnect(); }

void PageHostLink::Disconnect() {
  if (read_source_ != 0) g_source_remove(read_source_);
  read_source_ = 0;
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

int PageHostLink::OnReadable(int, unsigned, void* self) {
  auto* link = static_cast<PageHostLink*>(self);
  if (link->ReadAvailable()) return G_SOURCE_CONTINUE;
  // Cleared first so Disconnect does not remove the source that returning G_SOURCE_REMOVE already
  // removes.
  link->read_source_ = 0;  // removed by returning G_SOURCE_REMOVE
  link->Disconnect();
  return G_SOURCE_REMOVE;
}

bool PageHostLink::ReadAvailable() {
  if (fd_ < 0) return false;
  std::uint8_t chunk[16384];
  for (;;) {
    // Drains everything queued without blocking; EAGAIN ends the loop, and 0 means the host closed
    // the socket.
    ssize_t got = recv(fd_, chunk, sizeof chunk, MSG_DONTWAIT);
    if (got > 0) {
      buffer_.Append(chunk, static_cast<std::size_t>(got));
      continue;
    }
    if (got == 0) return false;
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) break;
    return false;
  }
  while (auto frame = buffer_.Next()) Handle(*frame);
  // Handling a frame may Send and disconnect, and a malformed frame fails the buffer; either one
  // ends the connection.
  return fd_ >= 0 && !buffer_.failed();
}

void PageHostLink::Handle(const Frame& frame) {
  switch (frame.type) {
    case MessageType::kPing:
      if (auto ping = DecodePing(frame.body)) Send(Encode(Pong{ping->sequence}));
      break;
    case MessageType::kRecentGamesAnswer:
      // Stored whatever its call id, since RecentGames checks the id; a body that does not decode
      // leaves no answer.
      answer_ = DecodeRecentGamesAnswer(frame.body);
      break;
    default:
      break;  // nothing else is meant for us
  }
}

void PageHostLink::Send(const Bytes& frame) {
  std::size_t sent = 0;
  while (fd_ >= 0 && sent < frame.size()) {
    ssize_t done = send(fd_, frame.data() + sent, frame.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (done > 0) {
      sent += static_cast<std::size_t>(done);
      continue;
    }
    if (done < 0 && errno == EINTR) continue;
    if (done < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd wait{fd_, POLLOUT, 0};
      // Waits up to 2 seconds for room in the socket; a timeout, a poll error or any other send
      // failure drops the connection, which also ends the loop.
      if (poll(&wait, 1, kSendTimeoutMs) > 0) continue;
    }
    Disconnect();
  }
}

void PageHostLink::AnnouncePage(std::uint64_t page_id) { Send(Encode(PageAdded{page_id})); }

void PageHostLink::AddFavorite(std::uint64_t page_id, const std::string& first,
                               const std::string& second) {
  // Oversized text is dropped without anything reaching the host.
  if (first.size() > kMaxTextBytes / 2 || second.size() > kMaxTextBytes / 2) return;
  Send(Encode(zv::webext::AddFavorite{page_id, first, second}));
}

std::optional<std::string> PageHostLink::RecentGames(std::uint64_t page_id,
                                                     std::uint32_t count) {
  std::uint32_t call = next_call_++;
  // Clearing the previous answer and matching call ids keeps a late answer to an earlier,
  // timed-out call from being taken for this one.
  answer_.reset();
  Send(Encode(zv::webext::RecentGames{call, page_id, count}));
  auto deadline = std::chrono::steady_clock::now() + kCallTimeout;
  while (fd_ >= 0) {
    if (answer_ && answer_->call_id == call) return answer_->text;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd wait{fd_, POLLIN, 0};
    // duration_cast truncates, so the extra millisecond keeps the wait from ending just short of
    // the deadline; frames read meanwhile include pings, which Handle answers at once.
    int ready = poll(&wait, 1, static_cast<int>(left.count()) + 1);
    if (ready < 0 && errno != EINTR) break;
    // A closed or broken connection ends the wait: fd_ becomes -1 and the loop exits with nothing.
    if (ready > 0 && !ReadAvailable()) Disconnect();
  }
  return std::nullopt;
}

}  // namespace zv::webext
