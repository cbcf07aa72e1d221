/*
 * Serves one window's Unix socket on a GLib main context. Listen binds a socket under a temporary
 * name, links it to the window's path and hands the listening descriptor to a shared
 * EndpointState. The state accepts same-user peers into Connection records, each with its own fd
 * source, and cuts their bytes into frames. Sent frames run the handler at once and are answered
 * with a reply frame; posted frames are queued and drained after reading. The process-wide
 * g_endpoints registry lets NestedSendService find the endpoints whose context the current thread
 * owns, so a blocked sender can still serve sent messages.
 */
#include "platform/window_message_endpoint.h"

#include "platform/detail/nested_send_service.h"
#include "platform/runtime_folder.h"
#include "platform/socket_peer.h"

#include <glib-unix.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <deque>
#include <mutex>

namespace zv::msg {
namespace {

// Chunks read from one connection per wake-up, so that one busy peer
// cannot starve the rest of the loop.
constexpr int kMaxReadsPerWakeup = 16;

// One accepted peer. pid comes from the socket credentials at accept time. closed is set once by
// CloseConnection, which also releases source and fd; loops and callbacks test it because
// shared_ptr copies outlive the close.
struct Connection {
  int fd = -1;
  pid_t pid = 0;
  FrameReader reader;
  GSource* source = nullptr;
  bool closed = false;
};

// Weak pointers to every open endpoint. The mutex is needed because ForCurrentThread may run on
// any thread; Close removes its own entry and any expired ones.
std::mutex g_endpoints_mutex;
std::vector<std::weak_ptr<EndpointState>> g_endpoints;

// Fails on an empty path or one that leaves no room for the terminating NUL, so a path of
// sizeof(sun_path) - 1 characters is the longest accepted.
bool FillAddress(const std::string& path, sockaddr_un& addr) {
  if (path.empty() || path.size() >= sizeof addr.sun_path) return false;
  memset(&addr, 0, sizeof addr);
  addr.sun_family = AF_UNIX;
  memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  return true;
}

// True when a live process accepts connections on `path`.
bool SomeoneListens(const sockaddr_un& addr) {
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  int rc = connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr);
  // On a nonblocking Unix connect, EAGAIN means the listener's backlog is full, so the process
  // still lives; ECONNREFUSED on a leftover socket file counts as dead.
  bool alive = rc == 0 || errno == EAGAIN;
  close(fd);
  return alive;
}

}  // namespace

// Shared so that GSource callbacks can hold weak references and methods can take a strong one
// while the handler runs; the handler may destroy the owning WindowMessageEndpoint.
class EndpointState : public std::enable_shared_from_this<EndpointState> {
 public:
  // Takes ownership of listen_fd and holds its own reference on the context until destruction.
  EndpointState(int listen_fd, std::string path, ino_t inode, GMainContext* context,
                WindowMessageEndpoint::Handler handler)
      : listen_fd_(listen_fd), path_(std::move(path)), inode_(inode), context_(g_main_context_ref(context)),
        handler_(std::move(handler)) {}
  ~EndpointState() { g_main_context_unref(context_); }

  void Start();
  void Close();
  // Accepts waiting peers and reads every connection that has data.
  void ServeAvailable(bool sends_only);

  bool closed() const { return closed_; }
  GMainContext* context() const { return context_; }
  void AddPollFds(std::vector<pollfd>& fds) const;

 private:
  // Owned by the GSource and freed by FreeTag; the pointers are weak so that a pending source
  // never keeps an endpoint or connection alive.
  struct SourceTag {
    std::weak_ptr<EndpointState> endpoint;
    std::weak_ptr<Connection> connection;
  };
  static gboolean OnListenReady(gint, GIOCondition, gpointer data);
  static gboolean OnConnectionReady(gint, GIOCondition, gpointer data);
  static gboolean OnDrainIdle(gpointer data);
  static void FreeTag(gpointer data) { delete static_cast<SourceTag*>(data); }

  void AcceptPending();
  void Service(const std::shared_ptr<Connection>& connection, bool sends_only);
  void HandleFrames(const std::shared_ptr<Connection>& connection);
  void CloseConnection(const std::shared_ptr<Connection>& connection);
  void DrainPosts();
  void ScheduleDrain();

