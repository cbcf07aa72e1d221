/*
 * Serves one web process connection on the GLib main loop. OnReadable drains the socket into a
 * FrameBuffer, and Handle requires a Hello of the current version first, then dispatches each
 * frame to the host. Pings wait in pings_ by sequence number, each with its own timeout source,
 * until ResolvePing or Close answers them. A read error, malformed frame or failed send leads to
 * Close, which makes the host destroy this object.
 */
#include "core/webext/extension_peer.h"

#include <glib-unix.h>
#include <glib.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace zv::webext {
namespace {

// A writer that cannot get its frame out within this time is dropped.
constexpr int kSendTimeoutMs = 2000;

// This is the heap data of one ping's timeout source. GLib frees it through the destroy notify
// when the source fires or is removed.
struct PingTimeout {
  ExtensionPeer* peer;
  std::uint32_t sequence;
  std::function<void(ExtensionPeer*, std::uint32_t)> fire;
};

}  // namespace

ExtensionPeer::ExtensionPeer(ExtensionHost* host, int fd, pid_t pid)
    : host_(host), fd_(fd), pid_(pid) {
  // HUP and ERR are watched as well, so a closed socket also reaches ReadAvailable, where recv
  // reports it.
  read_source_ = g_unix_fd_add(fd_, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR),
                               reinterpret_cast<GUnixFDSourceFunc>(&ExtensionPeer::OnReadable),
                               this);
}

ExtensionPeer::~ExtensionPeer() {
  // The pending done callbacks are dropped here unanswered. Only Close answers them.
  if (read_source_ != 0) g_source_remove(read_source_);
  for (auto& [sequence, ping] : pings_) {
    if (ping.timeout_source != 0) g_source_remove(ping.timeout_source);
  }
  close(fd_);
}

int ExtensionPeer::OnReadable(int, unsigned, void* self) {
  auto* peer = static_cast<ExtensionPeer*>(self);
  if (peer->ReadAvailable()) return G_SOURCE_CONTINUE;
  // Zeroing the id stops the destructor from removing this source again while it is being
  // dispatched.
  peer->read_source_ = 0;  // removed by returning G_SOURCE_REMOVE
  peer->Close();           // destroys peer
  return G_SOURCE_REMOVE;
}

bool ExtensionPeer::ReadAvailable() {
  std::uint8_t chunk[16384];
  for (;;) {
    // The socket is drained completely before any frame is parsed. EAGAIN or EWOULDBLOCK means
    // everything available has been read.
    ssize_t got = recv(fd_, chunk, sizeof chunk, MSG_DONTWAIT);
    if (got > 0) {
      buffer_.Append(chunk, static_cast<std::size_t>(got));
      continue;
    }
    if (got == 0) return false;  // the web process went away
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) break;
    return false;
  }
  // Frames are handled in arrival order. The first one refused stops processing and closes the
  // connection.
  while (auto frame = buffer_.Next()) {
    if (!Handle(*frame)) return false;
  }
  // An oversized frame header leaves the buffer failed, and the stream cannot be resynchronised.
  return !buffer_.failed();
}

bool ExtensionPeer::Handle(const Frame& frame) {
  if (!greeted_) {
    auto hello = frame.type == MessageType::kHello ? DecodeHello(frame.body) : std::nullopt;
    // A wrong first frame or a version other than kProtocolVersion closes the connection. A second
    // Hello later falls to the default case and also closes it.
    if (!hello || hello->version != kProtocolVersion) return false;
    greeted_ = true;
    return true;
  }
  switch (frame.type) {
    case MessageType::kPageAdded: {
      auto added = DecodePageAdded(frame.body);
      if (!added) return false;
      host_->OnPageAdded(this, added->page_id);
      return true;
    }
    case MessageType::kRecentGames: {
      auto call = DecodeRecentGames(frame.body);
      if (!call) return false;
      // An answer is always sent, even without a callback or for a page this process does not
      // serve. This lets the blocked web process continue, with the page getting undefined.
      RecentGamesAnswer answer{call->call_id, std::nullopt};
      const auto& callback = host_->callbacks().recent_games;
      if (callback && host_->ServesPage(this, call->page_id)) {
        answer.text = callback(call->page_id, call->count);
        // A text longer than kMaxTextBytes would be refused by the decoder at the other end. It is
        // dropped instead, so the page gets undefined.
        if (answer.text && answer.text->size() > kMaxTextBytes) answer.text.reset();
      }
      return Send(Encode(answer));
    }
    case MessageType::kAddFavorite: {
      auto call = DecodeAddFavorite(frame.body);
      if (!call) return false;
      const auto& callback = host_->callbacks().add_favorite;
      // A favourite for a page served by another process is silently ignored, and the connection
      // stays open.
      if (callback && host_->ServesPage(this, call->page_id)) {
        callback(call->page_id, call->first, call->second);
      }
      return true;
    }
    case MessageType::kPong: {
      auto pong = DecodePong(frame.body);
      if (!pong) return false;
      ResolvePing(pong->sequence, PingResult::kAnswered);
      return true;
    }
    default:
      return false;  // a type only the page host sends, or unknown
  }
}

