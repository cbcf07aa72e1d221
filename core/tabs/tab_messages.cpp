/*
 * Holds the message tables and the payload codecs shared by the tab and its page host. Lookups
 * scan either the tab-channel table or the smaller main-frame table by code. PayloadFits checks a
 * payload's size against the layout found there, and the Encode/Decode pairs turn values into
 * little-endian bytes and back. Code 2031 appears in both tables with different meanings, so the
 * finder used decides what a message is.
 */
#include "core/tabs/tab_messages.h"

#include <algorithm>
#include <array>

#include "platform/text_codec.h"

namespace zv::tabs {
namespace {

// Timeout recorded for posted messages, which no sender waits on.
constexpr int kPost = 0;

// Each entry repeats a TabCode value with its layout and send mode; FindTabMessage returns
// pointers into this table, whose entries live for the whole program.
constexpr std::array kTabMessages{
    MessageDefinition{2025, "CD_PAGE_READY", Direction::kPageToTab, PayloadLayout::kNone, true, kPageToTabTimeoutMs},
    MessageDefinition{2026, "CD_PAGE_CLOSE", Direction::kPageToTab, PayloadLayout::kNone, true, kPageToTabTimeoutMs},
    MessageDefinition{2028, "CD_URL_CHANGED", Direction::kPageToTab, PayloadLayout::kText, true, kPageToTabTimeoutMs},
    MessageDefinition{2029, "CD_STATUS_TEXT", Direction::kPageToTab, PayloadLayout::kText, true, kPageToTabTimeoutMs},
    MessageDefinition{2030, "CD_TITLE_CHANGED", Direction::kPageToTab, PayloadLayout::kText, true, kPageToTabTimeoutMs},
    MessageDefinition{2031, "CD_NEW_WINDOW", Direction::kPageToTab, PayloadLayout::kNone, true, kPageToTabTimeoutMs},
    MessageDefinition{2033, "CD_DOCUMENT_COMPLETE", Direction::kPageToTab, PayloadLayout::kText, true, kPageToTabTimeoutMs},
    MessageDefinition{2034, "CD_COMMAND_STATE", Direction::kPageToTab, PayloadLayout::kUint32, true, kPageToTabTimeoutMs},
    MessageDefinition{2035, "CD_RECENT_GAMES", Direction::kPageToTab, PayloadLayout::kUint32, true, kPageToTabTimeoutMs},
    MessageDefinition{2036, "CD_ADD_FAVORITE", Direction::kPageToTab, PayloadLayout::kTextPair, true, kPageToTabTimeoutMs},
    MessageDefinition{2040, "CD_COOKIES_CHANGED", Direction::kPageToTab, PayloadLayout::kCookieChanges, false, kPost},
    MessageDefinition{3025, "CD_NAVIGATE", Direction::kTabToPage, PayloadLayout::kText, true, kTabToPageTimeoutMs},
    MessageDefinition{3026, "CD_GO_BACK", Direction::kTabToPage, PayloadLayout::kNone, true, kTabToPageTimeoutMs},
    MessageDefinition{3027, "CD_GO_FORWARD", Direction::kTabToPage, PayloadLayout::kNone, true, kTabToPageTimeoutMs},
    MessageDefinition{3028, "CD_REFRESH", Direction::kTabToPage, PayloadLayout::kNone, true, kTabToPageTimeoutMs},
    MessageDefinition{3030, "CD_SPEED", Direction::kTabToPage, PayloadLayout::kSpeed, true, kTabToPageTimeoutMs},
    MessageDefinition{3031, "CD_CAPTURE_FORM", Direction::kTabToPage, PayloadLayout::kNone, true, kTabToPageTimeoutMs},
    MessageDefinition{3032, "CD_FILL_FORM", Direction::kTabToPage, PayloadLayout::kText, true, kTabToPageTimeoutMs},
    MessageDefinition{3033, "CD_ZOOM", Direction::kTabToPage, PayloadLayout::kUint32, true, kTabToPageTimeoutMs},
    MessageDefinition{3034, "CD_MUTE", Direction::kTabToPage, PayloadLayout::kUint32, true, kTabToPageTimeoutMs},
    MessageDefinition{3036, "CD_SET_COOKIES", Direction::kTabToPage, PayloadLayout::kText, true, kTabToPageTimeoutMs},
    MessageDefinition{3040, "CD_VISIBILITY", Direction::kTabToPage, PayloadLayout::kUint32, true, kTabToPageTimeoutMs},
    MessageDefinition{3041, "CD_COOKIES_CHANGED_ELSEWHERE", Direction::kTabToPage, PayloadLayout::kCookieChanges, false,
                      kPost},
    MessageDefinition{3042, "CD_START_PAGE", Direction::kTabToPage, PayloadLayout::kNone, true, kTabToPageTimeoutMs},
};

// Other windows of the suite post these to a main frame.
constexpr std::array kFrameMessages{
    MessageDefinition{2031, "CD_OPEN_URL", Direction::kToMainFrame, PayloadLayout::kText, false, kPost},
    MessageDefinition{2032, "CD_OPEN_URL_WITH_FORM", Direction::kToMainFrame, PayloadLayout::kText, false, kPost},
};

// Appends the value low byte first, so 0x01020304 becomes 04 03 02 01.
void PutUint32(Bytes& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// Rebuilds a little-endian value from the four bytes at offset, taking the highest byte first so
// the byte at offset ends up lowest; callers check that offset + 4 fits.
std::uint32_t GetUint32(ByteView bytes, std::size_t offset) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | bytes[offset + static_cast<std::size_t>(i)];
  return value;
}

// A text payload is a whole number of UTF-16 units, at most kMaxPayloadBytes, ending in a zero
// unit; "ab" encodes to 61 00 62 00 00 00, six bytes. Only the last unit is checked for zero.
bool TextFits(ByteView payload) {
  if (payload.size() < 2 || payload.size() % 2 != 0 || payload.size() > kMaxPayloadBytes) return false;
  return payload[payload.size() - 1] == 0 && payload[payload.size() - 2] == 0;
}

}  // namespace

// Linear search; an unknown code, including the main-frame-only 2032, gives nullptr.
const MessageDefinition* FindTabMessage(std::uint32_t code) {
  auto found = std::find_if(kTabMessages.begin(), kTabMessages.end(),
                            [code](const MessageDefinition& d) { return d.code == code; });
  return found == kTabMessages.end() ? nullptr : &*found;
}

std::span<const MessageDefinition> AllTabMessages() { return kTabMessages; }

// Searches only the main-frame table, so 2031 here is CD_OPEN_URL, not CD_NEW_WINDOW.
const MessageDefinition* FindFrameMessage(std::uint32_t code) {
  auto found = std::find_if(kFrameMessages.begin(), kFrameMessages.end(),
                            [code](const MessageDefinition& d) { return d.code == code; });
  return found == kFrameMessages.end() ? nullptr : &*found;
}

bool PayloadFits(const MessageDefinition& definition, ByteView payload) {
  switch (definition.layout) {
    case PayloadLayout::kNone: return payload.empty();
    case PayloadLayout::kUint32: return payload.size() == 4;
    case PayloadLayout::kSpeed: return payload.size() == 16;
    // Text and text pair share one check; only DecodeTextPair looks for the pair's line feed.
    case PayloadLayout::kText:
    case PayloadLayout::kTextPair: return TextFits(payload);
    // The cookie decoder checks the list itself; here only its bounds.
    case PayloadLayout::kCookieChanges: return payload.size() >= 4 && payload.size() <= kMaxPayloadBytes;
  }
  // Reached only for a layout value outside the enum.
  return false;
}

// Encodes with the terminating zero unit, so the result passes TextFits.
Bytes EncodeText(std::string_view utf8) { return text::Utf8ToUtf16LeBytes(utf8, true); }

std::optional<std::string> DecodeText(ByteView payload) {
  if (!TextFits(payload)) return std::nullopt;
  return text::Utf16LeBytesToUtf8(payload);
}

Bytes EncodeUint32(std::uint32_t value) {
  Bytes out;
  PutUint32(out, value);
  return out;
}

std::optional<std::uint32_t> DecodeUint32(ByteView payload) {
  if (payload.size() != 4) return std::nullopt;
  return GetUint32(payload, 0);
}

Bytes EncodeSpeed(const SpeedPayload& speed) {
  Bytes out;
  // Field order fixes the wire order: percent at offset 0, burst at 4, rest at 8, alternating at
  // 12. Negative values travel as two's complement, so -1 is FF FF FF FF.
  for (std::int32_t v : {speed.percent, speed.burst_seconds, speed.rest_seconds, speed.alternating})
    PutUint32(out, static_cast<std::uint32_t>(v));
  return out;
}

std::optional<SpeedPayload> DecodeSpeed(ByteView payload) {
  if (payload.size() != 16) return std::nullopt;
  SpeedPayload speed;
  // The unsigned-to-signed casts undo the encoder's, giving back -1 from FF FF FF FF.
  speed.percent = static_cast<std::int32_t>(GetUint32(payload, 0));
  speed.burst_seconds = static_cast<std::int32_t>(GetUint32(payload, 4));
  speed.rest_seconds = static_cast<std::int32_t>(GetUint32(payload, 8));
  speed.alternating = static_cast<std::int32_t>(GetUint32(payload, 12));
  return speed;
}

// A line feed inside `a` would make DecodeTextPair split there, so only `b` may hold line feeds
// and still come back unchanged.
Bytes EncodeTextPair(std::string_view a, std::string_view b) {
  std::string joined;
  joined.reserve(a.size() + 1 + b.size());
  joined.append(a).push_back('\n');
  joined.append(b);
  return EncodeText(joined);
}

std::optional<TextPair> DecodeTextPair(ByteView payload) {
  std::optional<std::string> text = DecodeText(payload);
  if (!text) return std::nullopt;
  // Splits at the first line feed, so "x\ny\nz" gives a = "x" and b = "y\nz".
  std::size_t line_feed = text->find('\n');
  if (line_feed == std::string::npos) return std::nullopt;
  return TextPair{text->substr(0, line_feed), text->substr(line_feed + 1)};
}

std::uint32_t EncodeCommandState(CommandState state) {
  // Forward enabled gives 3, back enabled 1, forward disabled 2 and back disabled 0.
  return (state.forward ? 2u : 0u) | (state.enabled ? 1u : 0u);
}

CommandState DecodeCommandState(std::uint32_t value) {
  // Bits above bit 1 are ignored.
  return CommandState{(value & 2u) != 0, (value & 1u) != 0};
}

std::optional<UrlWithForm> DecodeUrlWithForm(ByteView payload) {
  std::optional<std::string> text = DecodeText(payload);
  if (!text) return std::nullopt;
  std::size_t line_feed = text->find('\n');
  // Unlike DecodeTextPair, a missing line feed is not an error here: the whole text becomes the
  // URL and the form text is empty.
  if (line_feed == std::string::npos) return UrlWithForm{*text, {}};
  return UrlWithForm{text->substr(0, line_feed), text->substr(line_feed + 1)};
}

}  // namespace zv::tabs
