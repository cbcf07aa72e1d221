/*
 * Checks the tab message table and its payload codecs. Codes below 3000 go from page to tab, and
 * the rest from tab to page. A message that waits must use its direction's timeout. Text travels
 * as little-endian UTF-16 with a zero unit at the end, and numbers as little-endian 32-bit values.
 * Each decoder returns nullopt on malformed input instead of guessing, and PayloadFits checks a
 * payload's size against its message's layout.
 */
#include "core/tabs/tab_messages.h"

#include <gtest/gtest.h>

namespace zv::tabs {
namespace {

// Each value is cut to its low byte, so callers pass values from 0 to 255.
Bytes Raw(std::initializer_list<int> values) {
  Bytes bytes;
  for (int v : values) bytes.push_back(static_cast<std::uint8_t>(v));
  return bytes;
}

TEST(TabMessages, EveryCodeIsDefinedOnceWithItsDirection) {
  for (const MessageDefinition& definition : AllTabMessages()) {
    // Lookup must return this very entry, which rules out a second definition with the same code.
    EXPECT_EQ(FindTabMessage(definition.code), &definition) << definition.name;
    Direction expected = definition.code < 3000 ? Direction::kPageToTab : Direction::kTabToPage;
    EXPECT_EQ(definition.direction, expected) << definition.name;
    if (definition.waits) {
      int expected_timeout = expected == Direction::kTabToPage ? kTabToPageTimeoutMs : kPageToTabTimeoutMs;
      EXPECT_EQ(definition.timeout_ms, expected_timeout) << definition.name;
    }
  }
  // These codes are gaps in the table, and lookup returns null for them.
  EXPECT_EQ(FindTabMessage(2027), nullptr);
  EXPECT_EQ(FindTabMessage(3029), nullptr);
  EXPECT_EQ(FindTabMessage(static_cast<std::uint32_t>(TabCode::kAddFavorite))->layout, PayloadLayout::kTextPair);
  EXPECT_EQ(FindFrameMessage(2032)->direction, Direction::kToMainFrame);
}

TEST(TabMessages, TextIsUtf16WithTerminatingZero) {
  Bytes bytes = EncodeText("a新");
  // Each character becomes one 16-bit unit, low byte first, followed by two zero bytes.
  EXPECT_EQ(bytes, Raw({'a', 0, 0xb0, 0x65, 0, 0}));
  EXPECT_EQ(DecodeText(bytes), "a新");
  EXPECT_EQ(EncodeText(""), Raw({0, 0}));
  EXPECT_EQ(DecodeText(Raw({0, 0})), "");
}

TEST(TabMessages, MalformedTextIsRefused) {
  EXPECT_EQ(DecodeText({}), std::nullopt);                       // no terminator at all
  EXPECT_EQ(DecodeText(Raw({'a', 0, 'b'})), std::nullopt);       // odd length
  EXPECT_EQ(DecodeText(Raw({'a', 0, 'b', 0})), std::nullopt);    // not zero-terminated
  // Decoding stops at the first zero unit, and anything after it is ignored.
  EXPECT_EQ(DecodeText(Raw({'a', 0, 0, 0, 'b', 0, 0, 0})), "a");  // ends at its first zero
  // A zero-terminated payload over the size limit is still refused.
  Bytes huge(kMaxPayloadBytes + 2, 0);
  EXPECT_EQ(DecodeText(huge), std::nullopt);
  // A lone surrogate cannot become UTF-8: it is replaced, never passed on.
  EXPECT_EQ(DecodeText(Raw({0x00, 0xd8, 0, 0})), "?");
}

TEST(TabMessages, PayloadSizesFollowTheLayout) {
  struct Case {
    TabCode code;
    std::size_t size;
    bool fits;
  } cases[] = {
      {TabCode::kPageReady, 0, true},   {TabCode::kPageReady, 2, false}, {TabCode::kZoom, 4, true},
      {TabCode::kZoom, 3, false},       {TabCode::kZoom, 8, false},      {TabCode::kSpeed, 16, true},
      {TabCode::kSpeed, 12, false},     {TabCode::kNavigate, 0, false},  {TabCode::kNavigate, 2, true},
      {TabCode::kCommandState, 4, true}, {TabCode::kRecentGames, 2, false}, {TabCode::kStartPage, 0, true},
      {TabCode::kStartPage, 4, false},
  };
  // Payloads are all zero bytes, so only their size decides whether they fit.
  for (const Case& c : cases) {
    Bytes payload(c.size, 0);
    EXPECT_EQ(PayloadFits(*FindTabMessage(static_cast<std::uint32_t>(c.code)), payload), c.fits)
        << static_cast<int>(c.code) << " size " << c.size;
  }
}

TEST(TabMessages, NumbersRoundTripLittleEndian) {
  EXPECT_EQ(EncodeUint32(0x01020304), Raw({4, 3, 2, 1}));
  EXPECT_EQ(DecodeUint32(Raw({4, 3, 2, 1})), 0x01020304u);
  EXPECT_EQ(DecodeUint32(Raw({4, 3, 2})), std::nullopt);

  SpeedPayload speed{250, 5, 7, 1};
  Bytes bytes = EncodeSpeed(speed);
  ASSERT_EQ(bytes.size(), 16u);
  EXPECT_EQ(bytes[0], 250);
  // The first field is stored first and low byte first, and the whole payload round-trips.
  EXPECT_EQ(DecodeSpeed(bytes), speed);
  EXPECT_EQ(DecodeSpeed(Raw({1, 2, 3})), std::nullopt);
}

TEST(TabMessages, CommandStateBits) {
  // Bit 0 carries the second field, enabled, and bit 1 carries the first, forward. So 2 decodes to
  // forward only, and 3 to both.
  EXPECT_EQ(EncodeCommandState({false, true}), 1u);
  EXPECT_EQ(EncodeCommandState({true, false}), 2u);
  EXPECT_EQ(EncodeCommandState({true, true}), 3u);
  CommandState state = DecodeCommandState(3);
  EXPECT_TRUE(state.forward);
  EXPECT_TRUE(state.enabled);
  EXPECT_FALSE(DecodeCommandState(2).enabled);
}

TEST(TabMessages, TextPairNeedsALineFeed) {
  EXPECT_EQ(DecodeTextPair(EncodeTextPair("标题", "http://a/")), (TextPair{"标题", "http://a/"}));
  EXPECT_EQ(DecodeTextPair(EncodeText("no line feed")), std::nullopt);
  // The pair splits at the first line feed, and later line feeds stay in the second part.
  EXPECT_EQ(DecodeTextPair(EncodeText("a\nb\nc")), (TextPair{"a", "b\nc"}));
}

TEST(TabMessages, UrlWithFormText) {
  // URL and form text split at the first line feed. Without one, the form text is empty.
  auto both = DecodeUrlWithForm(EncodeText("http://a/\nuser\tpass"));
  ASSERT_TRUE(both);
  EXPECT_EQ(both->url, "http://a/");
  EXPECT_EQ(both->form_text, "user\tpass");
  auto url_only = DecodeUrlWithForm(EncodeText("http://a/"));
  ASSERT_TRUE(url_only);
  EXPECT_EQ(url_only->form_text, "");
}

}  // namespace
}  // namespace zv::tabs
