// Payload of the two cookie messages between a page host and the browser,
// which travel over the window-message layer like the tab channel (their
// codes are defined with the tab channel's):
//
//   page -> tab  "cookies changed": the persistent cookies this page host's
//                pages set, altered or removed. Posted, nobody waits.
//   tab -> page  "cookies changed elsewhere": what other page hosts changed,
//                forwarded by the browser after it stored them. Posted.
//
// Both carry the same payload: a list of cookie changes,
//   u32 count, then per change: u8 kind (1 set, 2 remove), strings name,
//   value, domain, path (u32 length + UTF-8), i64 expires (seconds since
//   the epoch, 0 = session), u8 flags (1 secure, 2 http-only), u8 same-site
// little-endian throughout. The decoder refuses the whole payload when any
// part does not fit: a page host is not trusted.
//
// Why these messages and not a socket of their own: the page host already
// talks to its tab window over the window-message layer (with peers checked
// there), the browser knows every tab's page window, and the changes are
// small and one-way, so no second channel with its own discovery is needed.
// The full persistent set at page-host start is read by the page host from
// the browser's cookie file (read-only, see CookieStore::ReadAll).
//
// Plain C++; safe on any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/cookies/cookie.h"
#include "core/webext/byte_codec.h"

namespace zv::cookies {

// Limits of a single cookie, beyond which a change is refused (browsers keep
// name plus value within 4096 bytes).
inline constexpr std::size_t kMaxNameValueBytes = 4096;
inline constexpr std::size_t kMaxDomainPathBytes = 1024;
inline constexpr std::size_t kMaxChangesPerMessage = 20000;

webext::Bytes EncodeCookieChanges(const std::vector<CookieChange>& changes);
// The changes as as many payloads as needed to keep each within
// `max_payload` bytes (the window-message layer's limit); each decodes on
// its own. Changes beyond the per-cookie limits above are left out.
std::vector<webext::Bytes> EncodeCookieChangeMessages(const std::vector<CookieChange>& changes,
                                                      std::size_t max_payload);
std::optional<std::vector<CookieChange>> DecodeCookieChanges(webext::ByteView payload);

}  // namespace zv::cookies
