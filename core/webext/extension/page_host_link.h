// The web process's connection to its page host (one per web process).
//
// Calls from page scripts block the web process's main thread until the
// page host answers (or the answer is overdue). Pings from the page host are
// answered from the main loop of the web process, so a page stuck in a
// script loop leaves them unanswered; while a call waits for its answer,
// pings that arrive meanwhile are answered at once.
//
// Web process main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/webext/frame_buffer.h"

namespace zv::webext {

class PageHostLink {
 public:
  // Connects to the page host's socket; nullptr when it cannot.
  static std::unique_ptr<PageHostLink> Connect(const std::string& socket_path);
  ~PageHostLink();
  PageHostLink(const PageHostLink&) = delete;
  PageHostLink& operator=(const PageHostLink&) = delete;

  void AnnouncePage(std::uint64_t page_id);
  // The page host's answer to MyRecentGames, or nothing when it has none or
  // the connection is gone.
  std::optional<std::string> RecentGames(std::uint64_t page_id, std::uint32_t count);
  void AddFavorite(std::uint64_t page_id, const std::string& first, const std::string& second);

 private:
  explicit PageHostLink(int fd);
  static int OnReadable(int fd, unsigned condition, void* self);
  // Reads what the socket holds and handles every complete frame; false
  // once the connection is closed or broken.
  bool ReadAvailable();
  void Handle(const Frame& frame);
  void Send(const Bytes& frame);
  void Disconnect();

  int fd_;
  unsigned read_source_ = 0;
  FrameBuffer buffer_;
  std::uint32_t next_call_ = 1;
  std::optional<RecentGamesAnswer> answer_;  // the latest answer read
};

}  // namespace zv::webext
