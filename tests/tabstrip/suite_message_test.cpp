/*
 * Checks the suite message decoder. EncodeSuiteText and DecodeSuiteText convert between text and a
 * two-byte-unit, zero-terminated payload, and IsOpenableAddress filters addresses.
 * DecodeSuiteMessage turns a copy-data or plain message, together with its sender class, into a
 * SuiteRequest or nothing. Copy-data messages carry text in the payload, while plain ones carry
 * numbers in wParam and lParam.
 */
#include <gtest/gtest.h>

#include "core/tabstrip/suite_message.h"

namespace zv {
namespace {

// Builds a copy-data message whose payload is the encoded text.
SuiteMessage CopyData(int code, const std::string& text) {
  return {.copyData = true, .number = code, .payload = EncodeSuiteText(text)};
}

SuiteMessage Plain(int number, std::int64_t w = 0, std::int64_t l = 0) {
  return {.number = number, .wParam = w, .lParam = l, .payload = {}};
}

// Each code unit takes two bytes and a two-byte zero ends the text, so "ab" takes 2*2+2 = 6 bytes.
// An odd length or a missing terminator is rejected, a lone surrogate decodes to "?", and decoding
// stops at the first zero unit.
TEST(SuiteText, RoundTripsAndRejectsMalformedPayloads) {
  EXPECT_EQ(DecodeSuiteText(EncodeSuiteText("http://127.0.0.1/游戏")), "http://127.0.0.1/游戏");
  EXPECT_EQ(EncodeSuiteText("ab").size(), 6u);
  EXPECT_EQ(DecodeSuiteText(std::vector<std::uint8_t>{'a', 0, 'b'}), std::nullopt);  // odd
  EXPECT_EQ(DecodeSuiteText(std::vector<std::uint8_t>{'a', 0, 'b', 0}), std::nullopt);  // no zero
  EXPECT_EQ(DecodeSuiteText(std::vector<std::uint8_t>{0x00, 0xd8, 0, 0}), "?");  // lone surrogate
  EXPECT_EQ(DecodeSuiteText(std::vector<std::uint8_t>{'a', 0, 0, 0, 'b', 0, 0, 0}), "a");
}

TEST(SuiteMessage, LogoutEmptiesBothAccountCookies) {
  EXPECT_EQ(LogoutCookieText(".zorvage.com"),
            "qZorvauser=; path=/; domain=.zorvage.com\nqQvuid=; path=/; domain=.zorvage.com\n");
}

// Accepted schemes match without regard to case, and the whole of about:blank must match. Empty
// hosts, line feeds, other schemes and an address of over 9000 characters are refused.
TEST(SuiteMessage, OpenableAddresses) {
  struct Case {
    std::string address;
    bool ok;
  } cases[] = {
      {"http://example.test/", true},     {"HTTPS://example.test/a?b", true},
      {"about:blank", true},              {"About:Blank", true},
      {"geZorva://host/path", true},      {"Zorvage://host", true},
      {"about:blank#x", false},           {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},     {"http://", false},
      {"", false},                        {"http://a/\nb", false},
      {"ftp://host/", false},             {std::string("http://a/") + std::string(9000, 'x'), false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsOpenableAddress(c.address), c.ok) << c.address;
}

// 2031 carries a URL; 2032 carries a URL, a line feed, then form text. All of these decode to
// nothing: 2032 without the line feed, an address IsOpenableAddress refuses, a sender from another
// user, and a payload over kMaxSuitePayload.
TEST(SuiteMessage, OpenRequests) {
  auto open = DecodeSuiteMessage(CopyData(2031, "http://127.0.0.1:8080/"), SuiteSender::kSameUser);
  ASSERT_TRUE(open);
  EXPECT_EQ(open->kind, SuiteRequest::Kind::kOpenUrl);
  EXPECT_EQ(open->url, "http://127.0.0.1:8080/");
  EXPECT_FALSE(open->formText);

  auto form = DecodeSuiteMessage(CopyData(2032, "http://h/login\nuser\tpass"), SuiteSender::kSameUser);
  ASSERT_TRUE(form);
  EXPECT_EQ(form->url, "http://h/login");
  EXPECT_EQ(form->formText, "user\tpass");

  EXPECT_FALSE(DecodeSuiteMessage(CopyData(2032, "http://h/login"), SuiteSender::kSameUser));
  EXPECT_FALSE(DecodeSuiteMessage(CopyData(2031, "file:///etc/passwd"), SuiteSender::kSameUser));
  EXPECT_FALSE(DecodeSuiteMessage(CopyData(2031, "http://h/"), SuiteSender::kOtherUser));
  SuiteMessage huge = CopyData(2031, "http://h/");
  // Prepending kMaxSuitePayload bytes puts the payload over the limit whatever the encoded URL
  // adds.
  huge.payload.insert(huge.payload.begin(), kMaxSuitePayload, 'a');
  EXPECT_FALSE(DecodeSuiteMessage(huge, SuiteSender::kSameUser));
}

// The rows fix which numbers need which sender. 4027 and 4028 are taken only from this process,
// and no number is taken from another user. 4025 needs wParam 0 or 1; with 0 only lParam 0 passed,
// and with 1 a negative lParam fails. 4026 and 4032 accept 1 but refuse other wParams.
TEST(SuiteMessage, WindowMessagesAreChecked) {
  using Kind = SuiteRequest::Kind;
  struct Case {
    SuiteMessage message;
    SuiteSender sender;
    std::optional<Kind> kind;
  } cases[] = {
      {Plain(4024), SuiteSender::kSameUser, Kind::kShowLogin},
      {Plain(4025, 1, 42), SuiteSender::kSameUser, Kind::kLoginState},
      {Plain(4025, 0, 0), SuiteSender::kSameUser, Kind::kLoginState},
      {Plain(4025, 2, 42), SuiteSender::kSameUser, std::nullopt},
      {Plain(4025, 0, 42), SuiteSender::kSameUser, std::nullopt},
      {Plain(4025, 1, -1), SuiteSender::kSameUser, std::nullopt},
      {Plain(4026, 1), SuiteSender::kSameUser, Kind::kBossKeyHotKey},
      {Plain(4026, 7), SuiteSender::kSameUser, std::nullopt},
      {Plain(4027, 1234), SuiteSender::kThisProcess, Kind::kRunOnInterfaceThread},
      {Plain(4027, 1234), SuiteSender::kSameUser, std::nullopt},
      {Plain(4028, 1234), SuiteSender::kThisProcess, Kind::kAccountPicture},
      {Plain(4028, 1234), SuiteSender::kSameUser, std::nullopt},
      {Plain(4029, 7), SuiteSender::kSameUser, Kind::kShowAvatar},
      {Plain(4031), SuiteSender::kSameUser, Kind::kAutoSay},
      {Plain(4032, 1), SuiteSender::kSameUser, Kind::kShowLeftBarPage},
      {Plain(4032, 5), SuiteSender::kSameUser, std::nullopt},
      {Plain(4024), SuiteSender::kOtherUser, std::nullopt},
      {Plain(4030), SuiteSender::kSameUser, std::nullopt},  // 4030 comes as copy data
      {CopyData(4030, ""), SuiteSender::kSameUser, Kind::kToLeftPanel},
      {CopyData(4033, ""), SuiteSender::kSameUser, Kind::kFavoritesTask},
      {Plain(5000), SuiteSender::kThisProcess, std::nullopt},
  };
  for (const Case& c : cases) {
    const auto request = DecodeSuiteMessage(c.message, c.sender);
    // ASSERT stops at the first row whose presence disagrees, so the kind is compared only when
    // both sides have a value.
    ASSERT_EQ(request.has_value(), c.kind.has_value()) << c.message.number;
    if (request) {
      EXPECT_EQ(request->kind, *c.kind) << c.message.number;
    }
  }
  // For the login state, wParam becomes flag and lParam becomes value.
  const auto login = DecodeSuiteMessage(Plain(4025, 1, 42), SuiteSender::kSameUser);
  EXPECT_TRUE(login->flag);
  EXPECT_EQ(login->value, 42);
}

}  // namespace
}  // namespace zv
