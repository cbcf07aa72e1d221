// The real program under Xvfb: logging out (message 4025 with 0) empties the
// product site's user-name and user-id cookies in every page, which the
// browser's cookie store on disk shows. The cookies come from that store:
// page hosts read it when they start.
#include <gtest/gtest.h>

#include <ctime>

#include "core/app/config_folder.h"
#include "core/cookies/cookie_store.h"
#include "core/tabstrip/suite_message.h"
#include "platform/registry.h"
#include "platform/window_messages.h"
#include "tests/support/browser_program.h"
#include "tests/support/child_process.h"
#include "tests/support/isolated_home.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/wait.h"
#include "tests/support/x11_inspector.h"
#include "tests/support/xvfb_session.h"

namespace zv {
namespace {

using namespace std::chrono_literals;

std::int64_t Now() { return std::time(nullptr); }

cookies::Cookie SiteCookie(const std::string& name, const std::string& value) {
  cookies::Cookie cookie;
  cookie.name = name;
  cookie.value = value;
  cookie.domain = ".zorvage.com";
  cookie.expires = Now() + 3600;
  return cookie;
}

class LogoutCookiesTest : public ::testing::Test {
 protected:
  LogoutCookiesTest() {
    std::filesystem::create_directories(configFolder_);
    reg::RegistryKey::Create(reg::Root::CurrentUser, app::kSettingsKey)
        ->WriteString(app::kConfigPathValue, configFolder_.string());
    server_.ServeHtml("/game", "<html><head><title>Game</title></head><body>game</body></html>");
  }

  // The cookies on disk, by name.
  std::map<std::string, std::string> StoredCookies() {
    std::map<std::string, std::string> byName;
    for (const cookies::Cookie& cookie : cookies::CookieStore::ReadAll(cookieFile_, Now()))
      byName[cookie.name] = cookie.value;
    return byName;
  }

  test::IsolatedHome home_;
  test::XvfbSession x_;
  test::LoopbackHttpServer server_;
  std::filesystem::path configFolder_ = home_.root() / "config";
  std::filesystem::path cookieFile_ = configFolder_ / cookies::kCookieFileName;
};

TEST_F(LogoutCookiesTest, LoggingOutEmptiesTheAccountCookiesOfThePages) {
  {
    std::string error;
    auto store = cookies::CookieStore::Open(cookieFile_, &error);
    ASSERT_TRUE(store) << error;
    std::vector<cookies::CookieChange> changes;
    for (const auto& [name, value] :
         {std::pair{"qZorvauser", "alice"}, std::pair{"qQvuid", "42"}, std::pair{"keep", "1"}})
      changes.push_back({cookies::CookieChange::Kind::kSet, SiteCookie(name, value)});
    ASSERT_EQ(store->Apply(changes, Now()).size(), 3u);
  }

  const std::unique_ptr<test::ChildProcess> browser = test::StartBrowserProgram(server_.Url("/game"));
  const std::optional<Window> shown = test::WaitForFrameWindow(x_.display());
  ASSERT_TRUE(shown) << browser->Output();
  const Window frame = *shown;
  ASSERT_TRUE(test::WaitForWindowTitle(x_.display(), frame, "Game"))
      << test::WindowTitle(x_.display(), frame) << "\n" << browser->Output();
  EXPECT_EQ(StoredCookies().at("qZorvauser"), "alice");

  msg::WindowMessage logout;
  logout.message = kMsgLoginState;
  ASSERT_TRUE(msg::SendWindowMessage(frame, logout, 5s).ok());
  // The emptied cookies last only as long as the page (no expiry), so the
  // persistent ones are gone from the store; other cookies stay.
  EXPECT_TRUE(test::WaitUntil([&] {
    const auto stored = StoredCookies();
    return !stored.contains("qZorvauser") && !stored.contains("qQvuid");
  }, 20s)) << browser->Output();
  EXPECT_EQ(StoredCookies().at("keep"), "1");

  test::RequestClose(x_.display(), frame);
  EXPECT_EQ(browser->WaitExit(30s), 0) << browser->Output();
}

}  // namespace
}  // namespace zv
