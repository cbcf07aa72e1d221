// Starts the real zorvage program on a private X server and checks what a
// user would see (its windows) and what it leaves on disk.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <set>

#include "core/app/alarm_clock_signal.h"
#include "core/app/config_folder.h"
#include "core/app/page_host_forker.h"
#include "core/tabs/page_host_module.h"
#include "platform/named_semaphore.h"
#include "platform/registry.h"
#include "tests/support/browser_program.h"
#include "tests/support/child_process.h"
#include "tests/support/isolated_home.h"
#include "tests/support/wait.h"
#include "tests/support/x11_inspector.h"
#include "tests/support/xvfb_session.h"

namespace zv::app {
namespace {

namespace fs = std::filesystem;
using test::ChildProcess;

// Start address for every run: nothing listens there, and nothing is fetched.
constexpr const char* kStartUrl = "http://127.0.0.1:9/";

// Lists table names in creation order, by sqlite_master rowid, from a read-only open; a file that
// cannot be opened gives an empty list.
std::vector<std::string> TableNames(const fs::path& database) {
  sqlite3* db = nullptr;
  std::vector<std::string> names;
  if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_exec(
        db, "SELECT name FROM sqlite_master WHERE type='table' ORDER BY rowid;",
        [](void* out, int, char** values, char**) {
          // Returning 0 lets sqlite3_exec go on to the next row.
          static_cast<std::vector<std::string>*>(out)->push_back(values[0]);
          return 0;
        },
        &names, nullptr);
  }
  // Runs even after a failed open, because sqlite3_open_v2 may still hand back a handle;
  // sqlite3_close accepts null.
  sqlite3_close(db);
  return names;
}

class StartupGuiTest : public ::testing::Test {
protected:
  // Every start passes kStartUrl, and the program path can point at a copy so that its folder
  // differs from the build folder.
  std::unique_ptr<ChildProcess> StartBrowser(const fs::path& program = test::BuiltFile("zorvage")) {
    return std::make_unique<ChildProcess>(std::vector<std::string>{program.string(), kStartUrl});
  }

  // Waits until `count` main windows are visible; returns them.
  std::vector<Window> WaitForMainWindows(std::size_t count) {
    std::vector<Window> windows;
    // The wait's own result is ignored: callers check the size of what was last seen, which also
    // shows how many windows there were on timeout.
    test::WaitUntil([&] {
      windows = test::VisibleWindowsOfClass(x_.display(), kMainWindowClass);
      return windows.size() == count;
    });
    return windows;
  }

  // Waits for a visible window titled `title` (the message boxes carry
  // the program's own class).
  std::optional<Window> WaitForWindowTitled(const std::string& title) {
    std::optional<Window> found;
    test::WaitUntil([&] {
      for (Window window : test::VisibleWindowsOfClass(x_.display(), "Zorvage")) {
        // If several boxes carry the title, the last one listed is kept.
        if (test::WindowTitle(x_.display(), window) == title) found = window;
      }
      return found.has_value();
    });
    return found;
  }

  // Must run before the browser starts, so that ResolveConfigFolder takes this path instead of the
  // documents default.
  void StoreConfigPath(const fs::path& path) {
    reg::RegistryKey::Create(reg::Root::CurrentUser, kSettingsKey)->WriteString(kConfigPathValue, path.string());
  }

