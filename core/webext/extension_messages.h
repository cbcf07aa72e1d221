// Every message between the web process extension and its page host,
// defined once, with one encoder and one bounds-checked decoder each.
//
// Transport: one Unix stream socket per web process, connected by the
// extension to the page host's socket (its path travels in the extension's
// initialisation data). A frame is
//   u32 body length (little-endian) | u16 message type | body
// and bodies are laid out with ByteWriter (little-endian integers, strings
// as u32 length + UTF-8 bytes). Nothing is copied from memory as a struct.
//
// Who sends what, and who waits:
//   kHello          extension -> host  once, first frame of a connection
//   kPageAdded      extension -> host  a page of this web process exists
//   kRecentGames    extension -> host  the extension blocks until the
//                                      matching kRecentGamesAnswer
//   kRecentGamesAnswer host -> extension
//   kAddFavorite    extension -> host  posted, nobody waits
//   kPing           host -> extension  answered by kPong from the web
//                                      process's main thread
//   kPong           extension -> host
//
// Plain C++; safe on any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "core/webext/byte_codec.h"

namespace zv::webext {

inline constexpr std::uint32_t kProtocolVersion = 1;
inline constexpr std::size_t kFrameHeaderBytes = 6;
// Largest body either side accepts; the biggest legitimate body is a text of
// a few kilobytes.
inline constexpr std::size_t kMaxFrameBody = 1 << 20;
inline constexpr std::size_t kMaxTextBytes = kMaxFrameBody - 64;

enum class MessageType : std::uint16_t {
  kHello = 1,
  kPageAdded = 2,
  kRecentGames = 3,
  kRecentGamesAnswer = 4,
  kAddFavorite = 5,
  kPing = 6,
  kPong = 7,
};

struct Frame {
  MessageType type;
  Bytes body;
};

struct Hello {
  std::uint32_t version = kProtocolVersion;
  std::uint32_t pid = 0;
  bool operator==(const Hello&) const = default;
};

struct PageAdded {
  std::uint64_t page_id = 0;
  bool operator==(const PageAdded&) const = default;
};

struct RecentGames {
  std::uint32_t call_id = 0;  // echoed by the answer
  std::uint64_t page_id = 0;
  std::uint32_t count = 0;
  bool operator==(const RecentGames&) const = default;
};

struct RecentGamesAnswer {
  std::uint32_t call_id = 0;
  // Empty when the page host had no text to give (the page then gets
  // `undefined`, as when the recent-games block could not be made).
  std::optional<std::string> text;
  bool operator==(const RecentGamesAnswer&) const = default;
};

struct AddFavorite {
  std::uint64_t page_id = 0;
  std::string first;
  std::string second;
  bool operator==(const AddFavorite&) const = default;
};

struct Ping {
  std::uint32_t sequence = 0;
  bool operator==(const Ping&) const = default;
};

struct Pong {
  std::uint32_t sequence = 0;
  bool operator==(const Pong&) const = default;
};

// Whole frames, header included, ready to write.
Bytes Encode(const Hello& message);
Bytes Encode(const PageAdded& message);
Bytes Encode(const RecentGames& message);
Bytes Encode(const RecentGamesAnswer& message);
Bytes Encode(const AddFavorite& message);
Bytes Encode(const Ping& message);
Bytes Encode(const Pong& message);

// Decoders take a frame body and refuse short, long or malformed bodies.
std::optional<Hello> DecodeHello(ByteView body);
std::optional<PageAdded> DecodePageAdded(ByteView body);
std::optional<RecentGames> DecodeRecentGames(ByteView body);
std::optional<RecentGamesAnswer> DecodeRecentGamesAnswer(ByteView body);
std::optional<AddFavorite> DecodeAddFavorite(ByteView body);
std::optional<Ping> DecodePing(ByteView body);
std::optional<Pong> DecodePong(ByteView body);

}  // namespace zv::webext
