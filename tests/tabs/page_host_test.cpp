// Tabs with real page hosts under Xvfb: a stand-in frame (tab_test_host)
// opens tabs whose pages run in separate `tab_test_host <window id>`
// processes, and the tests look at what a person would see (the window
// title, the pixels of the tab area) and at what lands on disk.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <regex>
#include <set>

#include "tests/support/child_process.h"
#include "tests/support/isolated_home.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/wait.h"
#include "tests/support/x11_inspector.h"
#include "tests/support/xvfb_session.h"

namespace zv::test {
namespace {

using namespace std::chrono_literals;

// Window class of the frame's top-level window. Tests find the frame on a given display by this
// class, and other windows on the same display do not count.
constexpr const char* kFrameClass = "zv-tab-test-frame";
// One program serves as both the frame and the page hosts. PageHosts tells them apart by their
// arguments: a page host is started with a single numeric window id.
constexpr const char* kHostProgram = "tab_test_host";

// The page has no margin and a single background colour, so the middle of the tab area is one flat
// colour that AreaShows can check. The title, colour and script are pasted into the markup
// unescaped, so callers must pass text that does not close the surrounding tags.
std::string ColourPage(const std::string& title, const std::string& colour, const std::string& script = "") {
  return "<html><head><title>" + title + "</title></head><body style='margin:0;background:" + colour +
         "'><script>" + script + "</script></body></html>";
}

// Each test gets a private home directory, its own Xvfb display and a loopback HTTP server. frame_
// is declared after them, so it is destroyed first, while the display and server it uses still
// exist.
class PageHostTest : public ::testing::Test {
protected:
  // Call this before Command, State, Title or AreaShows, because they all rely on control_, frame_
  // and window_. An ASSERT failing here only returns from this helper, so the test body keeps
  // running and fails on its next check.
  void StartFrame(const std::string& url, const std::vector<std::string>& options = {}) {
    control_ = (home_.root() / "control").string();
    // The same config directory is passed as --config below. Tests later read History from this
    // file, and one test seeds RecentGames in it before the frame starts.
    database_ = (home_.root() / "MyConfig.db").string();
    std::vector<std::string> argv{BuiltFile(kHostProgram).string(), "--control=" + control_,
                                  "--config=" + home_.root().string()};
    argv.insert(argv.end(), options.begin(), options.end());
    // The start URL always comes last, after any extra options.
    argv.push_back(url);
    frame_ = std::make_unique<ChildProcess>(argv);
    ASSERT_TRUE(WaitUntil([&] { return !VisibleWindowsOfClass(x_.display(), kFrameClass).empty(); }))
        << frame_->Output();
    // If several frame-class windows are visible, the first one listed is kept.
    window_ = VisibleWindowsOfClass(x_.display(), kFrameClass).front();
  }

  void Command(const std::string& line) { CommandTo(control_, line); }
  // Static so that a second frame's control path can be driven too. It first waits for the frame
  // to create the control path. Each command is one newline-terminated line, written with a single
  // write call and then closed, so no two commands share an open descriptor.
  static void CommandTo(const std::string& control, const std::string& line) {
    ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(control); }));
    int fd = open(control.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    std::string text = line + "\n";
    // A short write fails the test instead of leaving half a command behind.
    ASSERT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    close(fd);
  }

  // The frame's answer to "state": answered only while its loop runs.
  std::string State() { return StateOf(*frame_, control_); }
  // The output length is taken before sending, so a "state " line left over from an earlier call
  // is never taken as this answer. For example, with 40 bytes already printed, the search starts
  // at offset 40. If no complete line arrives within 5s, the result is an empty string, which
  // callers' find checks treat as a miss.
  static std::string StateOf(ChildProcess& frame, const std::string& control) {
    std::size_t before = frame.Output().size();
    CommandTo(control, "state");
    std::string line;
    WaitUntil(
        [&] {
          std::string out = frame.Output();
          std::size_t at = out.find("state ", before);
          if (at == std::string::npos) return false;
          std::size_t end = out.find('\n', at);
          // A line without its newline yet may still be growing, so it is waited on rather than
          // returned cut short.
          if (end == std::string::npos) return false;
          line = out.substr(at, end - at);
          return true;
        },
        5s);
    return line;
  }

