/*
 * Serialises cookie changes as a count followed by fixed-order fields, splitting long lists across
 * payloads. Decoding checks every field and rejects the whole payload on any bad value or on
 * trailing bytes.
 */
#include "core/cookies/cookie_messages.h"

namespace zv::cookies {
namespace {

constexpr std::uint8_t kSecureFlag = 1;
constexpr std::uint8_t kHttpOnlyFlag = 2;

// Bytes one change takes in a payload.
std::size_t EncodedSize(const CookieChange& change) {
  const Cookie& cookie = change.cookie;
  // The count is one kind byte, 4 bytes per string prefix, the strings, 8 for expires, and the
  // flag and SameSite bytes. For example, name "a", value "b", domain ".x.com" and path "/" give
  // 17 + 9 + 10 = 36.
  return 1 + 4 * 4 + cookie.name.size() + cookie.value.size() + cookie.domain.size() +
         cookie.path.size() + 8 + 1 + 1;
}

bool WithinLimits(const Cookie& cookie) {
  // These are the decoder's limits plus a non-empty domain, so changes dropped here would fail
  // decoding.
  return cookie.name.size() + cookie.value.size() <= kMaxNameValueBytes &&
         cookie.domain.size() <= kMaxDomainPathBytes && cookie.path.size() <= kMaxDomainPathBytes &&
         !cookie.domain.empty();
}

}  // namespace

std::vector<webext::Bytes> EncodeCookieChangeMessages(const std::vector<CookieChange>& changes,
                                                      std::size_t max_payload) {
  std::vector<webext::Bytes> payloads;
  std::vector<CookieChange> part;
  std::size_t part_size = 4;  // the count
  for (const CookieChange& change : changes) {
    if (!WithinLimits(change.cookie)) continue;
    std::size_t size = EncodedSize(change);
    // The non-empty test lets one change larger than max_payload still go out alone. With
    // max_payload 100 and 36-byte changes, sizes run 40, 76, then 112, so each payload holds two.
    if (!part.empty() && (part_size + size > max_payload || part.size() == kMaxChangesPerMessage)) {
      payloads.push_back(EncodeCookieChanges(part));
      part.clear();
      part_size = 4;
    }
    part.push_back(change);
    part_size += size;
  }
  // Empty or all-dropped input yields no payloads.
  if (!part.empty()) payloads.push_back(EncodeCookieChanges(part));
  return payloads;
}

webext::Bytes EncodeCookieChanges(const std::vector<CookieChange>& changes) {
  webext::ByteWriter out;
  out.U32(static_cast<std::uint32_t>(changes.size()));
  for (const CookieChange& change : changes) {
    const Cookie& cookie = change.cookie;
    out.U8(static_cast<std::uint8_t>(change.kind));
    out.String(cookie.name);
    out.String(cookie.value);
    out.String(cookie.domain);
    out.String(cookie.path);
    out.I64(cookie.expires);
    out.U8((cookie.secure ? kSecureFlag : 0) | (cookie.http_only ? kHttpOnlyFlag : 0));
    out.U8(static_cast<std::uint8_t>(cookie.same_site));
  }
  return out.Take();
}

std::optional<std::vector<CookieChange>> DecodeCookieChanges(webext::ByteView payload) {
  webext::ByteReader in(payload);
  auto count = in.U32();
  // The count is bounded before reserve, so reserve never exceeds kMaxChangesPerMessage.
  if (!count || *count > kMaxChangesPerMessage) return std::nullopt;
  std::vector<CookieChange> changes;
  changes.reserve(*count);
  for (std::uint32_t i = 0; i < *count; ++i) {
    auto kind = in.U8();
    auto name = in.String(kMaxNameValueBytes);
    auto value = in.String(kMaxNameValueBytes);
    auto domain = in.String(kMaxDomainPathBytes);
    auto path = in.String(kMaxDomainPathBytes);
    auto expires = in.I64();
    auto flags = in.U8();
    auto same_site = in.U8();
    // Any short or over-long field rejects the whole payload, never returning a partial list.
    if (!kind || !name || !value || !domain || !path || !expires || !flags || !same_site)
      return std::nullopt;
    if (*kind != static_cast<std::uint8_t>(CookieChange::Kind::kSet) &&
        *kind != static_cast<std::uint8_t>(CookieChange::Kind::kRemove))
      return std::nullopt;
    // These checks make the casts below yield only named enum values.
    if (*same_site > static_cast<std::uint8_t>(SameSite::kStrict) ||
        (*flags & ~(kSecureFlag | kHttpOnlyFlag)) != 0)
      return std::nullopt;
    Cookie cookie{std::move(*name),  std::move(*value),      std::move(*domain),
                  std::move(*path),  *expires,               (*flags & kSecureFlag) != 0,
                  (*flags & kHttpOnlyFlag) != 0, static_cast<SameSite>(*same_site)};
    // This catches a combined name and value that is too long, or an empty domain, which the
    // per-field limits miss.
    if (!WithinLimits(cookie)) return std::nullopt;
    changes.push_back({static_cast<CookieChange::Kind>(*kind), std::move(cookie)});
  }
  if (!in.AtCleanEnd()) return std::nullopt;
  return changes;
}

}  // namespace zv::cookies
