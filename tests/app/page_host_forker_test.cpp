// Page hosts come from the browser's forker. The real program under Xvfb
// with openbox: later page hosts are forked from the forker's loaded engine
// and hold no copy of its relocated data, new tabs still get page hosts when
// the forker is gone, helpers keep no descriptor the browser inherited, and
// nothing stays behind when the browser is killed.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/app/page_host_forker.h"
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

pid_t ParentOf(pid_t pid) {
  const std::string stat = test::ProcessFile(pid, "stat");
  const std::size_t end = stat.rfind(')');
  if (end == std::string::npos) return 0;
  std::istringstream fields(stat.substr(end + 2));
  std::string state;
  pid_t parent = 0;
  fields >> state >> parent;
  return parent;
}

// KiB the process has written in its own copy of the mappings of files
// whose path holds `library`.
long PrivateDirtyKiB(pid_t pid, const std::string& library) {
  std::istringstream smaps(test::ProcessFile(pid, "smaps"));
  long total = 0;
  bool in_library = false;
  for (std::string line; std::getline(smaps, line);) {
    // A mapping's first line starts with its address range; the lines of
    // its figures start with "Name:".
    const std::string first_word = line.substr(0, line.find(' '));
    if (first_word.empty() || first_word.back() != ':') {
      in_library = line.find(library) != std::string::npos;
    } else if (in_library && first_word == "Private_Dirty:") {
      total += std::stol(line.substr(first_word.size()));
    }
  }
  return total;
}

class PageHostForkerTest : public test::BrowserProgramTest {
 protected:
  PageHostForkerTest() {
    for (const char* name : {"first", "second", "third"})
      server_.ServeHtml(std::string("/") + name, test::TitledPage(name));
  }

  // The browser with its first page, its forker and its spare page host.
  void StartBrowser() {
    ASSERT_NO_FATAL_FAILURE(StartBrowserAt(server_.Url("/first"), "first"));
    ASSERT_TRUE(test::WaitUntil([&] { return PageHosts().size() == 2; }, 30s)) << browser_->Output();
    const std::vector<pid_t> forkers = Forkers();
    ASSERT_EQ(forkers.size(), 1u);
    forker_ = forkers.front();
  }

  std::vector<pid_t> Forkers() { return test::HelpersOnDisplay(app::kPageHostForkerName, x_.display_name()); }

  pid_t forker_ = 0;
};

TEST_F(PageHostForkerTest, LaterPageHostsShareTheForkersLoadedEngine) {
  StartBrowser();
  const std::optional<pid_t> first = ShownPageHost();
  ASSERT_TRUE(first);
  pid_t spare = 0;
  for (const auto& [pid, tab_window] : PageHosts()) {
    EXPECT_EQ(ParentOf(pid), forker_) << "page host " << pid << " was not forked";
    if (pid != *first) spare = pid;
  }
  // The first host loaded the engine itself; the spare came from the
  // forker's copy and wrote none of the engine's pages.
  const long first_dirty = PrivateDirtyKiB(*first, "libwebkit2gtk");
  const long spare_dirty = PrivateDirtyKiB(spare, "libwebkit2gtk");
  EXPECT_GT(first_dirty, 1024);
  EXPECT_LT(spare_dirty * 4, first_dirty);
  EXPECT_NE(ParentOf(forker_), browser_->pid()) << "the browser would have to wait for its forker";

  // The spare shows the next tab's page.
  ASSERT_TRUE(test::OpenTabWithSuiteMessage(frame_, server_.Url("/second")));
  ASSERT_TRUE(TitleBecomes("second"));
  EXPECT_EQ(ShownPageHost(), spare);
}

TEST_F(PageHostForkerTest, NewTabsGetPageHostsWhenTheForkerIsGone) {
  StartBrowser();
  ASSERT_EQ(kill(forker_, SIGKILL), 0);
  ASSERT_TRUE(test::WaitUntil([&] { return Forkers().empty(); }));

  // The spare takes this tab; the browser starts the next spare itself.
  ASSERT_TRUE(test::OpenTabWithSuiteMessage(frame_, server_.Url("/second")));
  ASSERT_TRUE(TitleBecomes("second"));
  ASSERT_TRUE(test::WaitUntil([&] { return PageHosts().size() == 3; }, 30s)) << browser_->Output();
  ASSERT_TRUE(test::OpenTabWithSuiteMessage(frame_, server_.Url("/third")));
  EXPECT_TRUE(TitleBecomes("third"));
}

TEST_F(PageHostForkerTest, HelpersHoldNoDescriptorTheBrowserWasStartedWith) {
  // A pipe the browser inherits, as from a shell or a launcher.
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  StartBrowser();
  struct stat pipe_stat {};
  ASSERT_EQ(fstat(ends[0], &pipe_stat), 0);
  const std::string pipe_link = "pipe:[" + std::to_string(pipe_stat.st_ino) + "]";
  std::vector<pid_t> helpers = Forkers();
  for (const auto& [pid, tab_window] : PageHosts()) helpers.push_back(pid);
  for (pid_t pid : helpers) {
    std::error_code ignored;
    for (const auto& fd : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ignored))
      EXPECT_NE(std::filesystem::read_symlink(fd.path(), ignored).string(), pipe_link) << "held by " << pid;
  }
  close(ends[0]);
  close(ends[1]);
}

TEST_F(PageHostForkerTest, NothingStaysBehindAKilledBrowser) {
  StartBrowser();
  browser_->Signal(SIGKILL);
  EXPECT_TRUE(test::WaitUntil([&] { return Forkers().empty() && PageHosts().empty(); }, 30s));
}

}  // namespace
}  // namespace zv