  // Reads the frame window's title from X. The tests expect it to follow the active tab's page
  // title.
  std::string Title() { return WindowTitle(x_.display(), window_); }
  // Returns false on timeout instead of failing, so callers decide between ASSERT and EXPECT and
  // can attach output.
  bool WaitForTitle(const std::string& title, std::chrono::milliseconds timeout = 20s) {
    return WaitUntil([&] { return Title() == title; }, timeout);
  }

  // The middle of the tab area, away from the window border.
  bool AreaShows(std::uint32_t colour, double share = 0.95) { return AreaShows(x_.display(), window_, colour, share); }
  // Checks the middle half of the window in each direction. For an 800x600 window at (0,0), that
  // is a 400x300 rectangle at (200,150). The rectangle is captured, and the share of pixels that
  // differ from `colour` beyond tolerance 24 is subtracted from 1. With the default 0.95, up to 5%
  // stray pixels are still accepted. The static form lets a test look at a second display.
  static bool AreaShows(Display* display, Window window, std::uint32_t colour, double share = 0.95) {
    Rect r = WindowRect(display, window);
    Rect area{r.x + r.width / 4, r.y + r.height / 4, r.width / 2, r.height / 2};
    return 1.0 - CaptureScreen(display, area).ShareDifferentFrom({0, 0, area.width, area.height}, colour, 24) >=
           share;
  }
  bool WaitForColour(std::uint32_t colour, std::chrono::milliseconds timeout = 20s) {
    return WaitUntil([&] { return AreaShows(colour); }, timeout);
  }

  // Page hosts on this test's display (other tests may run beside it).
  std::vector<ProcessInfo> PageHosts() {
    // Other tests may run the same program at the same time, so hosts are filtered by this
    // session's display.
    std::vector<ProcessInfo> hosts;
    // Only the page-host form is kept: exactly one argument after the program, all digits. The
    // frame always has --control and a URL, so it never matches.
    for (ProcessInfo& p : FindProcesses(kHostProgram))
      if (p.argv.size() == 2 && std::regex_match(p.argv[1], std::regex("[0-9]+")) && DisplayOf(p.pid) == x_.display_name())
        hosts.push_back(p);
    return hosts;
  }

  // Descendants of `root` whose program file name is `name`.
  static std::vector<pid_t> DescendantsNamed(pid_t root, const std::string& name) {
    // Builds a parent-to-children map from every /proc/<pid>/stat. It then walks down from root
    // with a stack, collecting children whose executable's file name equals `name`. Every child is
    // pushed whether it matches or not, so deeper descendants are searched too. The map is a
    // snapshot, so processes that start after the scan are not seen.
    std::map<pid_t, std::vector<pid_t>> children;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
      std::string file_name = entry.path().filename();
      if (!std::regex_match(file_name, std::regex("[0-9]+"))) continue;
      std::ifstream stat(entry.path() / "stat");
      std::string line;
      // The command name in stat sits in parentheses and may itself contain ')' or spaces, so the
      // last ')' is used. For "12 (a) b) S 7 ...", skipping ") " leaves "S 7 ...", which gives
      // state S and parent 7. A process that has just exited fails the read and is skipped.
      if (!std::getline(stat, line) || line.rfind(')') == std::string::npos) continue;
      std::istringstream rest(line.substr(line.rfind(')') + 2));
      char state;
      pid_t parent;
      rest >> state >> parent;
      children[parent].push_back(static_cast<pid_t>(std::stol(file_name)));
    }
    std::vector<pid_t> found, pending{root};
    while (!pending.empty()) {
      pid_t pid = pending.back();
      pending.pop_back();
      for (pid_t child : children[pid]) {
        std::error_code error;
        // The error_code overload means a process that has exited, or whose link cannot be read,
        // is left out instead of throwing.
        auto exe = std::filesystem::read_symlink("/proc/" + std::to_string(child) + "/exe", error);
        if (!error && exe.filename() == name) found.push_back(child);
        pending.push_back(child);
      }
    }
    return found;
  }

  void ClickReloadButton() {
    // The button sits just below the notice text in the middle of the tab.
    Rect r = WindowRect(x_.display(), window_);
    // The point is 14 pixels below the window centre. This is only a button while the tab shows
    // its notice; at other times the same click lands in the page.
    MovePointer(x_.display(), r.x + r.width / 2, r.y + r.height / 2 + 14);
    ClickButton(x_.display());
  }

  // The environment is a list of NUL-separated entries, and the value after the 8-character
  // "DISPLAY=" is returned. If the file is unreadable or DISPLAY is unset, the result is empty,
  // which matches only an empty display name.
  static std::string DisplayOf(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/environ");
    std::string entry;
    while (std::getline(in, entry, '\0'))
      if (entry.rfind("DISPLAY=", 0) == 0) return entry.substr(8);
    return {};
  }

  std::vector<std::string> WindowIdsInState() { return WindowIdsIn(State()); }
  // Collects each decimal number that follows "window=", in the order they appear in the state
  // line. Tests treat that order as strip order, so ids[1] is the second tab. For example, a line
  // with window=12 and later window=34 gives {"12","34"}.
  static std::vector<std::string> WindowIdsIn(const std::string& state) {
    std::vector<std::string> ids;
    std::regex window("window=([0-9]+)");
    for (auto it = std::sregex_iterator(state.begin(), state.end(), window); it != std::sregex_iterator(); ++it)
      ids.push_back((*it)[1]);
    return ids;
  }

  IsolatedHome home_;
  XvfbSession x_;
  LoopbackHttpServer server_;
  std::unique_ptr<ChildProcess> frame_;
  // Stays 0 until StartFrame finds the frame window.
  Window window_ = 0;
  std::string control_;
  // Set by StartFrame. PageScriptInterfaceReachesTheBrowser sets it earlier so it can seed the
  // database before the frame starts.
  std::string database_;
};

