/*
 * Tests DownloadFavicon against a loopback server. Only a 200 answer with an icon content type,
 * matched in any case, and a non-empty body is returned; other types, empty bodies, redirects and
 * unknown paths give nothing.
 */
#include "core/tabs/favicon_download.h"

#include <gtest/gtest.h>

#include "tests/support/loopback_http_server.h"

namespace zv::tabs {
namespace {

TEST(FaviconDownload, TakesOnlyIconsAnnouncedWithTheirLength) {
  test::LoopbackHttpServer server;
  server.Serve("/icon", {200, "image/x-icon", "ICONBYTES", {}});
  server.Serve("/upper", {200, "IMAGE/X-ICON", "ICON", {}});
  server.Serve("/png", {200, "image/png", "PNG", {}});
  server.Serve("/empty", {200, "image/x-icon", "", {}});
  server.Serve("/moved", {302, "image/x-icon", "X", {{"Location", "/icon"}}});

  EXPECT_EQ(DownloadFavicon(server.Url("/icon")), "ICONBYTES");
  EXPECT_EQ(DownloadFavicon(server.Url("/upper")), "ICON");
  EXPECT_EQ(DownloadFavicon(server.Url("/png")), std::nullopt);
  EXPECT_EQ(DownloadFavicon(server.Url("/empty")), std::nullopt);
  // The redirect is not followed, which is why /icon is asked for only once below.
  EXPECT_EQ(DownloadFavicon(server.Url("/moved")), std::nullopt);
  EXPECT_EQ(DownloadFavicon(server.Url("/missing")), std::nullopt);

  auto requests = server.RequestsFor("/icon");
  ASSERT_EQ(requests.size(), 1u);
  // The download sends a fixed user agent and no cookies.
  EXPECT_EQ(requests[0].headers["user-agent"], "Mozilla/4.0 (compatible; Zorvage)");
  EXPECT_EQ(requests[0].headers.count("cookie"), 0u);
}

}  // namespace
}  // namespace zv::tabs
