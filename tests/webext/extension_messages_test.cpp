/*
 * Tests that each extension message type survives encode, framing and decode as an equal value. It
 * also checks that decoders refuse cut, padded or lying bodies, and that FrameBuffer rebuilds
 * frames from one-byte chunks and stays failed after an oversized header. Reframe is the shared
 * path: it feeds encoded bytes into a fresh FrameBuffer and requires exactly one frame out.
 */
#include "core/webext/extension_messages.h"

#include <gtest/gtest.h>

#include "core/webext/frame_buffer.h"

namespace zv::webext {
namespace {

// Splits a whole frame into its type and body through FrameBuffer.
Frame Reframe(const Bytes& bytes) {
  FrameBuffer buffer;
  buffer.Append(bytes.data(), bytes.size());
  auto frame = buffer.Next();
  EXPECT_TRUE(frame.has_value());
  // A second Next must find nothing, which shows Encode writes exactly one frame with no trailing
  // bytes.
  EXPECT_FALSE(buffer.Next().has_value());
  return frame.value_or(Frame{});
}

TEST(ExtensionMessages, EveryMessageRoundTrips) {
  auto recent = Reframe(Encode(RecentGames{7, 0x1122334455667788ull, 3}));
  EXPECT_EQ(recent.type, MessageType::kRecentGames);
  EXPECT_EQ(DecodeRecentGames(recent.body), (RecentGames{7, 0x1122334455667788ull, 3}));

  // Absent text, empty text and text with tabs, a newline and multi-byte UTF-8, so the round trip
  // must keep nothing and empty apart.
  for (const auto& text : {std::optional<std::string>{}, std::optional<std::string>{""},
                           std::optional<std::string>{"平台\t区\t游戏\thttp://a/\n"}}) {
    auto answer = Reframe(Encode(RecentGamesAnswer{9, text}));
    EXPECT_EQ(DecodeRecentGamesAnswer(answer.body), (RecentGamesAnswer{9, text}));
  }
  auto favorite = Reframe(Encode(AddFavorite{5, "标题", "http://x/"}));
  EXPECT_EQ(DecodeAddFavorite(favorite.body), (AddFavorite{5, "标题", "http://x/"}));
  EXPECT_EQ(DecodeHello(Reframe(Encode(Hello{1, 42})).body), (Hello{1, 42}));
  EXPECT_EQ(DecodePageAdded(Reframe(Encode(PageAdded{3})).body), (PageAdded{3}));
  EXPECT_EQ(DecodePing(Reframe(Encode(Ping{11})).body), (Ping{11}));
  EXPECT_EQ(DecodePong(Reframe(Encode(Pong{12})).body), (Pong{12}));
}

TEST(ExtensionMessages, ShortLongAndMalformedBodiesAreRefused) {
  Bytes body = Reframe(Encode(AddFavorite{5, "first", "second"})).body;
  // Every strict prefix, from zero bytes up to one byte short, must be refused.
  for (std::size_t cut = 0; cut < body.size(); ++cut) {
    EXPECT_FALSE(DecodeAddFavorite(ByteView(body.data(), cut))) << "cut at " << cut;
  }
  Bytes longer = body;
  // A single extra zero byte is enough to make the body too long.
  longer.push_back(0);
  EXPECT_FALSE(DecodeAddFavorite(longer));

  // A string length pointing past the body.
  ByteWriter lying;
  // A 64-bit field, then a string length of 1000 with only one byte behind it.
  lying.U64(1);
  lying.U32(1000);
  lying.U8('x');
  EXPECT_FALSE(DecodeAddFavorite(lying.bytes()));

  // The "has text" flag is 0 or 1 only.
  ByteWriter flag;
  flag.U32(1);
  flag.U8(2);
  EXPECT_FALSE(DecodeRecentGamesAnswer(flag.bytes()));
}

TEST(FrameBuffer, CutsFramesAcrossChunkBoundaries) {
  Bytes stream = Encode(Ping{1});
  Bytes second = Encode(AddFavorite{2, "a", "b"});
  stream.insert(stream.end(), second.begin(), second.end());
  FrameBuffer buffer;
  std::vector<MessageType> seen;
  // One byte per Append puts a chunk boundary inside every header and body; the inner loop drains
  // each frame as soon as it is complete.
  for (std::uint8_t byte : stream) {
    buffer.Append(&byte, 1);
    while (auto frame = buffer.Next()) seen.push_back(frame->type);
  }
  EXPECT_EQ(seen, (std::vector<MessageType>{MessageType::kPing, MessageType::kAddFavorite}));
  EXPECT_FALSE(buffer.failed());
}

TEST(FrameBuffer, OversizedFrameFailsTheStream) {
  ByteWriter header;
  // Only the header goes in (U32 length, U16 type), so the refusal comes from the length alone,
  // one over kMaxFrameBody.
  header.U32(kMaxFrameBody + 1);
  header.U16(static_cast<std::uint16_t>(MessageType::kPing));
  FrameBuffer buffer;
  buffer.Append(header.bytes().data(), header.bytes().size());
  EXPECT_FALSE(buffer.Next());
  EXPECT_TRUE(buffer.failed());
  // Once failed, the buffer yields nothing even for a well-formed frame appended later.
  Bytes good = Encode(Ping{1});
  buffer.Append(good.data(), good.size());
  EXPECT_FALSE(buffer.Next());
}

}  // namespace
}  // namespace zv::webext
