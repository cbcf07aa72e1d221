/*
 * Sets up the page host's side of the web process extension. Create makes a private socket folder,
 * listens on a Unix socket in it, and gives the socket path to the WebKit context as extension
 * initialisation data. Each accepted connection from the same user becomes an ExtensionPeer owned
 * by peers_. Peers report their pages into page_peers_, which routes Ping and gates the callbacks
 * through ServesPage. Peers leave through OnPeerClosed, and the destructor removes peers before
 * the listening socket, then deletes the socket file and folder.
 */
#include "core/webext/extension_host.h"

#include <glib-unix.h>
#include <glib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "core/webext/extension_peer.h"
#include "platform/launch.h"
#include "platform/runtime_folder.h"
#include "platform/socket_peer.h"

namespace zv::webext {
std::unique_ptr<ExtensionHost> ExtensionHost::Create(WebKitWebContext* context,
                                                     Callbacks callbacks, std::string* error,
                                                     std::filesystem::path extension_folder) {
  std::filesystem::path runtime = RuntimeFolder();
  // Without the runtime folder there is no private place for the socket, so nothing is set up.
  if (runtime.empty()) {
    *error = "no private runtime folder";
    return nullptr;
  }
  std::string pattern = (runtime / "webext-XXXXXX").string();
  // mkdtemp replaces the XXXXXX in place and creates the folder with mode 0700, so pattern now
  // holds the real folder path.
  if (mkdtemp(pattern.data()) == nullptr) {
    *error = std::string("cannot create the extension socket folder: ") + std::strerror(errno);
    return nullptr;
  }
  std::unique_ptr<ExtensionHost> host(new ExtensionHost(std::move(callbacks), pattern));
  // The socket must exist before its path is published to the context below, because web processes
  // connect as soon as they start.
  if (!host->Listen(error)) return nullptr;

  if (extension_folder.empty()) extension_folder = std::filesystem::path(ProgramFolder()) / "webext";
  webkit_web_context_set_web_extensions_directory(context, extension_folder.c_str());
  GVariantBuilder data;
  g_variant_builder_init(&data, G_VARIANT_TYPE_VARDICT);
  // The extension reads the path from the "socket" key of this a{sv} dictionary.
  g_variant_builder_add(&data, "{sv}", "socket", g_variant_new_string(host->socket_path_.c_str()));
  webkit_web_context_set_web_extensions_initialization_user_data(context,
                                                                 g_variant_builder_end(&data));
  webkit_web_context_set_sandbox_enabled(context, TRUE);
  // The socket folder is added to the sandbox so that sandboxed web processes can reach the
  // socket.
  webkit_web_context_add_path_to_sandbox(context, host->folder_.c_str(), TRUE);
  return host;
}

ExtensionHost::ExtensionHost(Callbacks callbacks, std::filesystem::path folder)
    : callbacks_(std::move(callbacks)), folder_(std::move(folder)), socket_path_(folder_ / "s") {}

ExtensionHost::~ExtensionHost() {
  // page_peers_ holds raw pointers into peers_, so it is emptied first. Destroying the peers
  // closes their sockets and drops their pending pings without answering them.
  page_peers_.clear();
  peers_.clear();
  if (listen_source_ != 0) g_source_remove(listen_source_);
  if (listen_fd_ >= 0) close(listen_fd_);
  std::error_code ignored;
  std::filesystem::remove(socket_path_, ignored);
  // filesystem::remove deletes only an empty directory, so the socket file is removed first.
  std::filesystem::remove(folder_, ignored);
}

bool ExtensionHost::Listen(std::string* error) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // sun_path also needs room for the terminating NUL. A path exactly as long as sun_path is
  // therefore refused.
  if (socket_path_.native().size() >= sizeof address.sun_path) {
    *error = "socket path too long: " + socket_path_.string();
    return false;
  }
  std::strcpy(address.sun_path, socket_path_.c_str());
  // The socket is non-blocking so that Accept can drain pending connections and stop when accept4
  // fails with EAGAIN.
  listen_fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (listen_fd_ < 0 ||
      bind(listen_fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(listen_fd_, 16) != 0) {
    *error = std::string("cannot listen on the extension socket: ") + std::strerror(errno);
    return false;
  }
  listen_source_ = g_unix_fd_add(listen_fd_, G_IO_IN,
                                 reinterpret_cast<GUnixFDSourceFunc>(&ExtensionHost::OnIncoming),
                                 this);
  return true;
}

int ExtensionHost::OnIncoming(int, unsigned, void* self) {
  static_cast<ExtensionHost*>(self)->Accept();
  return G_SOURCE_CONTINUE;
}

void ExtensionHost::Accept() {
  for (;;) {
    // Any accept4 failure ends the loop, including the normal "nothing left" case. The source
    // stays registered and calls Accept again on the next incoming connection.
    int fd = accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) return;
    const std::optional<pid_t> peer = SameUserPeer(fd);
    if (!peer) {
      close(fd);  // only our own web processes may talk to us
      continue;
    }
    // The peer takes ownership of fd and starts reading it on the main loop.
    peers_.push_back(std::make_unique<ExtensionPeer>(this, fd, *peer));
  }
}

void ExtensionHost::OnPageAdded(ExtensionPeer* peer, std::uint64_t page_id) {
  // A later announcement for the same page overwrites the earlier one, so only the last announcing
  // process serves the page.
  page_peers_[page_id] = peer;
}

bool ExtensionHost::ServesPage(const ExtensionPeer* peer, std::uint64_t page_id) const {
  auto it = page_peers_.find(page_id);
  // A page announced by another process, or never announced, is not served. Callbacks from this
  // peer for that page are ignored.
  return it != page_peers_.end() && it->second == peer;
}

void ExtensionHost::OnPeerClosed(ExtensionPeer* peer) {
  // Page entries go first because the next erase destroys the peer those entries point to.
  // ExtensionPeer::Close relies on this call destroying it.
  std::erase_if(page_peers_, [peer](const auto& entry) { return entry.second == peer; });
  std::erase_if(peers_, [peer](const auto& owned) { return owned.get() == peer; });
}

void ExtensionHost::Ping(std::uint64_t page_id, std::chrono::milliseconds deadline,
                         std::function<void(PingResult)> done) {
  auto it = page_peers_.find(page_id);
  if (it != page_peers_.end()) {
    it->second->Ping(deadline, std::move(done));
    return;
  }
  // Answered from the main loop, and only while this host still exists.
  struct Deferred {
    std::weak_ptr<bool> host_alive;
    std::function<void(PingResult)> done;
  };
  // An unknown page is answered kNoProcess from an idle source, so done never runs inside Ping.
  g_idle_add_full(
      G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        auto* deferred = static_cast<Deferred*>(data);
        // The idle source is not removed by the destructor. The weak pointer expires with alive_,
        // so a host destroyed in the meantime gets no callback.
        if (!deferred->host_alive.expired()) deferred->done(PingResult::kNoProcess);
        return G_SOURCE_REMOVE;
      },
      new Deferred{alive_, std::move(done)},
      [](gpointer data) { delete static_cast<Deferred*>(data); });
}

}  // namespace zv::webext