  int listen_fd_;
  std::string path_;
  ino_t inode_;
  GMainContext* context_;
  WindowMessageEndpoint::Handler handler_;
  GSource* listen_source_ = nullptr;
  GSource* drain_source_ = nullptr;
  std::vector<std::shared_ptr<Connection>> connections_;
  std::deque<WindowMessage> posted_;
  bool closed_ = false;
};

// Must run after the state is owned by a shared_ptr, or weak_from_this is empty and every callback
// removes itself; Listen calls it right after make_shared.
void EndpointState::Start() {
  listen_source_ = g_unix_fd_source_new(listen_fd_, G_IO_IN);
  g_source_set_callback(listen_source_, G_SOURCE_FUNC(OnListenReady),
                        new SourceTag{weak_from_this(), {}}, FreeTag);
  g_source_attach(listen_source_, context_);
}

gboolean EndpointState::OnListenReady(gint, GIOCondition, gpointer data) {
  auto endpoint = static_cast<SourceTag*>(data)->endpoint.lock();
  if (!endpoint || endpoint->closed_) return G_SOURCE_REMOVE;
  endpoint->AcceptPending();
  return G_SOURCE_CONTINUE;
}

gboolean EndpointState::OnConnectionReady(gint, GIOCondition, gpointer data) {
  auto* tag = static_cast<SourceTag*>(data);
  auto endpoint = tag->endpoint.lock();
  auto connection = tag->connection.lock();
  if (!endpoint || !connection || endpoint->closed_ || connection->closed) return G_SOURCE_REMOVE;
  endpoint->Service(connection, false);
  return G_SOURCE_CONTINUE;  // a closed connection has destroyed its source already
}

// Drains the nonblocking listen queue: accept4 failing with EAGAIN, or any error other than EINTR,
// ends the loop. Each connection is watched for hang-up and error too, so a peer that closes wakes
// Service, which sees recv return 0 and closes.
void EndpointState::AcceptPending() {
  for (;;) {
    int fd = accept4(listen_fd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) {
      if (errno == EINTR) continue;
      return;
    }
    const std::optional<pid_t> peer = SameUserPeer(fd);
    if (!peer) {
      close(fd);  // another user's process: refused
      continue;
    }
    auto connection = std::make_shared<Connection>();
    connection->fd = fd;
    connection->pid = *peer;
    connection->source = g_unix_fd_source_new(fd, GIOCondition(G_IO_IN | G_IO_HUP | G_IO_ERR));
    g_source_set_callback(connection->source, G_SOURCE_FUNC(OnConnectionReady),
                          new SourceTag{weak_from_this(), connection}, FreeTag);
    g_source_attach(connection->source, context_);
    connections_.push_back(std::move(connection));
  }
}