bool ExtensionPeer::Send(const Bytes& frame) {
  std::size_t sent = 0;
  while (sent < frame.size()) {
    // With MSG_NOSIGNAL, a vanished reader gives an EPIPE error instead of raising SIGPIPE.
    ssize_t done = send(fd_, frame.data() + sent, frame.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (done > 0) {
      sent += static_cast<std::size_t>(done);
      continue;
    }
    if (done < 0 && errno == EINTR) continue;
    if (done < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd wait{fd_, POLLOUT, 0};
      // Each wait for write space lasts up to kSendTimeoutMs. A poll timeout or error, a zero-byte
      // send, or any other error gives false.
      if (poll(&wait, 1, kSendTimeoutMs) > 0) continue;
    }
    return false;
  }
  return true;
}

void ExtensionPeer::Ping(std::chrono::milliseconds deadline,
                         std::function<void(PingResult)> done) {
  // Sequences start at 1 and wrap as unsigned 32-bit values.
  std::uint32_t sequence = next_ping_++;
  auto* timeout = new PingTimeout{this, sequence, [](ExtensionPeer* peer, std::uint32_t seq) {
                                    auto it = peer->pings_.find(seq);
                                    // The source is already finishing, since the callback returns
                                    // G_SOURCE_REMOVE. Zeroing its id keeps ResolvePing from
                                    // removing it again.
                                    if (it != peer->pings_.end()) it->second.timeout_source = 0;
                                    peer->ResolvePing(seq, PingResult::kUnanswered);
                                  }};
  PendingPing& pending = pings_[sequence];
  pending.done = std::move(done);
  pending.timeout_source = g_timeout_add_full(
      G_PRIORITY_DEFAULT, static_cast<guint>(deadline.count()),
      [](gpointer data) -> gboolean {
        auto* t = static_cast<PingTimeout*>(data);
        t->fire(t->peer, t->sequence);
        return G_SOURCE_REMOVE;
      },
      timeout, [](gpointer data) { delete static_cast<PingTimeout*>(data); });
  // A failed write shows up as a closed socket on the next read; the
  // deadline answers the ping meanwhile.
  Send(Encode(zv::webext::Ping{sequence}));
}

void ExtensionPeer::ResolvePing(std::uint32_t sequence, PingResult result) {
  auto it = pings_.find(sequence);
  if (it == pings_.end()) return;  // answered after its deadline
  // The entry is moved out and erased before done runs, so done may start a new Ping without
  // disturbing the map.
  PendingPing pending = std::move(it->second);
  pings_.erase(it);
  if (pending.timeout_source != 0) g_source_remove(pending.timeout_source);
  if (pending.done) pending.done(result);
}

void ExtensionPeer::Close() {
  // The pings of a vanished process are answered before the host drops us.
  auto pings = std::move(pings_);
  // A moved-from map is valid but unspecified. Clearing it ensures the destructor finds no timeout
  // sources to remove.
  pings_.clear();
  for (auto& [sequence, ping] : pings) {
    if (ping.timeout_source != 0) g_source_remove(ping.timeout_source);
  }
  ExtensionHost* host = host_;
  // After this call, only the locals host and pings may be used.
  host->OnPeerClosed(this);  // deletes this
  for (auto& [sequence, ping] : pings) {
    if (ping.done) ping.done(PingResult::kNoProcess);
  }
}

}  // namespace zv::webext