// Exactly one page host exists on this display, it is not the frame process, and its window-id
// argument is the id the frame reports for its only tab.
TEST_F(PageHostTest, PageRunsInItsOwnProcessAndShowsInTheTab) {
  server_.ServeHtml("/red", ColourPage("Red page", "#ff0000"));
  StartFrame(server_.Url("/red"));
  ASSERT_TRUE(WaitForTitle("Red page")) << frame_->Output();
  std::vector<ProcessInfo> hosts = PageHosts();
  ASSERT_EQ(hosts.size(), 1u);
  EXPECT_NE(hosts[0].pid, frame_->pid());
  EXPECT_EQ(WindowIdsInState(), std::vector<std::string>{hosts[0].argv[1]});
  EXPECT_TRUE(WaitForColour(0xff0000)) << "the tab area does not show the page";

  // The title change reached History: one row, with the page title.
  ASSERT_TRUE(WaitUntil([&] { return frame_->Output().find("tab-text Red page") != std::string::npos; }));
  // The frame printing the tab text shows that the title change was handled before the database is
  // opened.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(database_.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(db, "SELECT Title, Address FROM History", -1, &statement, nullptr);
  ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), "Red page");
  EXPECT_EQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 1)), server_.Url("/red"));
  // The first step returned a row and this one returns DONE, which proves the table holds exactly
  // one row.
  EXPECT_EQ(sqlite3_step(statement), SQLITE_DONE);
  sqlite3_finalize(statement);
  sqlite3_close(db);
}

TEST_F(PageHostTest, SameWindowIdsOnTwoDisplaysDoNotMeet) {
  // Every fresh X server hands out the same ids to clients that connect in
  // the same order, so the two frames' tab windows share their ids: their
  // sockets and tab blocks must still be apart.
  server_.ServeHtml("/red", ColourPage("Red page", "#ff0000"));
  server_.ServeHtml("/green", ColourPage("Green page", "#00ff00"));
  StartFrame(server_.Url("/red"));
  ASSERT_TRUE(WaitForTitle("Red page")) << frame_->Output();

  XvfbSession other;  // DISPLAY points at it until it goes
  // A separate control path, so commands meant for one frame never reach the other.
  const std::string other_control = (home_.root() / "control-other").string();
  // No --config is given to this frame. It is constructed after `other`, so it inherits that
  // display and is destroyed before it.
  ChildProcess other_frame({BuiltFile(kHostProgram).string(), "--control=" + other_control, server_.Url("/green")});
  ASSERT_TRUE(WaitUntil([&] { return !VisibleWindowsOfClass(other.display(), kFrameClass).empty(); }))
      << other_frame.Output();
  Window other_window = VisibleWindowsOfClass(other.display(), kFrameClass).front();
  EXPECT_TRUE(WaitUntil([&] { return WindowTitle(other.display(), other_window) == "Green page"; }))
      << other_frame.Output();
  EXPECT_TRUE(WaitUntil([&] { return AreaShows(other.display(), other_window, 0x00ff00); }));

  const std::vector<std::string> ids = WindowIdsInState();
  ASSERT_EQ(ids.size(), 1u);
  // Unless both frames report the same id, the rest of the test would not show that equal ids are
  // kept apart.
  ASSERT_EQ(WindowIdsIn(StateOf(other_frame, other_control)), ids) << "the displays handed out other ids";
  // The first frame still has its own page, and both pages answer their tabs.
  EXPECT_EQ(Title(), "Red page");
  EXPECT_TRUE(WaitForColour(0xff0000));
  // Each frame is driven through its own control path and checked on its own display. A tab
  // reaching the other frame's page would leave one of these titles unchanged.
  Command("navigate " + server_.Url("/green"));
  EXPECT_TRUE(WaitForTitle("Green page"));
  CommandTo(other_control, "navigate " + server_.Url("/red"));
  EXPECT_TRUE(WaitUntil([&] { return WindowTitle(other.display(), other_window) == "Red page"; }));
}

