/*
 * Turns raw suite messages into SuiteRequest values or drops them. DecodeSuiteMessage rejects
 * messages from other users. It routes copy-data records to the open and notice decoders, and
 * plain messages, which must carry no payload, to DecodeWindowMessage. That decoder range-checks
 * wParam and lParam for each message and accepts two messages only from this process.
 * IsOpenableAddress and the UTF-16 text helpers are shared with the sending side.
 */
#include "core/tabstrip/suite_message.h"

#include <algorithm>
#include <cctype>

#include "platform/text_codec.h"

namespace zv {
namespace {

// Only text is lowercased, so prefix must already be lowercase, as all the schemes passed here
// are.
bool StartsWithNoCase(const std::string& text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

SuiteRequest Make(SuiteRequest::Kind kind, bool flag = false, std::int64_t value = 0) {
  SuiteRequest request;
  request.kind = kind;
  request.flag = flag;
  request.value = value;
  return request;
}

std::optional<SuiteRequest> DecodeOpen(const SuiteMessage& message) {
  if (message.payload.size() > kMaxSuitePayload) return std::nullopt;
  const auto text = DecodeSuiteText(message.payload);
  if (!text) return std::nullopt;
  SuiteRequest request;
  request.kind = SuiteRequest::Kind::kOpenUrl;
  // A form open carries the address and the form text separated by the first line feed, with
  // everything after it becoming formText. Without a line feed the message is dropped.
  if (message.number == kCdOpenWithForm) {
    const auto lineFeed = text->find('\n');
    if (lineFeed == std::string::npos) return std::nullopt;
    request.url = text->substr(0, lineFeed);
    request.formText = text->substr(lineFeed + 1);
  } else {
    request.url = *text;
  }
  // The check runs after splitting, so only the address part has to pass.
  if (!IsOpenableAddress(request.url)) return std::nullopt;
  return request;
}

std::optional<SuiteRequest> DecodeCopyData(const SuiteMessage& message) {
  switch (message.number) {
    case kCdNewWindow:
    case kCdOpenWithForm:
      return DecodeOpen(message);
    case kCdLeftPanelNotice:
      return Make(SuiteRequest::Kind::kToLeftPanel);
    case kCdFavoritesTask:
      return Make(SuiteRequest::Kind::kFavoritesTask);
    default:
      return std::nullopt;
  }
}

std::optional<SuiteRequest> DecodeWindowMessage(const SuiteMessage& message, SuiteSender sender) {
  using Kind = SuiteRequest::Kind;
  const std::int64_t w = message.wParam;
  switch (message.number) {
    case kMsgShowLogin:
      return Make(Kind::kShowLogin);
    case kMsgLoginState:
      if (w != 0 && w != 1) return std::nullopt;
      // The logged-in flag must be 0 or 1, the user id must fit in 32 bits, and a logged-out
      // message must carry id 0. For example, wParam 1 with lParam 42 gives flag true and value
      // 42.
      if (message.lParam < 0 || message.lParam > UINT32_MAX) return std::nullopt;
      if (w == 0 && message.lParam != 0) return std::nullopt;
      return Make(Kind::kLoginState, w == 1, message.lParam);
    case kMsgBossKeyHotKey:
      if (w != 0 && w != 1) return std::nullopt;
      return Make(Kind::kBossKeyHotKey, w == 1);
    case kMsgRunOnInterfaceThread:
    case kMsgAccountPicture:
      // They carry addresses inside this process: never from outside it.
      if (sender != SuiteSender::kThisProcess) return std::nullopt;
      return Make(message.number == kMsgRunOnInterfaceThread ? Kind::kRunOnInterfaceThread
                                                             : Kind::kAccountPicture,
                  false, w);
    case kMsgShowAvatar:
      if (w < 0 || w > UINT32_MAX) return std::nullopt;
      return Make(Kind::kShowAvatar, false, w);
    case kMsgAutoSay:
      return Make(Kind::kAutoSay);
    case kMsgShowLeftBarPage:
      if (w != 0 && w != 1) return std::nullopt;  // favorites or my games
      return Make(Kind::kShowLeftBarPage, false, w);
    default:
      return std::nullopt;
  }
}

}  // namespace

std::optional<SuiteRequest> DecodeSuiteMessage(const SuiteMessage& message, SuiteSender sender) {
  if (sender == SuiteSender::kOtherUser) return std::nullopt;
  if (message.copyData) return DecodeCopyData(message);
  if (!message.payload.empty()) return std::nullopt;
  return DecodeWindowMessage(message, sender);
}

bool IsOpenableAddress(const std::string& address) {
  if (address.empty() || address.size() > kMaxOpenAddress) return false;
  // Bytes of 0x80 and above pass, so UTF-8 text is allowed; only ASCII control bytes and DEL are
  // refused.
  if (std::any_of(address.begin(), address.end(),
                  [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }))
    return false;
  // The length test makes about:blank match only as the whole address, in any letter case.
  if (address.size() == 11 && StartsWithNoCase(address, "about:blank")) return true;
  for (std::string_view scheme : {"http://", "https://", "gezorva://", "zorvage://"})
    if (address.size() > scheme.size() && StartsWithNoCase(address, scheme)) return true;
  return false;
}

std::string LogoutCookieText(const std::string& cookieDomain) {
  std::string text;
  for (const char* name : {"qZorvauser", "qQvuid"})
    text += std::string(name) + "=; path=/; domain=" + cookieDomain + "\n";
  return text;
}

std::vector<std::uint8_t> EncodeSuiteText(const std::string& utf8) {
  return text::Utf8ToUtf16LeBytes(utf8, true);
}

std::optional<std::string> DecodeSuiteText(std::span<const std::uint8_t> payload) {
  // Whole UTF-16 units ending in a zero unit; the text ends at the first zero.
  if (payload.size() < 2 || payload.size() % 2 != 0) return std::nullopt;
  if (payload[payload.size() - 2] != 0 || payload[payload.size() - 1] != 0) return std::nullopt;
  return text::Utf16LeBytesToUtf8(payload);
}

}  // namespace zv