  test::IsolatedHome home_;
  test::XvfbSession x_;
};

TEST_F(StartupGuiTest, FirstStartCreatesItsConfigurationAndEndsWhenItsWindowCloses) {
  auto browser = StartBrowser();
  std::vector<Window> windows = WaitForMainWindows(1);
  ASSERT_EQ(windows.size(), 1u) << browser->Output();
  // The main window belongs to the started process itself, not to one of its helpers.
  EXPECT_EQ(test::WindowPid(x_.display(), windows[0]), browser->pid());
  // The window text is the first tab's title: its address until a title arrives.
  EXPECT_TRUE(test::WaitUntil([&] { return test::WindowTitle(x_.display(), windows[0]) == kStartUrl; }));

  const fs::path folder = home_.documents() / "ZorvaConfig";
  EXPECT_TRUE(fs::is_directory(folder));
  auto settings = reg::RegistryKey::Open(reg::Root::CurrentUser, kSettingsKey);
  ASSERT_TRUE(settings);
  EXPECT_EQ(settings->ReadString(kConfigPathValue), folder.string());
  // The four tables come first, in their order; the address bar adds its
  // History text index after them.
  std::vector<std::string> tables = TableNames(folder / "MyConfig.db");
  // Keeps at most the first four names, so tables added after them do not affect the comparison.
  tables.resize(std::min<std::size_t>(tables.size(), 4));
  EXPECT_EQ(tables, (std::vector<std::string>{"History", "Recycle", "Statistics", "RecentGames"}));

  test::RequestClose(x_.display(), windows[0]);
  EXPECT_EQ(browser->WaitExit(), 0) << browser->Output();
}

// The test takes the alarm clock's place by creating the semaphore with count 0 and maximum 1 and
// checking that it owns it; a post from a browser then shows up as a successful Wait.
TEST_F(StartupGuiTest, TwoStartsGiveTwoWindowsAndOnlyTheLastToCloseWakesTheAlarmClock) {
  // The alarm clock owns this semaphore while it runs.
  auto alarm_clock = NamedSemaphore::Create(kAlarmClockSemaphore, 0, 1);
  ASSERT_TRUE(alarm_clock && alarm_clock->owner());

  auto first = StartBrowser();
  ASSERT_EQ(WaitForMainWindows(1).size(), 1u) << first->Output();
  auto second = StartBrowser();
  std::vector<Window> windows = WaitForMainWindows(2);
  ASSERT_EQ(windows.size(), 2u) << second->Output();
  std::set<pid_t> owners;
  // value_or(0) keeps a window without a known pid from matching either process.
  for (Window window : windows) owners.insert(test::WindowPid(x_.display(), window).value_or(0));
  EXPECT_EQ(owners, (std::set<pid_t>{first->pid(), second->pid()}));

  for (Window window : windows) {
    if (test::WindowPid(x_.display(), window) == first->pid()) test::RequestClose(x_.display(), window);
  }
  EXPECT_EQ(first->WaitExit(), 0) << first->Output();
  // While the second browser still runs, the first one's exit must not post the semaphore; 200 ms
  // is how long a stray post is waited for.
  EXPECT_FALSE(alarm_clock->Wait(std::chrono::milliseconds(200)));
  EXPECT_TRUE(second->Running());

  windows = WaitForMainWindows(1);
  ASSERT_EQ(windows.size(), 1u);
  test::RequestClose(x_.display(), windows[0]);
  EXPECT_EQ(second->WaitExit(), 0) << second->Output();
  // After the last browser closes, one post must arrive within 5 seconds.
  EXPECT_TRUE(alarm_clock->Wait(std::chrono::seconds(5)));
  EXPECT_FALSE(alarm_clock->Wait(std::chrono::milliseconds(200)));  // exactly once
}

TEST_F(StartupGuiTest, DigitsNamingNoWindowStartABrowser) {
  // All digits but naming no window, so the argument must be taken as an address and start a
  // normal browser.
  ChildProcess browser({test::BuiltFile("zorvage").string(), "4294967"});
  std::vector<Window> windows = WaitForMainWindows(1);
  ASSERT_EQ(windows.size(), 1u) << browser.Output();
  test::RequestClose(x_.display(), windows[0]);
  EXPECT_EQ(browser.WaitExit(), 0);
}

TEST_F(StartupGuiTest, DueUpdateStartsTheUpdaterSilentlyFromTheProgramFolder) {
  // A program folder of its own, with an updater that notes its arguments.
  const fs::path program_folder = home_.root() / "program";
  fs::create_directories(program_folder);
  fs::copy_file(test::BuiltFile("zorvage"), program_folder / "zorvage");
  const fs::path updater = program_folder / "Freshset";
  // The script writes its arguments to a temporary file and then renames it, so the marker only
  // appears with its full line and the wait below never reads a half-written file.
  std::ofstream(updater) << "#!/bin/sh\necho \"$@\" > \"$(dirname \"$0\")/updater-ran.tmp\"\n"
                         << "mv \"$(dirname \"$0\")/updater-ran.tmp\" \"$(dirname \"$0\")/updater-ran\"\n";
  fs::permissions(updater, fs::perms::owner_all);
  // LastUpdate is set an hour back, which makes the update due on start.
  reg::RegistryKey::Create(reg::Root::CurrentUser, kSettingsKey)
      ->WriteDword("LastUpdate", static_cast<std::uint32_t>(std::time(nullptr)) - 3600);

  auto browser = StartBrowser(program_folder / "zorvage");
  const fs::path marker = program_folder / "updater-ran";
  ASSERT_TRUE(test::WaitUntil([&] { return fs::exists(marker); })) << browser->Output();
  std::ifstream in(marker);
  std::string arguments;
  std::getline(in, arguments);
  // The updater must get exactly the one argument /s and nothing else.
  EXPECT_EQ(arguments, "/s");

  std::vector<Window> windows = WaitForMainWindows(1);
  ASSERT_EQ(windows.size(), 1u);
  test::RequestClose(x_.display(), windows[0]);
  EXPECT_EQ(browser->WaitExit(), 0);
}

TEST_F(StartupGuiTest, FolderThatCannotBeCreatedIsReportedAndEndsTheProcess) {
  const fs::path blocker = home_.root() / "a file";
  std::ofstream(blocker) << "x";
  // The configured folder lies under a regular file, so creating it must fail.
  StoreConfigPath(blocker / "ZorvaConfig");

  auto browser = StartBrowser();
  std::optional<Window> box = WaitForWindowTitled("创建目录失败");
  ASSERT_TRUE(box) << browser->Output();
  // No main window may appear before the failure is reported.
  EXPECT_TRUE(test::WindowsOfClass(x_.display(), kMainWindowClass).empty());
  test::RequestClose(x_.display(), *box);
  // Exit code 1 marks the failed start, against 0 after a normal close.
  EXPECT_EQ(browser->WaitExit(), 1);
  // The page host started for the first tab ends with the browser's forker.
  EXPECT_TRUE(test::WaitUntil([&] {
    return test::HelpersOnDisplay(tabs::kPageHostProcessName, x_.display_name()).empty() &&
           test::HelpersOnDisplay(app::kPageHostForkerName, x_.display_name()).empty();
  }));
}

TEST_F(StartupGuiTest, DatabaseThatCannotBeOpenedIsReportedAndEndsTheProcess) {
  const fs::path folder = home_.root() / "cfg";
  // Must come before StoreConfigPath takes effect, that is before the browser starts, or the
  // database would be created as a file.
  fs::create_directories(folder / "MyConfig.db");  // a folder where the file belongs
  StoreConfigPath(folder);

  auto browser = StartBrowser();
  std::optional<Window> box = WaitForWindowTitled("打开数据库失败");
  ASSERT_TRUE(box) << browser->Output();
  test::RequestClose(x_.display(), *box);
  EXPECT_EQ(browser->WaitExit(), 1);
}

TEST_F(StartupGuiTest, EveryTableThatCannotBeCreatedIsReportedAndStartUpGoesOn) {
  const fs::path folder = home_.root() / "cfg";
  fs::create_directories(folder);
  // 4096 bytes of 'x' where the database belongs; the test expects each of the four table
  // creations to fail and be reported in turn, after which the main window still appears.
  std::ofstream(folder / "MyConfig.db") << std::string(4096, 'x');
  StoreConfigPath(folder);

  auto browser = StartBrowser();
  for (int table = 0; table < 4; ++table) {
    std::optional<Window> box = WaitForWindowTitled("创建表失败");
    ASSERT_TRUE(box) << "box " << table << "\n" << browser->Output();
    test::RequestClose(x_.display(), *box);
    // Waits for the closed box to vanish before looking for the next one, since all four boxes
    // share one title and the closed one could be found again.
    test::WaitUntil([&] {
      auto open_boxes = test::VisibleWindowsOfClass(x_.display(), "Zorvage");
      return std::ranges::find(open_boxes, *box) == open_boxes.end();
    });
  }
  std::vector<Window> windows = WaitForMainWindows(1);
  ASSERT_EQ(windows.size(), 1u);
  test::RequestClose(x_.display(), windows[0]);
  EXPECT_EQ(browser->WaitExit(), 0);
}

}  // namespace
}  // namespace zv::app