TEST_F(PageHostTest, NavigateBackForwardRefresh) {
  server_.ServeHtml("/a", ColourPage("Page A", "#0000ff"));
  server_.ServeHtml("/b", ColourPage("Page B", "#00ff00"));
  StartFrame(server_.Url("/a"));
  ASSERT_TRUE(WaitForTitle("Page A")) << frame_->Output();

  Command("navigate " + server_.Url("/b"));
  ASSERT_TRUE(WaitForTitle("Page B"));
  EXPECT_TRUE(WaitForColour(0x00ff00));
  // The frame prints its back and forward counts. After one navigation there is one entry to go
  // back to and none forward.
  ASSERT_TRUE(WaitUntil([&] { return frame_->Output().find("back 1 forward 0") != std::string::npos; }));

  Command("back");
  ASSERT_TRUE(WaitForTitle("Page A"));
  EXPECT_TRUE(WaitForColour(0x0000ff));
  ASSERT_TRUE(WaitUntil([&] { return frame_->Output().find("back 0 forward 1") != std::string::npos; }));

  Command("forward");
  ASSERT_TRUE(WaitForTitle("Page B"));
  // The request count is taken after "forward", so only the request made by "refresh" can raise
  // it.
  std::size_t loads = server_.RequestsFor("/b").size();
  Command("refresh");
  EXPECT_TRUE(WaitUntil([&] { return server_.RequestsFor("/b").size() > loads; }));
}

TEST_F(PageHostTest, OwnSchemeLoadsOverHttp) {
  server_.ServeHtml("/own", ColourPage("Own scheme", "#ffffff"));
  // The start page's script sends the tab on to /own through the own scheme, with this server's
  // port.
  server_.ServeHtml("/start", ColourPage("Start", "#ffffff", "location.href='geZorva://127.0.0.1:" +
                                                                    std::to_string(server_.port()) + "/own';"));
  StartFrame("geZorva://127.0.0.1:" + std::to_string(server_.port()) + "/start");
  EXPECT_TRUE(WaitForTitle("Own scheme")) << frame_->Output();
  // This is the second spelling of the own scheme. Both spellings must fetch from the loopback
  // server: /start again, and then /own again through its script.
  Command("navigate Zorvage://127.0.0.1:" + std::to_string(server_.port()) + "/start");
  EXPECT_TRUE(WaitUntil([&] { return server_.RequestsFor("/start").size() == 2; }));
  EXPECT_TRUE(WaitUntil([&] { return server_.RequestsFor("/own").size() == 2; }));
}

TEST_F(PageHostTest, HungPageShowsItsPictureUntilItAnswersAgain) {
  // One second after loading, the page's script runs for five seconds.
  server_.ServeHtml("/busy", ColourPage("Busy", "#ff00ff",
                                        "setTimeout(function(){var end=Date.now()+5000;while(Date.now()<end){}"
                                        "document.title='Answers again';},1000);"));
  StartFrame(server_.Url("/busy"));
  ASSERT_TRUE(WaitForTitle("Busy")) << frame_->Output();
  ASSERT_TRUE(WaitForColour(0xff00ff));

  // Timing starts once the page is shown. The script blocks from about 1s to 6s after load, so the
  // placeholder must appear within 4.5s, while the page is still blocked.
  auto hung_at = std::chrono::steady_clock::now();
  // State is answered while the page hangs, because the page runs in a separate process.
  ASSERT_TRUE(WaitUntil([&] { return State().find("placeholder") != std::string::npos; }, 8s)) << frame_->Output();
  EXPECT_LT(std::chrono::steady_clock::now() - hung_at, 4500ms);
  // The frame answers while the page hangs, and shows the page's picture.
  EXPECT_TRUE(AreaShows(0xff00ff));

  // The title only changes once the busy loop has finished, hence the longer wait.
  ASSERT_TRUE(WaitForTitle("Answers again", 15s));
  EXPECT_TRUE(WaitUntil([&] { return State().find("placeholder") == std::string::npos; }, 5s));
  EXPECT_TRUE(WaitForColour(0xff00ff));
}

