// Every message that crosses between a browser tab and its page host, and
// the two codes other windows of the suite send to the main frame.
//
// Each message is listed once below with its number, direction, payload
// layout and how it is sent (waiting for an answer or not, and how long).
// Both processes encode and decode payloads only through the functions in
// this header. Decoders never trust the sender: sizes are checked against
// the code's layout and a payload that does not parse gives std::nullopt.
//
// Text payloads are UTF-16LE with their terminating zero (byte count =
// (length + 1) * 2); inside the program text is UTF-8 std::string.
// Plain C++, no toolkit; safe on any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zv::tabs {

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

enum class Direction { kPageToTab, kTabToPage, kToMainFrame };

enum class PayloadLayout {
  kNone,        // zero bytes
  kText,        // UTF-16LE text with its terminating zero
  kUint32,      // one little-endian 32-bit value
  kSpeed,       // four little-endian 32-bit values
  kTextPair,    // UTF-16LE "first\nsecond" with terminating zero
  kCookieChanges,  // a list of cookie changes (core/cookies/cookie_messages.h)
};

// Copy-data codes of the tab channel, plus the main-frame codes.
enum class TabCode : std::uint32_t {
  // page to tab
  kPageReady = 2025,
  kPageClose = 2026,
  kUrlChanged = 2028,
  kStatusText = 2029,
  kTitleChanged = 2030,
  kNewWindow = 2031,
  kDocumentComplete = 2033,
  kCommandState = 2034,
  kRecentGames = 2035,
  kAddFavorite = 2036,
  // The persistent cookies this page host's pages changed. Posted.
  kCookiesChanged = 2040,
  // tab to page
  kNavigate = 3025,
  kGoBack = 3026,
  kGoForward = 3027,
  kRefresh = 3028,
  kSpeed = 3030,
  kCaptureForm = 3031,
  kFillForm = 3032,
  kZoom = 3033,
  kMute = 3034,
  kSetCookies = 3036,
  // Shows or hides the page's view, so that a hidden tab's page is
  // throttled unless background running is on. Payload: 32-bit flag.
  kVisibility = 3040,
  // What other page hosts changed in the persistent cookies. Posted.
  kCookiesChangedElsewhere = 3041,
  // A page host started without a start text (a spare kept ready for the
  // next tab) is given its tab: the start text now waits in the tab block.
  // Accepted once, only by such a page. No payload.
  kStartPage = 3042,
};

// The same numbers sent to a main frame window (not to a tab) mean
// "open this URL in a new tab" and "open this URL with form text".
enum class FrameCode : std::uint32_t {
  kOpenUrl = 2031,
  kOpenUrlWithForm = 2032,
};

// Plain (non copy-data) message the page host sends to its tab window:
// wParam 0 = the page stopped answering, 1 = it answers again.
inline constexpr std::uint32_t kWmPageHung = 2037;
inline constexpr std::uint64_t kPageHungStopped = 0;
inline constexpr std::uint64_t kPageHungAnswers = 1;

// Keys pressed while a page has the focus are also posted to its tab
// window, so the browser's shortcuts work: wParam = GDK key value,
// lParam = GDK modifier state.
inline constexpr std::uint32_t kWmKeyDown = 0x0100;
inline constexpr std::uint32_t kWmKeyUp = 0x0101;

// How long a sender waits for its answer.
inline constexpr int kTabToPageTimeoutMs = 500;
// Page-to-tab messages wait for the browser; the browser's interface
// thread answers quickly, the limit only keeps a page host from waiting
// forever on a browser that has gone away or stopped.
inline constexpr int kPageToTabTimeoutMs = 10000;

// Largest payload any message accepts (the form texts travel through the
// tab block, so 1 MiB is far beyond every legitimate use).
inline constexpr std::size_t kMaxPayloadBytes = 1 << 20;

struct MessageDefinition {
  std::uint32_t code;
  const char* name;
  Direction direction;
  PayloadLayout layout;
  // true: the sender waits for the answer (with timeout_ms);
  // false: posted, the sender does not wait.
  bool waits;
  int timeout_ms;
};

// The definition for a tab-channel code, or nullptr for an unknown code.
const MessageDefinition* FindTabMessage(std::uint32_t code);
// Every tab-channel message, in code order.
std::span<const MessageDefinition> AllTabMessages();
const MessageDefinition* FindFrameMessage(std::uint32_t code);

// Checks only the payload size/shape against the code's layout.
bool PayloadFits(const MessageDefinition& definition, ByteView payload);

// --- encoders and decoders, one pair per layout -------------------------

Bytes EncodeText(std::string_view utf8);
std::optional<std::string> DecodeText(ByteView payload);

Bytes EncodeUint32(std::uint32_t value);
std::optional<std::uint32_t> DecodeUint32(ByteView payload);

// CD_SPEED: percent in effect (100 when not active), burst seconds, rest
// seconds, alternating flag.
struct SpeedPayload {
  std::int32_t percent = 100;
  std::int32_t burst_seconds = 10;
  std::int32_t rest_seconds = 10;
  std::int32_t alternating = 0;
  bool operator==(const SpeedPayload&) const = default;
};
Bytes EncodeSpeed(const SpeedPayload& speed);
std::optional<SpeedPayload> DecodeSpeed(ByteView payload);

// CD_ADD_FAVORITE carries "second\nfirst" as the page wrote it; decoding
// gives back (a, b) split at the first line feed, or nullopt when the text
// has no line feed (such a message is ignored).
struct TextPair {
  std::string a;
  std::string b;
  bool operator==(const TextPair&) const = default;
};
Bytes EncodeTextPair(std::string_view a, std::string_view b);
std::optional<TextPair> DecodeTextPair(ByteView payload);

// CD_COMMAND_STATE: bit 1 selects the flag (0 = back, 1 = forward), bit 0
// is its new value.
struct CommandState {
  bool forward = false;
  bool enabled = false;
};
std::uint32_t EncodeCommandState(CommandState state);
CommandState DecodeCommandState(std::uint32_t value);

// Main-frame code 2032: "URL\nform text".
struct UrlWithForm {
  std::string url;
  std::string form_text;
};
std::optional<UrlWithForm> DecodeUrlWithForm(ByteView payload);

}  // namespace zv::tabs
