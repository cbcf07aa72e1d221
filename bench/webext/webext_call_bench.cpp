// Measures, in a real WebKit page under a private Xvfb: the time of a
// synchronous window.external.MyRecentGames(3) call (page script -> web
// process extension -> page host -> back), of a posted addFavorite call,
// and of a ping round trip seen from the page host.
#include <chrono>
#include <cstdio>
#include <string>

#include "tests/webext/page_view_fixture.h"

int main() {
  zv::webext::ExtensionHost::Callbacks callbacks;
  int favorites = 0;
  // Returns count tab-separated lines, so each MyRecentGames(3) call gets three lines back.
  callbacks.recent_games = [](std::uint64_t, std::uint32_t count) {
    std::string text;
    for (std::uint32_t i = 0; i < count; ++i) text += "平台\t区\t游戏\thttp://g/\n";
    return std::optional<std::string>(text);
  };
  // Counts the posted calls, so main can wait until all of them have reached the host.
  callbacks.add_favorite = [&](std::uint64_t, const std::string&, const std::string&) {
    ++favorites;
  };
  zv::test::PageViewFixture page(std::move(callbacks));
  page.server().ServeHtml("/", "<html><body>bench</body></html>");
  if (!page.Load(page.server().Url("/"))) return 1;

  constexpr int kCalls = 5000;
  const std::string loop = std::to_string(kCalls);
  // 200 calls before timing begins, so first-call costs stay out of the mean.
  page.Evaluate("for (let i = 0; i < 200; ++i) window.external.MyRecentGames(3); 0");  // warm-up
  // The page computes the mean milliseconds per call itself; if no value comes back, "?" is
  // printed.
  auto recent = page.Evaluate("const t0 = performance.now(); for (let i = 0; i < " + loop +
                              "; ++i) window.external.MyRecentGames(3);"
                              "(performance.now() - t0) / " + loop);
  auto favorite = page.Evaluate("const t1 = performance.now(); for (let i = 0; i < " + loop +
                                "; ++i) window.external.addFavorite('a', 'b');"
                                "(performance.now() - t1) / " + loop);
  // addFavorite is posted, so the page's loop does not wait for delivery; this waits until all
  // kCalls have arrived.
  zv::test::PageViewFixture::Spin([&] { return favorites >= kCalls; });

  constexpr int kPings = 500;
  double ping_total_ms = 0;
  for (int i = 0; i < kPings; ++i) {
    bool done = false;
    auto start = std::chrono::steady_clock::now();
    // Each ping is timed by the host from send to callback, including the spin, and the next one
    // waits for it; the result itself is ignored.
    page.host().Ping(page.page_id(), std::chrono::milliseconds(1500),
                     [&](zv::webext::PingResult) { done = true; });
    zv::test::PageViewFixture::Spin([&] { return done; });
    ping_total_ms +=
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count();
  }
  std::printf("MyRecentGames(3) call: %s ms (mean of %d)\n", recent.value_or("?").c_str(), kCalls);
  std::printf("addFavorite call:      %s ms (mean of %d)\n", favorite.value_or("?").c_str(), kCalls);
  std::printf("ping round trip:       %.3f ms (mean of %d)\n", ping_total_ms / kPings, kPings);
  return 0;
}
