#include "core/cookies/cookie_messages.h"

namespace zv::cookies {
namespace {

constexpr std::uint8_t kSecureFlag = 1;
constexpr std::uint8_t kHttpOnlyFlag = 2;

}  // namespace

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
    if (!kind || !name || !value || !domain || !path || !expires || !flags || !same_site)
      return std::nullopt;
    if (*kind != static_cast<std::uint8_t>(CookieChange::Kind::kSet) &&
        *kind != static_cast<std::uint8_t>(CookieChange::Kind::kRemove))
      return std::nullopt;
    if (*same_site > static_cast<std::uint8_t>(SameSite::kStrict) ||
        (*flags & ~(kSecureFlag | kHttpOnlyFlag)) != 0)
      return std::nullopt;
    if (name->size() + value->size() > kMaxNameValueBytes || domain->empty()) return std::nullopt;
    Cookie cookie{std::move(*name),  std::move(*value),      std::move(*domain),
                  std::move(*path),  *expires,               (*flags & kSecureFlag) != 0,
                  (*flags & kHttpOnlyFlag) != 0, static_cast<SameSite>(*same_site)};
    changes.push_back({static_cast<CookieChange::Kind>(*kind), std::move(cookie)});
  }
  if (!in.AtCleanEnd()) return std::nullopt;
  return changes;
}

}  // namespace zv::cookies
