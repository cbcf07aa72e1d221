/*
 * Covers CookieSet, which treats a cookie with the same name but another domain as a different
 * cookie, and the codec that packs cookie changes into bytes. Diff turns two sets into set and
 * remove changes, and each diff is replayed with Apply to show that it rebuilds the target set.
 * The message tests round-trip every field, refuse any cut, padded or altered payload as a whole,
 * and check that long lists are split into payloads under a byte limit.
 */
#include "core/cookies/cookie_set.h"

#include <gtest/gtest.h>

#include "core/cookies/cookie_messages.h"

namespace zv::cookies {
namespace {

// Sets only name, value, domain and expiry; the default expiry is a fixed time, and all other
// fields keep Cookie's defaults.
Cookie Make(std::string name, std::string value, std::int64_t expires = 2000000000,
            std::string domain = "a.test") {
  Cookie cookie;
  cookie.name = std::move(name);
  cookie.value = std::move(value);
  cookie.domain = std::move(domain);
  cookie.expires = expires;
  return cookie;
}

// Shorthand for the two change kinds used in the expected lists.
CookieChange Set(Cookie cookie) { return {CookieChange::Kind::kSet, std::move(cookie)}; }
CookieChange Remove(Cookie cookie) { return {CookieChange::Kind::kRemove, std::move(cookie)}; }

TEST(CookieSet, DiffGivesTheChangesThatTurnOneSetIntoAnother) {
  struct Case {
    const char* what;
    std::vector<Cookie> before, after;
    std::vector<CookieChange> changes;
  };
  // In the interleaved case the changes come out in cookie order: a removed, b set, c set with its
  // new value, and nothing for the unchanged e.
  const std::vector<Case> cases = {
      {"nothing", {Make("a", "1")}, {Make("a", "1")}, {}},
      {"added", {}, {Make("a", "1")}, {Set(Make("a", "1"))}},
      {"removed", {Make("a", "1")}, {}, {Remove(Make("a", "1"))}},
      {"new value", {Make("a", "1")}, {Make("a", "2")}, {Set(Make("a", "2"))}},
      {"new expiry", {Make("a", "1", 5)}, {Make("a", "1", 6)}, {Set(Make("a", "1", 6))}},
      {"same name, other domain is another cookie",
       {Make("a", "1", 5, "a.test")},
       {Make("a", "1", 5, "b.test")},
       {Remove(Make("a", "1", 5, "a.test")), Set(Make("a", "1", 5, "b.test"))}},
      {"interleaved",
       {Make("a", "1"), Make("c", "1"), Make("e", "1")},
       {Make("b", "1"), Make("c", "2"), Make("e", "1")},
       {Remove(Make("a", "1")), Set(Make("b", "1")), Set(Make("c", "2"))}},
  };
  for (const Case& c : cases) {
    CookieSet before(c.before), after(c.after);
    auto changes = CookieSet::Diff(before, after);
    EXPECT_EQ(changes, c.changes) << c.what;
    // Applying the diff to `before` gives `after`.
    for (const auto& change : changes) before.Apply(change);
    EXPECT_EQ(before, after) << c.what;
  }
}

TEST(CookieSet, ApplyReportsWhetherAnythingChanged) {
  CookieSet set;
  EXPECT_TRUE(set.Apply(Set(Make("a", "1"))));
  // Setting an identical cookie again changes nothing and reports false.
  EXPECT_FALSE(set.Apply(Set(Make("a", "1"))));
  EXPECT_TRUE(set.Apply(Set(Make("a", "2"))));
  // A removal matches by key, whatever the value it carries.
  EXPECT_TRUE(set.Apply(Remove(Make("a", "other"))));
  EXPECT_FALSE(set.Apply(Remove(Make("a", "other"))));
  EXPECT_EQ(set.size(), 0u);
}

TEST(CookieMessages, ChangesRoundTrip) {
  // A non-ASCII name, '=' and ';' in the value, and a 13-digit expiry check that the codec carries
  // raw bytes and 64-bit times.
  Cookie full = Make("名", "值=1; x", 1234567890123, ".example.com");
  full.path = "/games";
  full.secure = true;
  full.http_only = true;
  full.same_site = SameSite::kStrict;
  // A removal with an empty value and a set with expiry 0 must also come back unchanged.
  std::vector<CookieChange> changes = {Set(full), Remove(Make("gone", "")), Set(Make("s", "", 0))};
  EXPECT_EQ(DecodeCookieChanges(EncodeCookieChanges(changes)), changes);
  EXPECT_EQ(DecodeCookieChanges(EncodeCookieChanges({})), std::vector<CookieChange>{});
}

TEST(CookieMessages, MalformedPayloadsAreRefusedWhole) {
  // Every proper prefix, including the empty one, must fail, and so must one extra trailing byte,
  // so that partial or padded messages are never half accepted.
  webext::Bytes good = EncodeCookieChanges({Set(Make("a", "1")), Set(Make("b", "2"))});
  for (std::size_t cut = 0; cut < good.size(); ++cut)
    EXPECT_FALSE(DecodeCookieChanges(webext::ByteView(good.data(), cut))) << cut;
  webext::Bytes trailing = good;
  trailing.push_back(0);
  EXPECT_FALSE(DecodeCookieChanges(trailing));

  struct Case {
    const char* what;
    std::function<void(webext::Bytes&)> spoil;
  };
  // Each spoiler overwrites one byte of the single-change payload below with a value the decoder
  // must reject, as the case name states.
  const std::vector<Case> cases = {
      {"unknown kind", [](webext::Bytes& b) { b[4] = 7; }},
      {"unknown flag", [](webext::Bytes& b) { b[b.size() - 2] = 4; }},
      {"unknown same-site", [](webext::Bytes& b) { b[b.size() - 1] = 3; }},
      {"count beyond the limit", [](webext::Bytes& b) { b[3] = 0x7f; }},
  };
  webext::Bytes one = EncodeCookieChanges({Set(Make("a", "1"))});
  for (const Case& c : cases) {
    webext::Bytes spoiled = one;
    c.spoil(spoiled);
    EXPECT_FALSE(DecodeCookieChanges(spoiled)) << c.what;
  }
  // The encoder still writes these cookies, so the refusal has to happen in the decoder.
  EXPECT_FALSE(DecodeCookieChanges(EncodeCookieChanges({Set(Make("a", "1", 5, ""))})))
      << "a cookie without a domain";
  EXPECT_FALSE(
      DecodeCookieChanges(EncodeCookieChanges({Set(Make("a", std::string(kMaxNameValueBytes, 'v')))})))
      << "an oversized cookie";
}

TEST(CookieMessages, LongListsAreSplitIntoPayloadsThatFit) {
  std::vector<CookieChange> changes;
  // A thousand cookies of about 1 KB each are far more than 64 KB, so more than one payload is
  // needed.
  for (int i = 0; i < 1000; ++i) changes.push_back(Set(Make("n" + std::to_string(i), std::string(1000, 'v'))));
  changes.push_back(Set(Make("huge", std::string(kMaxNameValueBytes, 'v'))));  // left out
  constexpr std::size_t kLimit = 64 * 1024;
  std::vector<CookieChange> joined;
  auto payloads = EncodeCookieChangeMessages(changes, kLimit);
  EXPECT_GT(payloads.size(), 1u);
  for (const auto& payload : payloads) {
    EXPECT_LE(payload.size(), kLimit);
    auto part = DecodeCookieChanges(payload);
    ASSERT_TRUE(part);
    joined.insert(joined.end(), part->begin(), part->end());
  }
  // The oversized cookie is last and goes into no payload, so dropping it leaves exactly what the
  // payloads hold, in order.
  changes.pop_back();
  EXPECT_EQ(joined, changes);
  // An empty list gives no payloads at all, not one empty payload.
  EXPECT_TRUE(EncodeCookieChangeMessages({}, kLimit).empty());
}

}  // namespace
}  // namespace zv::cookies