TEST_F(PageHostTest, ClosingAHungTabEndsItsPage) {
  server_.ServeHtml("/calm", ColourPage("Calm", "#ffffff"));
  server_.ServeHtml("/stuck", ColourPage("Stuck", "#000080", "setTimeout(function(){for(;;){}},500);"));
  StartFrame(server_.Url("/calm"));
  ASSERT_TRUE(WaitForTitle("Calm")) << frame_->Output();
  // The opened tab becomes active, as the title check that follows shows.
  Command("open " + server_.Url("/stuck"));
  ASSERT_TRUE(WaitForTitle("Stuck"));
  ASSERT_TRUE(WaitUntil([&] { return State().find("placeholder") != std::string::npos; }, 8s));
  std::vector<std::string> ids = WindowIdsInState();
  ASSERT_EQ(ids.size(), 2u);
  ASSERT_EQ(PageHosts().size(), 2u);

  // Closes by index, here the stuck second tab. Success means the host started with that tab's
  // window id is gone, even though its page never returns to its loop.
  Command("close 1");
  EXPECT_TRUE(WaitUntil([&] {
    for (const ProcessInfo& host : PageHosts())
      if (host.argv[1] == ids[1]) return false;
    return true;
  }, 10s));
  EXPECT_EQ(PageHosts().size(), 1u);
  EXPECT_TRUE(WaitForTitle("Calm"));
}

TEST_F(PageHostTest, PopupOpensAsATabOfTheSameHostWithItsOpener) {
  server_.ServeHtml("/child", ColourPage("child", "#ffffff",
                                         "document.title = window.opener ? 'opener: ' + window.opener.document.title"
                                         " : 'no opener';"));
  // The opener's script opens /child as a pop-up. The child's title can only name the opener's
  // title if it can reach the opener's document.
  server_.ServeHtml("/opener", ColourPage("Opener", "#ffffff", "window.open('/child');"));
  StartFrame(server_.Url("/opener"));
  ASSERT_TRUE(WaitForTitle("opener: Opener")) << frame_->Output();
  std::vector<std::string> ids = WindowIdsInState();
  // The pop-up's tab appears in the state as a second window id.
  ASSERT_EQ(ids.size(), 2u);
  // No page host of its own for the pop-up's tab: it lives in the opener's.
  for (const ProcessInfo& host : PageHosts()) EXPECT_NE(host.argv[1], ids[1]);
}

// The first close swaps the page for a blank tab with its own fixed title, instead of leaving no
// tabs. The second close, on that blank tab, leaves the strip unchanged, with tab 0 active.
TEST_F(PageHostTest, ClosingTheLastPageLeavesOneBlankTab) {
  server_.ServeHtml("/only", ColourPage("Only", "#ffffff"));
  StartFrame(server_.Url("/only"));
  ASSERT_TRUE(WaitForTitle("Only")) << frame_->Output();
  Command("close");
  ASSERT_TRUE(WaitUntil([&] { return State().find("title=新标签页") != std::string::npos; }));
  EXPECT_NE(State().find("tabs=1"), std::string::npos);
  Command("close");  // a last blank tab stays
  EXPECT_NE(State().find("tabs=1 [0* "), std::string::npos);
}