// Reads at most 16 chunks of 64 KiB per wake-up and handles the frames of each chunk before the
// next read. keep_alive stops the state from being freed under us if the handler drops the last
// outside reference. When the chunk limit is reached with data still waiting, the fd stays
// readable and the source fires again.
void EndpointState::Service(const std::shared_ptr<Connection>& connection, bool sends_only) {
  auto keep_alive = shared_from_this();
  uint8_t buffer[65536];
  bool ended = false;
  for (int reads = 0; reads < kMaxReadsPerWakeup; ++reads) {
    ssize_t n = recv(connection->fd, buffer, sizeof buffer, 0);
    if (n > 0) {
      connection->reader.Feed(std::span(buffer, static_cast<std::size_t>(n)));
      HandleFrames(connection);
      if (closed_ || connection->closed) return;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    // recv returning 0 is the peer's end of stream; EAGAIN only means nothing more for now.
    ended = n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
    break;
  }
  // At the end of the stream an unfinished frame is dropped with the connection.
  if (ended || connection->reader.broken()) CloseConnection(connection);
  // sends_only is true inside a nested wait: posts are deferred to an idle source so they run only
  // when the loop runs again, not during a blocked send.
  if (sends_only) ScheduleDrain();
  else DrainPosts();
}

// Each frame is stamped with the pid from the connection's credentials. A Send calls the handler
// synchronously and writes a Reply whose lparam is the result; Reply frames from a peer match
// neither branch and are dropped.
void EndpointState::HandleFrames(const std::shared_ptr<Connection>& connection) {
  while (std::optional<Frame> frame = connection->reader.Next()) {
    frame->message.sender_pid = connection->pid;
    if (frame->kind == FrameKind::Post) {
      posted_.push_back(std::move(frame->message));
    } else if (frame->kind == FrameKind::Send) {
      int64_t result = handler_(frame->message);
      // The handler may have closed the endpoint or this connection; neither may be touched then.
      if (closed_ || connection->closed) return;
      WindowMessage reply;
      reply.lparam = result;
      std::vector<uint8_t> bytes = EncodeFrame(FrameKind::Reply, reply);
      // A reply is small; a peer that cannot take it has given up waiting.
      if (send(connection->fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT) !=
          static_cast<ssize_t>(bytes.size())) {
        CloseConnection(connection);
        return;
      }
    }
  }
  if (connection->reader.broken()) CloseConnection(connection);
}

// Safe to call twice. The source is destroyed before the fd is closed so the context stops polling
// it; the caller's shared_ptr keeps the Connection alive after it leaves connections_.
void EndpointState::CloseConnection(const std::shared_ptr<Connection>& connection) {
  if (connection->closed) return;
  connection->closed = true;
  g_source_destroy(connection->source);
  g_source_unref(connection->source);
  close(connection->fd);
  std::erase(connections_, connection);
}

// Each message is popped before the handler runs, so a re-entrant drain from inside the handler
// never delivers it twice; a handler that closes the endpoint stops the loop.
void EndpointState::DrainPosts() {
  auto keep_alive = shared_from_this();
  while (!posted_.empty() && !closed_) {
    WindowMessage message = std::move(posted_.front());
    posted_.pop_front();
    handler_(message);
  }
}

// Clears drain_source_ before draining so that a ScheduleDrain during a handler can make a new
// idle source; returning REMOVE drops the context's own reference.
gboolean EndpointState::OnDrainIdle(gpointer data) {
  auto endpoint = static_cast<SourceTag*>(data)->endpoint.lock();
  if (!endpoint) return G_SOURCE_REMOVE;
  g_source_unref(endpoint->drain_source_);
  endpoint->drain_source_ = nullptr;
  endpoint->DrainPosts();
  return G_SOURCE_REMOVE;
}

// At most one idle source is pending, and none for an empty queue or a closed endpoint.
void EndpointState::ScheduleDrain() {
  if (drain_source_ || posted_.empty() || closed_) return;
  drain_source_ = g_idle_source_new();
  g_source_set_callback(drain_source_, OnDrainIdle, new SourceTag{weak_from_this(), {}}, FreeTag);
  g_source_attach(drain_source_, context_);
}

void EndpointState::ServeAvailable(bool sends_only) {
  auto keep_alive = shared_from_this();
  AcceptPending();
  // A copy, because Service may erase from connections_ and AcceptPending may add to it.
  std::vector<std::shared_ptr<Connection>> snapshot = connections_;
  for (const auto& connection : snapshot) {
    if (closed_) return;
    if (!connection->closed) Service(connection, sends_only);
  }
}

void EndpointState::AddPollFds(std::vector<pollfd>& fds) const {
  fds.push_back(pollfd{listen_fd_, POLLIN, 0});
  for (const auto& connection : connections_) fds.push_back(pollfd{connection->fd, POLLIN, 0});
}

// Closes in order: connections, the pending drain, the listen source, then the socket file and
// descriptor, and finally the registry entry. Safe to call twice.
void EndpointState::Close() {
  if (closed_) return;
  closed_ = true;
  while (!connections_.empty()) CloseConnection(connections_.back());
  if (drain_source_) {
    g_source_destroy(drain_source_);
    g_source_unref(drain_source_);
    drain_source_ = nullptr;
  }
  g_source_destroy(listen_source_);
  g_source_unref(listen_source_);
  // Remove the socket file only while it is still ours.
  struct stat st {};
  // The inode check keeps a later Listen for the same window, which linked a new socket under this
  // path, from losing its file.
  if (stat(path_.c_str(), &st) == 0 && st.st_ino == inode_) unlink(path_.c_str());
  close(listen_fd_);
  posted_.clear();
  std::lock_guard lock(g_endpoints_mutex);
  std::erase_if(g_endpoints, [this](const std::weak_ptr<EndpointState>& weak) {
    auto endpoint = weak.lock();
    return !endpoint || endpoint.get() == this;
  });
}

std::string WindowSocketPath(uint64_t window_id) {
  std::string folder = DisplayRuntimeFolder();
  if (folder.empty()) return {};
  // For window 42 this gives "<folder>/window-42.sock".
  return folder + "/window-" + std::to_string(window_id) + ".sock";
}

std::unique_ptr<WindowMessageEndpoint> WindowMessageEndpoint::Listen(uint64_t window_id, Handler handler,
                                                                     GMainContext* context) {
  // Returns nullptr when the path is empty or too long, when socket, bind or listen fail, or when
  // a live process already holds the path.
  std::string path = WindowSocketPath(window_id);
  sockaddr_un addr{};
  if (!FillAddress(path, addr)) return nullptr;
  // The socket listens under a name of its own before it is linked under the
  // window's name, so a sender never finds a window that refuses it.
  static std::atomic<unsigned> g_binds{0};
  // A name unique per process and call, for example "window-42.sock.1234-0", so concurrent Listens
  // never bind the same file.
  const std::string bound = path + "." + std::to_string(getpid()) + "-" + std::to_string(g_binds++);
  sockaddr_un bound_addr{};
  if (!FillAddress(bound, bound_addr)) return nullptr;
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return nullptr;
  unlink(bound.c_str());  // left behind by a process that died with our id
  int rc = bind(fd, reinterpret_cast<sockaddr*>(&bound_addr), sizeof bound_addr);
  const bool bound_here = rc == 0;
  if (rc == 0) rc = listen(fd, 64);
  if (rc == 0) {
    rc = link(bound.c_str(), path.c_str());
    // EEXIST with nobody listening means a stale file: it is removed and the link is tried once
    // more.
    if (rc != 0 && errno == EEXIST && !SomeoneListens(addr)) {
      unlink(path.c_str());  // left behind by a process that died
      rc = link(bound.c_str(), path.c_str());
    }
  }
  // The temporary name is removed whether or not the link succeeded; after a successful link the
  // socket stays reachable under path.
  if (bound_here) unlink(bound.c_str());
  struct stat st {};
  // The inode read here is what Close compares before unlinking.
  if (rc != 0 || stat(path.c_str(), &st) != 0) {
    close(fd);
    return nullptr;
  }
  auto state = std::make_shared<EndpointState>(fd, path, st.st_ino,
                                               context ? context : g_main_context_default(),
                                               std::move(handler));
  state->Start();
  {
    std::lock_guard lock(g_endpoints_mutex);
    g_endpoints.push_back(state);
  }
  return std::unique_ptr<WindowMessageEndpoint>(new WindowMessageEndpoint(window_id, std::move(state)));
}

WindowMessageEndpoint::~WindowMessageEndpoint() { state_->Close(); }

namespace detail {

// Takes strong references to the open endpoints whose context this thread owns, so they stay alive
// for the whole wait.
NestedSendService NestedSendService::ForCurrentThread() {
  NestedSendService service;
  std::lock_guard lock(g_endpoints_mutex);
  for (const auto& weak : g_endpoints) {
    auto endpoint = weak.lock();
    if (endpoint && !endpoint->closed() && g_main_context_is_owner(endpoint->context()))
      service.endpoints_.push_back(std::move(endpoint));
  }
  return service;
}

void NestedSendService::AddPollFds(std::vector<pollfd>& fds) const {
  for (const auto& endpoint : endpoints_) endpoint->AddPollFds(fds);
}

// first is the index where the endpoint descriptors begin. If any of them reported an event, every
// endpoint serves whatever is available with posts deferred, instead of mapping each revents back
// to its connection.
void NestedSendService::ServeReady(const std::vector<pollfd>& fds, std::size_t first) const {
  bool any = false;
  for (std::size_t i = first; i < fds.size(); ++i) any = any || fds[i].revents != 0;
  if (!any) return;
  for (const auto& endpoint : endpoints_)
    if (!endpoint->closed()) endpoint->ServeAvailable(true);
}

}  // namespace detail
}  // namespace zv::msg
