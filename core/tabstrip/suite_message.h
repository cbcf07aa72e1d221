// Messages other windows of the suite send to the main frame, and the rules
// for accepting them. A message is decoded into a SuiteRequest only when its
// sender may send it and its payload is well formed; everything else is
// dropped. Plain C++: the window-message layer delivers, the frame acts.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zv {

// Copy-data codes.
inline constexpr int kCdNewWindow = 2031;
inline constexpr int kCdOpenWithForm = 2032;
inline constexpr int kCdLeftPanelNotice = 4030;
inline constexpr int kCdFavoritesTask = 4033;

// Window messages.
inline constexpr int kMsgShowLogin = 4024;
inline constexpr int kMsgLoginState = 4025;
inline constexpr int kMsgBossKeyHotKey = 4026;
inline constexpr int kMsgRunOnInterfaceThread = 4027;
inline constexpr int kMsgAccountPicture = 4028;
inline constexpr int kMsgShowAvatar = 4029;
inline constexpr int kMsgAutoSay = 4031;
inline constexpr int kMsgShowLeftBarPage = 4032;

// Who sent a message, as the message layer established it.
enum class SuiteSender {
  kThisProcess,    // a direct call from inside the browser process
  kSameUser,       // another process of the same user (checked peer)
  kOtherUser,      // anything else
};

struct SuiteMessage {
  bool copyData = false;  // copy-data record (code + payload) or plain message
  int number = 0;         // copy-data code or message number
  std::int64_t wParam = 0;
  std::int64_t lParam = 0;
  std::vector<std::uint8_t> payload;  // copy-data only
};

struct SuiteRequest {
  enum class Kind {
    kOpenUrl,             // 2031, 2032 (formText set for 2032)
    kToLeftPanel,         // 4030
    kFavoritesTask,       // 4033
    kShowLogin,           // 4024
    kLoginState,          // 4025: flag = logged in, value = user id
    kBossKeyHotKey,       // 4026: flag = register
    kRunOnInterfaceThread,// 4027: value = wParam (this process only)
    kAccountPicture,      // 4028: value = wParam (this process only)
    kShowAvatar,          // 4029: value = user id
    kAutoSay,             // 4031
    kShowLeftBarPage,     // 4032: value = page
  };
  Kind kind = Kind::kOpenUrl;
  std::string url;
  std::optional<std::string> formText;
  bool flag = false;
  std::int64_t value = 0;
};

// Largest copy-data payload accepted (bytes).
inline constexpr std::size_t kMaxSuitePayload = 128 * 1024;
// Longest address accepted for opening (bytes of UTF-8).
inline constexpr std::size_t kMaxOpenAddress = 8192;

std::optional<SuiteRequest> DecodeSuiteMessage(const SuiteMessage& message, SuiteSender sender);

// Addresses other processes may have the browser open: http, https,
// about:blank and the browser's own schemes; no control characters.
bool IsOpenableAddress(const std::string& address);

// The cookie lines handed to every page when the user logs out: the
// user-name and user-id cookies of the product site emptied.
std::string LogoutCookieText(const std::string& cookieDomain);

// UTF-16LE text with its terminating zero, as copy-data texts travel.
std::vector<std::uint8_t> EncodeSuiteText(const std::string& utf8);
std::optional<std::string> DecodeSuiteText(std::span<const std::uint8_t> payload);

}  // namespace zv