TEST_F(PageHostTest, KilledPageHostLeavesTheTabRecoverable) {
  server_.ServeHtml("/red", ColourPage("Red page", "#ff0000"));
  StartFrame(server_.Url("/red"));
  ASSERT_TRUE(WaitForTitle("Red page")) << frame_->Output();
  ASSERT_TRUE(WaitForColour(0xff0000));
  std::vector<std::string> ids = WindowIdsInState();
  ASSERT_EQ(ids.size(), 1u);
  // Looks up the host by the tab's window id on every call. After a reload it therefore finds
  // whichever host now serves the same window id.
  auto host_of_tab = [&]() -> std::optional<ProcessInfo> {
    for (const ProcessInfo& host : PageHosts())
      if (host.argv[1] == ids[0]) return host;
    return std::nullopt;
  };
  std::optional<ProcessInfo> host = host_of_tab();
  ASSERT_TRUE(host);
  // SIGKILL gives the host no chance to tell the frame anything before it goes.
  kill(host->pid, SIGKILL);

  // The frame lives on and shows the notice instead of the page.
  ASSERT_TRUE(WaitUntil([&] { return !AreaShows(0xff0000, 0.5); }));
  EXPECT_TRUE(frame_->Running());
  EXPECT_NE(State().find("tabs=1"), std::string::npos);

  // One click on the reload button brings it back in a new page host.
  ClickReloadButton();
  EXPECT_TRUE(WaitForColour(0xff0000)) << frame_->Output();
  std::optional<ProcessInfo> new_host = host_of_tab();
  ASSERT_TRUE(new_host);
  // A different pid shows that the reload started a new page host rather than reusing the dead
  // one.
  EXPECT_NE(new_host->pid, host->pid);
}

TEST_F(PageHostTest, CrashedWebProcessLeavesTheTabRecoverable) {
  server_.ServeHtml("/red", ColourPage("Red page", "#ff0000"));
  StartFrame(server_.Url("/red"));
  ASSERT_TRUE(WaitForTitle("Red page")) << frame_->Output();
  ASSERT_TRUE(WaitForColour(0xff0000));
  std::vector<ProcessInfo> hosts = PageHosts();
  ASSERT_EQ(hosts.size(), 1u);
  // Finds the WebKit web processes started below this page host, at any depth.
  std::vector<pid_t> web = DescendantsNamed(hosts[0].pid, "WebKitWebProcess");
  ASSERT_FALSE(web.empty());
  for (pid_t pid : web) kill(pid, SIGKILL);

  ASSERT_TRUE(WaitUntil([&] { return !AreaShows(0xff0000, 0.5); }));
  // Only the web processes were killed, so the host itself is still present.
  EXPECT_EQ(PageHosts().size(), 1u);  // the page host lives on
  ClickReloadButton();
  EXPECT_TRUE(WaitForColour(0xff0000)) << frame_->Output();
}

TEST_F(PageHostTest, HiddenTabsPauseUnlessBackgroundRunningIsOn) {
  // Each page's title is its body id joined to its visibility state, updated on every visibility
  // change. The frame's state line then shows whether a hidden tab is paused.
  std::string script =
      "function show(){document.title=document.body.id+'-'+document.visibilityState;}"
      "document.addEventListener('visibilitychange', show);show();";
  server_.ServeHtml("/first", "<html><body id=first><script>" + script + "</script></body></html>");
  server_.ServeHtml("/second", "<html><body id=second><script>" + script + "</script></body></html>");
  StartFrame(server_.Url("/first"));
  ASSERT_TRUE(WaitForTitle("first-visible")) << frame_->Output();
  Command("open " + server_.Url("/second"));
  ASSERT_TRUE(WaitForTitle("second-visible"));
  EXPECT_TRUE(WaitUntil([&] { return State().find("title=first-hidden") != std::string::npos; })) << State();

  // With background running on, the hidden first tab reports itself visible. Turning it off hides
  // it again.
  Command("background 1");
  EXPECT_TRUE(WaitUntil([&] { return State().find("title=first-visible") != std::string::npos; })) << State();
  Command("background 0");
  EXPECT_TRUE(WaitUntil([&] { return State().find("title=first-hidden") != std::string::npos; })) << State();
  // Activating the first tab swaps the roles: the first becomes visible and the second hidden.
  Command("activate 0");
  EXPECT_TRUE(WaitForTitle("first-visible"));
  EXPECT_TRUE(WaitUntil([&] { return State().find("title=second-hidden") != std::string::npos; })) << State();
}

