/*
 * Encodes each message as a body written field by field with ByteWriter, prefixed by a six-byte
 * header. Bodies are decoded with ByteReader, and any body that is short, has an out-of-range
 * field, or has bytes left over is refused. Each encoder and its decoder handle the fields in the
 * same order, so a change to one must be mirrored in the other.
 */
#include "core/webext/extension_messages.h"

namespace zv::webext {
namespace {

// The header is the u32 body length followed by the u16 type, which matches kFrameHeaderBytes. For
// example, Ping{7} has a 4-byte body and gives a 10-byte frame that announces length 4 and type 6.
Bytes WithHeader(MessageType type, const ByteWriter& body) {
  ByteWriter frame;
  frame.U32(static_cast<std::uint32_t>(body.bytes().size()));
  frame.U16(static_cast<std::uint16_t>(type));
  Bytes bytes = frame.Take();
  bytes.insert(bytes.end(), body.bytes().begin(), body.bytes().end());
  return bytes;
}

// Returns the decoded message only when the reader used the whole body.
template <typename Message>
std::optional<Message> Finished(const ByteReader& reader, Message message) {
  // Leftover bytes make the body malformed, so a body longer than its message is refused rather
  // than read in part.
  if (!reader.AtCleanEnd()) return std::nullopt;
  return message;
}

}  // namespace

Bytes Encode(const Hello& message) {
  ByteWriter body;
  body.U32(message.version);
  body.U32(message.pid);
  return WithHeader(MessageType::kHello, body);
}

Bytes Encode(const PageAdded& message) {
  ByteWriter body;
  body.U64(message.page_id);
  return WithHeader(MessageType::kPageAdded, body);
}

Bytes Encode(const RecentGames& message) {
  ByteWriter body;
  body.U32(message.call_id);
  body.U64(message.page_id);
  body.U32(message.count);
  return WithHeader(MessageType::kRecentGames, body);
}

Bytes Encode(const RecentGamesAnswer& message) {
  ByteWriter body;
  body.U32(message.call_id);
  // The flag byte is 0 when there is no text and 1 when a length-prefixed string follows.
  body.U8(message.text ? 1 : 0);
  if (message.text) body.String(*message.text);
  return WithHeader(MessageType::kRecentGamesAnswer, body);
}

Bytes Encode(const AddFavorite& message) {
  ByteWriter body;
  body.U64(message.page_id);
  body.String(message.first);
  body.String(message.second);
  return WithHeader(MessageType::kAddFavorite, body);
}

Bytes Encode(const Ping& message) {
  ByteWriter body;
  body.U32(message.sequence);
  return WithHeader(MessageType::kPing, body);
}

Bytes Encode(const Pong& message) {
  ByteWriter body;
  body.U32(message.sequence);
  return WithHeader(MessageType::kPong, body);
}

std::optional<Hello> DecodeHello(ByteView body) {
  ByteReader reader(body);
  auto version = reader.U32();
  auto pid = reader.U32();
  // All reads are done first and checked together; any failed read rejects the body.
  if (!version || !pid) return std::nullopt;
  return Finished(reader, Hello{*version, *pid});
}

std::optional<PageAdded> DecodePageAdded(ByteView body) {
  ByteReader reader(body);
  auto page = reader.U64();
  if (!page) return std::nullopt;
  return Finished(reader, PageAdded{*page});
}

std::optional<RecentGames> DecodeRecentGames(ByteView body) {
  ByteReader reader(body);
  auto call = reader.U32();
  auto page = reader.U64();
  auto count = reader.U32();
  if (!call || !page || !count) return std::nullopt;
  return Finished(reader, RecentGames{*call, *page, *count});
}

std::optional<RecentGamesAnswer> DecodeRecentGamesAnswer(ByteView body) {
  ByteReader reader(body);
  auto call = reader.U32();
  auto has_text = reader.U8();
  // A flag above 1 is refused, so each answer has only one accepted encoding.
  if (!call || !has_text || *has_text > 1) return std::nullopt;
  RecentGamesAnswer answer{*call, std::nullopt};
  if (*has_text == 1) {
    // The text is bounded by kMaxTextBytes, the same limit the peer applies before it sends an
    // answer.
    answer.text = reader.String(kMaxTextBytes);
    if (!answer.text) return std::nullopt;
  }
  return Finished(reader, std::move(answer));
}

std::optional<AddFavorite> DecodeAddFavorite(ByteView body) {
  ByteReader reader(body);
  auto page = reader.U64();
  // Both strings are bounded separately, and the frame body limit still applies to the whole.
  auto first = reader.String(kMaxTextBytes);
  auto second = reader.String(kMaxTextBytes);
  if (!page || !first || !second) return std::nullopt;
  return Finished(reader, AddFavorite{*page, std::move(*first), std::move(*second)});
}

std::optional<Ping> DecodePing(ByteView body) {
  ByteReader reader(body);
  auto sequence = reader.U32();
  if (!sequence) return std::nullopt;
  return Finished(reader, Ping{*sequence});
}

std::optional<Pong> DecodePong(ByteView body) {
  ByteReader reader(body);
  auto sequence = reader.U32();
  if (!sequence) return std::nullopt;
  return Finished(reader, Pong{*sequence});
}

}  // namespace zv::webext
