// The page host's end of the web process extension, one per
// WebKitWebContext.
//
// Create() must run before the context starts its first web process (so
// before the first WebKitWebView of the context is made). It
//  - points the context at the extension folder (<program folder>/webext),
//  - opens a private socket in <runtime folder>/webext-XXXXXX (mode 0700,
//    inside the platform's private runtime folder) and hands its path to
//    the extension as initialisation data,
//  - keeps WebKit's web process sandbox on and adds the socket folder to it.
// Every web process of the context then connects back; a connection from
// another user is refused (SO_PEERCRED).
//
// Pages call `window.external.MyRecentGames(count)` and
// `window.external.addFavorite(a, b)`; the calls arrive here as the
// callbacks below, with the calling page's id (compare with
// webkit_web_view_get_page_id()). MyRecentGames blocks the page's web
// process until the callback returns, so it should answer promptly.
//
// Ping() asks the web process of a page to answer from its main thread; a
// page stuck in a script loop does not answer. The page host's main loop
// keeps running while a ping waits.
//
// Threading: the object, its callbacks and ping results live on the thread
// running the default GMainContext (the page host's interface thread).
// Destroying the object closes every connection and drops pending pings
// without calling them back.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

typedef struct _WebKitWebContext WebKitWebContext;

namespace zv::webext {

class ExtensionPeer;

enum class PingResult {
  kAnswered,    // the page's web process answered in time
  kUnanswered,  // no answer before the deadline: the page is hung
  kNoProcess,   // no web process serves the page (not started yet, or it
                // ended or crashed)
};

class ExtensionHost {
 public:
  struct Callbacks {
    // The text MyRecentGames returns to the page; nothing gives `undefined`.
    std::function<std::optional<std::string>(std::uint64_t page_id, std::uint32_t count)>
        recent_games;
    // addFavorite(first, second) as the page passed them.
    std::function<void(std::uint64_t page_id, const std::string& first,
                       const std::string& second)>
        add_favorite;
  };

  // `extension_folder` empty means <folder of this program>/webext.
  // Returns nullptr with `error` set when the socket cannot be made.
  static std::unique_ptr<ExtensionHost> Create(WebKitWebContext* context, Callbacks callbacks,
                                               std::string* error,
                                               std::filesystem::path extension_folder = {});
  ~ExtensionHost();
  ExtensionHost(const ExtensionHost&) = delete;
  ExtensionHost& operator=(const ExtensionHost&) = delete;

  // Calls `done` exactly once (never from inside Ping itself) with the result.
  void Ping(std::uint64_t page_id, std::chrono::milliseconds deadline,
            std::function<void(PingResult)> done);

  // Name of the private script world in which the suite's own scripts run
  // (webkit_user_script_new_for_world, webkit_web_view_evaluate_javascript).
  // Page scripts never see its objects; only window.external is shared.
  static constexpr const char* kPrivateWorldName = "zorvage";

  const std::filesystem::path& socket_path() const { return socket_path_; }

  // Used by ExtensionPeer.
  void OnPageAdded(ExtensionPeer* peer, std::uint64_t page_id);
  void OnPeerClosed(ExtensionPeer* peer);
  const Callbacks& callbacks() const { return callbacks_; }
  bool ServesPage(const ExtensionPeer* peer, std::uint64_t page_id) const;

 private:
  ExtensionHost(Callbacks callbacks, std::filesystem::path folder);
  bool Listen(std::string* error);
  static int OnIncoming(int fd, unsigned condition, void* self);
  void Accept();

  Callbacks callbacks_;
  std::filesystem::path folder_;
  std::filesystem::path socket_path_;
  int listen_fd_ = -1;
  unsigned listen_source_ = 0;
  std::vector<std::unique_ptr<ExtensionPeer>> peers_;
  // Which connection serves each page: the web process that announced it
  // last (a page moves to a new process on some navigations and crashes).
  std::map<std::uint64_t, ExtensionPeer*> page_peers_;
  // Expires with this object; deferred ping results check it.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace zv::webext