TEST_F(PageHostTest, KeysReachTheFrameAndShortcutsStayOutOfThePage) {
  server_.ServeHtml("/keys", ColourPage("keys", "#ffffff",
                                        "document.addEventListener('keydown', function(e){"
                                        "if (e.ctrlKey && e.key.length == 1) document.title += ' ' + e.key;});"));
  StartFrame(server_.Url("/keys"));
  ASSERT_TRUE(WaitForTitle("keys")) << frame_->Output();
  Rect r = WindowRect(x_.display(), window_);
  // Clicking the middle of the tab gives the page keyboard focus, so any key the frame lets
  // through can reach it.
  MovePointer(x_.display(), r.x + r.width / 2, r.y + r.height / 2);
  ClickButton(x_.display());

  // The page adds each Ctrl-held key to its title. A title of exactly "keys k" shows that the
  // first shortcut was kept from the page and the second passed through.
  PressKey(x_.display(), "l", {"Control_L"});
  PressKey(x_.display(), "k", {"Control_L"});
  ASSERT_TRUE(WaitForTitle("keys k")) << Title();  // Ctrl+L never reached the page
  // Both reached the frame's shortcuts (key value, Control held).
  std::string output = frame_->Output();
  EXPECT_NE(output.find("key 108 4"), std::string::npos) << output;
  EXPECT_NE(output.find("key 107 4"), std::string::npos) << output;
}

TEST_F(PageHostTest, CookieLinesReachOpenAndNewPages) {
  server_.ServeHtml("/cookie", ColourPage("none", "#ffffff", "document.title = 'cookie:' + document.cookie;"));
  StartFrame(server_.Url("/cookie"));
  ASSERT_TRUE(WaitForTitle("cookie:")) << frame_->Output();
  // The two characters backslash and n separate cookie lines here. A real newline would end the
  // command, because each command is a single line. "bad line" is not a cookie line, and the
  // cookie before it must still arrive.
  Command("cookies sid=abc; path=/; domain=.127.0.0.1\\nbad line\\n");
  // Open pages get the cookies (and reload only on the product site).
  Command("refresh");
  EXPECT_TRUE(WaitForTitle("cookie:sid=abc")) << Title();
  // A new tab gets them with its start text.
  Command("cookies uid=7; domain=127.0.0.1\\n");
  Command("open " + server_.Url("/cookie"));
  // Three requests in all: the first load, the refresh and the new tab. The newest request is the
  // new tab's.
  EXPECT_TRUE(WaitUntil([&] { return server_.RequestsFor("/cookie").size() >= 3; }));
  auto requests = server_.RequestsFor("/cookie");
  EXPECT_NE(requests.back().headers["cookie"].find("uid=7"), std::string::npos) << requests.back().headers["cookie"];
}

TEST_F(PageHostTest, PersistentCookiesReachOtherPageHostsSessionCookiesDoNot) {
  // One cookie has an expiry date and is persistent. The other has none and is a session cookie.
  server_.ServeHtml("/set", ColourPage("set", "#ffffff",
                                       "document.cookie='kept=1; expires=Fri, 01 Jan 2100 00:00:00 GMT; path=/';"
                                       "document.cookie='session=1; path=/'; document.title='cookies set';"));
  server_.ServeHtml("/read", ColourPage("read", "#ffffff"));
  StartFrame(server_.Url("/read"));
  ASSERT_TRUE(WaitForTitle("read")) << frame_->Output();
  Command("open " + server_.Url("/set"));
  ASSERT_TRUE(WaitForTitle("cookies set"));
  // The /set tab runs in a second page host, so the cookie has to cross between processes.
  ASSERT_EQ(PageHosts().size(), 2u);

  // The page host that was running learns the persistent cookie...
  auto cookie_of_last_read = [&] { return server_.RequestsFor("/read").back().headers["cookie"]; };
  Command("activate 0");
  // Each outer round sends a fresh refresh and then waits up to 1s for the cookie to show. The
  // persistent cookie may reach the first host only after some delay.
  EXPECT_TRUE(WaitUntil([&] {
    Command("refresh");
    return WaitUntil([&] { return cookie_of_last_read().find("kept=1") != std::string::npos; }, 1s);
  })) << cookie_of_last_read();
  EXPECT_EQ(cookie_of_last_read().find("session=1"), std::string::npos);

  // ...and one started later has it from its first request on.
  std::size_t reads = server_.RequestsFor("/read").size();
  Command("open " + server_.Url("/read"));
  ASSERT_TRUE(WaitUntil([&] { return server_.RequestsFor("/read").size() > reads; }));
  // A host started later sends the persistent cookie on its very first request, and sends nothing
  // else.
  EXPECT_EQ(cookie_of_last_read(), "kept=1");
}

