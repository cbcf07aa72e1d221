// The extension in real WebKit web processes, with the test process as the
// page host: window.external in every frame, the private script world, and
// pings against a page stuck in a script loop.
#include "core/webext/extension_host.h"

#include <gtest/gtest.h>

#include "tests/webext/page_view_fixture.h"

namespace zv::test {
namespace {

using webext::ExtensionHost;
using webext::PingResult;

// What the page host callbacks received, in call order.
struct Calls {
  std::vector<std::pair<std::uint64_t, std::uint32_t>> recent_games;
  std::vector<std::pair<std::string, std::string>> favorites;
};

ExtensionHost::Callbacks Recording(Calls* calls) {
  ExtensionHost::Callbacks callbacks;
  callbacks.recent_games = [calls](std::uint64_t page, std::uint32_t count) {
    calls->recent_games.emplace_back(page, count);
    std::string text;
    // At most five lines are built however large count is, so a count of 0xFFFFFFFF still returns
    // quickly; each line is tab-separated and carries the index in its first and last fields.
    for (std::uint32_t i = 0; i < count && i < 5; ++i)
      text += "平台" + std::to_string(i) + "\t区\t游戏\thttp://g/" + std::to_string(i) + "\n";
    return std::optional<std::string>(text);
  };
  callbacks.add_favorite = [calls](std::uint64_t, const std::string& first,
                                   const std::string& second) {
    calls->favorites.emplace_back(first, second);
  };
  return callbacks;
}

// Runs the event loop until the ping callback fires; if Spin gives up first, the result is taken
// as kNoProcess.
PingResult PingNow(PageViewFixture& page, std::chrono::milliseconds deadline) {
  std::optional<PingResult> result;
  page.host().Ping(page.page_id(), deadline, [&](PingResult r) { result = r; });
  PageViewFixture::Spin([&] { return result.has_value(); });
  return result.value_or(PingResult::kNoProcess);
}

TEST(ExtensionHost, ExternalObjectReachesThePageHost) {
  Calls calls;
  PageViewFixture page(Recording(&calls));
  page.server().ServeHtml("/", "<html><body>top</body></html>");
  ASSERT_TRUE(page.Load(page.server().Url("/")));

  EXPECT_EQ(page.Evaluate("typeof window.external.MyRecentGames + ' ' + "
                          "typeof window.external.addFavorite"),
            "function function");
  auto text = page.Evaluate("window.external.MyRecentGames(3)");
  ASSERT_TRUE(text);
  EXPECT_EQ(*text, "平台0\t区\t游戏\thttp://g/0\n平台1\t区\t游戏\thttp://g/1\n"
                   "平台2\t区\t游戏\thttp://g/2\n");
  ASSERT_EQ(calls.recent_games.size(), 1u);
  EXPECT_EQ(calls.recent_games[0], std::make_pair(page.page_id(), 3u));

  // The count is converted like an unsigned 32-bit argument.
  page.Evaluate("window.external.MyRecentGames(-1); window.external.MyRecentGames('2')");
  // -1 becomes 0xFFFFFFFF and '2' becomes 2, as JavaScript's ToUint32 converts them.
  ASSERT_EQ(calls.recent_games.size(), 3u);
  EXPECT_EQ(calls.recent_games[1].second, 0xFFFFFFFFu);
  EXPECT_EQ(calls.recent_games[2].second, 2u);

  page.Evaluate("window.external.addFavorite('游戏首页', 'http://127.0.0.1/x')");
  // The favorite callback arrives after the evaluation returns, so the loop is spun until it has.
  ASSERT_TRUE(PageViewFixture::Spin([&] { return !calls.favorites.empty(); }));
  EXPECT_EQ(calls.favorites[0], std::make_pair(std::string("游戏首页"),
                                               std::string("http://127.0.0.1/x")));
}

TEST(ExtensionHost, ExternalObjectExistsInCrossOriginFrames) {
  Calls calls;
  PageViewFixture page(Recording(&calls));
  // The frame comes from "localhost", the top page from "127.0.0.1".
  page.server().ServeHtml("/frame",
                          "<script>"
                          "var t = window.external.MyRecentGames(1);"
                          "window.external.addFavorite('from frame', location.host);"
                          "parent.postMessage(typeof t + ':' + t.split('\\t')[0], '*');"
                          "</script>");
  // The top page keeps the last message it gets in window.got; the frame posts the type of
  // MyRecentGames' result and its first tab field.
  page.server().ServeHtml("/", "<script>window.got = '';"
                               "addEventListener('message', e => window.got = e.data);</script>"
                               "<iframe src='" +
                                   page.server().Url("/frame", "localhost") + "'></iframe>");
  ASSERT_TRUE(page.Load(page.server().Url("/")));
  ASSERT_TRUE(PageViewFixture::Spin([&] { return page.Evaluate("window.got") != ""; }));
  EXPECT_EQ(page.Evaluate("window.got"), "string:平台0");
  ASSERT_TRUE(PageViewFixture::Spin([&] { return !calls.favorites.empty(); }));
  EXPECT_EQ(calls.favorites[0].first, "from frame");
  // rfind at position 0 tests for a prefix: the second argument is the frame's location.host, the
  // name localhost followed by a port.
  EXPECT_EQ(calls.favorites[0].second.rfind("localhost:", 0), 0u);
}

TEST(ExtensionHost, PageScriptsDoNotSeeThePrivateWorld) {
  Calls calls;
  PageViewFixture page(Recording(&calls));
  // A suite script in the private world: it shares the document, not the
  // JavaScript objects.
  WebKitUserContentManager* content = webkit_web_view_get_user_content_manager(page.view());
  // Injected at document start into the named private world of every frame, it sets a window
  // property and a data attribute and records the type of window.external there.
  WebKitUserScript* script = webkit_user_script_new_for_world(
      "window.zvPrivate = 'secret'; document.documentElement.dataset.zv = 'ran';"
      "window.pageSawExternal = typeof window.external.MyRecentGames;",
      WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES, WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START,
      ExtensionHost::kPrivateWorldName, nullptr, nullptr);
  webkit_user_content_manager_add_script(content, script);
  webkit_user_script_unref(script);
  page.server().ServeHtml("/", "<html><body>page</body></html>");
  ASSERT_TRUE(page.Load(page.server().Url("/")));

  // The data attribute is visible to the page because the document is shared, while
  // window.zvPrivate and window.pageSawExternal live only on the private world's window.
  EXPECT_EQ(page.Evaluate("document.documentElement.dataset.zv"), "ran");
  EXPECT_EQ(page.Evaluate("typeof window.zvPrivate"), "undefined");
  EXPECT_EQ(page.Evaluate("typeof window.pageSawExternal"), "undefined");
}

TEST(ExtensionHost, PingGoesUnansweredWhileThePageLoops) {
  Calls calls;
  PageViewFixture page(Recording(&calls));
  page.server().ServeHtml("/", "<html><body>busy soon</body></html>");
  ASSERT_TRUE(page.Load(page.server().Url("/")));
  // Waiting for a first answered ping makes the later kUnanswered come from the busy loop and not
  // from a slow start.
  ASSERT_TRUE(PageViewFixture::Spin(
      [&] { return PingNow(page, std::chrono::milliseconds(500)) == PingResult::kAnswered; }));

  // The loop starts from a timer, so the evaluation itself returns.
  page.Evaluate("setTimeout(() => { const end = Date.now() + 3000; while (Date.now() < end) {} },"
                " 0); 1");
  // The loop runs for 3000 ms, so a 1500 ms deadline expires while it is still running.
  EXPECT_EQ(PingNow(page, std::chrono::milliseconds(1500)), PingResult::kUnanswered);
  // Once the loop is over the page answers again.
  EXPECT_TRUE(PageViewFixture::Spin(
      [&] { return PingNow(page, std::chrono::milliseconds(500)) == PingResult::kAnswered; },
      std::chrono::seconds(10)));
}

TEST(ExtensionHost, PingAfterTheWebProcessEndedFindsNoProcess) {
  Calls calls;
  PageViewFixture page(Recording(&calls));
  page.server().ServeHtml("/", "<html><body>page</body></html>");
  ASSERT_TRUE(page.Load(page.server().Url("/")));
  ASSERT_TRUE(PageViewFixture::Spin(
      [&] { return PingNow(page, std::chrono::milliseconds(500)) == PingResult::kAnswered; }));
  // Ending the web process must turn pings into kNoProcess rather than kUnanswered.
  webkit_web_view_terminate_web_process(page.view());
  EXPECT_TRUE(PageViewFixture::Spin(
      [&] { return PingNow(page, std::chrono::milliseconds(500)) == PingResult::kNoProcess; }));
  // A reload starts a new web process, which answers again.
  ASSERT_TRUE(page.Load(page.server().Url("/")));
  EXPECT_TRUE(PageViewFixture::Spin(
      [&] { return PingNow(page, std::chrono::milliseconds(500)) == PingResult::kAnswered; }));
  // The new process exposes window.external again.
  EXPECT_EQ(page.Evaluate("window.external.MyRecentGames(1).split('\\t')[0]"), "平台0");
}

}  // namespace
}  // namespace zv::test
