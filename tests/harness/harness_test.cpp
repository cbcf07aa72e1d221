// Checks the test harness itself: if these fail, every GUI or multi-process
// test would fail for reasons that have nothing to do with the suite.
#include <curl/curl.h>
#include <gtest/gtest.h>
#include <glib.h>

#include "tests/support/child_process.h"
#include "tests/support/isolated_home.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/wait.h"
#include "tests/support/x11_inspector.h"
#include "tests/support/xvfb_session.h"

namespace zv::test {
namespace {

// The folders must be redirected both for this process and for child processes, and the whole tree
// must vanish when the object is destroyed.
TEST(Harness, IsolatedHomeRedirectsUserFoldersAndCleansUp) {
  std::filesystem::path root;
  {
    IsolatedHome home;
    root = home.root();
    EXPECT_EQ(g_getenv("XDG_CONFIG_HOME"), home.config_home().string());
    EXPECT_EQ(g_get_user_special_dir(G_USER_DIRECTORY_DOCUMENTS), home.documents().string());
    // Running through sh makes $HOME expand in the child's own environment, so this shows the
    // redirection is inherited.
    ChildProcess child({"sh", "-c", "echo $HOME"});
    ASSERT_EQ(child.WaitExit(), 0);
    EXPECT_EQ(child.Output(), home.home().string() + "\n");
  }
  // The path is copied out before the block ends because the home object is destroyed there.
  EXPECT_FALSE(std::filesystem::exists(root));
}

// libcurl write callback: it appends each chunk to the std::string passed as out and returns the
// full byte count, since any other count makes curl abort the transfer.
size_t CollectBody(char* data, size_t size, size_t count, void* out) {
  static_cast<std::string*>(out)->append(data, size * count);
  return size * count;
}

TEST(Harness, LoopbackServerAnswersAndLogs) {
  LoopbackHttpServer server;
  server.Serve("/page", {200, "text/plain", "hello", {{"Set-Cookie", "a=1"}}});
  CURL* curl = curl_easy_init();
  std::string body;
  curl_easy_setopt(curl, CURLOPT_URL, server.Url("/page?x=1").c_str());
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, CollectBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
  curl_easy_setopt(curl, CURLOPT_COOKIE, "b=2");
  ASSERT_EQ(curl_easy_perform(curl), CURLE_OK);
  long status = 0;
  // The status is read before cleanup because the handle cannot be used after that.
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  curl_easy_cleanup(curl);
  EXPECT_EQ(status, 200);
  EXPECT_EQ(body, "hello");
  // The log is keyed by path without the query string, and a header sent as Cookie is found under
  // the lower-case name.
  auto requests = server.RequestsFor("/page");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].query, "x=1");
  EXPECT_EQ(requests[0].headers["cookie"], "b=2");
}

TEST(Harness, XvfbSessionRunsWindowManagerAndCaptures) {
  XvfbSession x;
  // xmessage supplies a plain client window whose class, Xmessage, can be searched for.
  ChildProcess xterm_free_window({"xmessage", "-geometry", "+100+100", "harness"});
  ASSERT_TRUE(WaitUntil([&] { return !VisibleWindowsOfClass(x.display(), "Xmessage").empty(); },
                        std::chrono::seconds(60)))
      << xterm_free_window.Output();
  Window w = VisibleWindowsOfClass(x.display(), "Xmessage").front();
  Rect r = WindowRect(x.display(), w);
  EXPECT_GT(r.width, 0);
  // A session made without a size is expected to be 1280 pixels wide.
  EXPECT_EQ(CaptureScreen(x.display()).width(), 1280);
  // The window gets drawn over the black root.
  EXPECT_TRUE(WaitUntil([&] { return CaptureScreen(x.display()).ShareDifferentFrom(r, 0) > 0.5; },
                        std::chrono::seconds(60)));
  RequestClose(x.display(), w);
  EXPECT_TRUE(xterm_free_window.WaitExit(std::chrono::seconds(60)).has_value());
}

}  // namespace
}  // namespace zv::test