TEST_F(PageHostTest, PageScriptInterfaceReachesTheBrowser) {
  // Four recent games, the newest last written.
  {
    database_ = (home_.root() / "MyConfig.db").string();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(database_.c_str(), &db), SQLITE_OK);
    // Rows are inserted out of order (LasTime 1, 4, 2, 3), so newest-first ordering can only come
    // from sorting on LasTime.
    sqlite3_exec(db,
                 "CREATE TABLE RecentGames(LasTime INT, PlatName VARCHAR(16), GameName VARCHAR(16), Address VARCHAR(100));"
                 "INSERT INTO RecentGames VALUES(1,'P','G1','http://g/1');"
                 "INSERT INTO RecentGames VALUES(4,'P','G4','http://g/4');"
                 "INSERT INTO RecentGames VALUES(2,'P','G2','http://g/2');"
                 "INSERT INTO RecentGames VALUES(3,'P','游戏3','http://g/3');",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }
  server_.ServeHtml("/games", ColourPage("wait", "#ffffff",
                                         "var lines = window.external.MyRecentGames(3).split('\\n');"
                                         "window.external.addFavorite('First', 'Second');"
                                         "document.title = 'games ' + lines.length + ' ' + lines.map(function(l){"
                                         "return l.split('\\t')[1];}).join(',');"));
  StartFrame(server_.Url("/games"));
  // Three rows, newest first, each ending with a line feed.
  EXPECT_TRUE(WaitForTitle("games 4 G4,游戏3,G2,")) << Title() << frame_->Output();
  // The output line lists addFavorite's second argument first.
  EXPECT_TRUE(WaitUntil([&] { return frame_->Output().find("favorite Second|First") != std::string::npos; }));
}

TEST_F(PageHostTest, NextTabTakesTheSparePageHostWithNothingToGoBackTo) {
  server_.ServeHtml("/a", ColourPage("Page A", "#0000ff"));
  server_.ServeHtml("/b", ColourPage("Page B", "#00ff00"));
  StartFrame(server_.Url("/a"), {"--spare"});
  ASSERT_TRUE(WaitForTitle("Page A")) << frame_->Output();
  // The first tab's host and the spare.
  ASSERT_TRUE(WaitUntil([&] { return PageHosts().size() == 2; }, 30s)) << frame_->Output();
  std::set<std::string> started_before;
  for (const ProcessInfo& host : PageHosts()) started_before.insert(host.argv[1]);

  std::size_t output_before = frame_->Output().size();
  Command("open " + server_.Url("/b"));
  ASSERT_TRUE(WaitForTitle("Page B"));
  EXPECT_TRUE(WaitForColour(0x00ff00));
  std::vector<std::string> windows = WindowIdsInState();
  ASSERT_EQ(windows.size(), 2u);
  // The new tab's window id was already in use before "open", so it belongs to the spare that was
  // waiting.
  EXPECT_TRUE(started_before.contains(windows[1])) << "the tab did not take the spare";
  // The spare's warm-up left nothing in the page's history.
  ASSERT_TRUE(WaitUntil([&] { return frame_->Output().find("complete " + server_.Url("/b"), output_before) !=
                                     std::string::npos; }));
  // Searching only past output_before ignores history lines printed for the first tab.
  EXPECT_EQ(frame_->Output().find("back 1", output_before), std::string::npos);
  Command("navigate " + server_.Url("/a"));
  EXPECT_TRUE(WaitUntil([&] { return frame_->Output().find("back 1 forward 0", output_before) != std::string::npos; }));

  // A new spare follows; the spares never reached History.
  EXPECT_TRUE(WaitUntil([&] { return PageHosts().size() == 3; }, 30s));
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(database_.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(db, "SELECT Address FROM History", -1, &statement, nullptr);
  std::set<std::string> addresses;
  while (sqlite3_step(statement) == SQLITE_ROW)
    addresses.insert(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
  sqlite3_finalize(statement);
  sqlite3_close(db);
  // Any address a spare loaded during warm-up would show up here as an extra row.
  EXPECT_EQ(addresses, (std::set<std::string>{server_.Url("/a"), server_.Url("/b")}));
}


}  // namespace
}  // namespace zv::test
