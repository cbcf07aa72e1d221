// Measures what opening a tab costs with WebKit's hardware acceleration
// allowed ("HardwareAcceleration" = 1, WebKit's default policy) and with
// policy "never" (0): the time from the open command to the page's first
// paint in the tab area, and the memory (PSS) of the page host with its
// WebKit processes. Runs the stand-in frame of the tab tests under a
// private Xvfb with a loopback server; prints one line per policy.
//
//   tab_open_bench [runs]
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include "tests/support/child_process.h"
#include "tests/support/isolated_home.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/wait.h"
#include "tests/support/x11_inspector.h"
#include "tests/support/xvfb_session.h"

using namespace zv::test;
using namespace std::chrono_literals;

namespace {

// A page of the kind the suite is for: a canvas animated every frame,
// over a solid background the bench looks for.
const char* kGamePage =
    "<html><head><title>Game</title></head><body style='margin:0;background:#20c040'>"
    "<canvas id=c width=320 height=240 style='position:absolute;left:0;top:0'></canvas><script>"
    "var c=document.getElementById('c').getContext('2d'),t=0;"
    "function f(){t++;c.fillStyle='hsl('+(t%360)+',80%,50%)';c.fillRect(0,0,320,240);"
    "for(var i=0;i<200;i++){c.fillStyle='#'+((i*2654435761)>>>8&0xffffff).toString(16).padStart(6,'0');"
    "c.fillRect((i*37+t)%320,(i*53)%240,8,8);}requestAnimationFrame(f);}f();"
    "</script></body></html>";

long PssKb(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/smaps_rollup");
  std::string key;
  long value = 0;
  while (in >> key) {
    if (key == "Pss:") {
      in >> value;
      return value;
    }
    in.ignore(1 << 20, '\n');
  }
  return 0;
}

std::vector<pid_t> Children(pid_t parent) {
  std::vector<pid_t> found;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    std::string file_name = entry.path().filename();
    if (file_name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    std::size_t close = line.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(line.substr(close + 2));
    char state;
    pid_t ppid;
    rest >> state >> ppid;
    if (ppid == parent) found.push_back(static_cast<pid_t>(std::stol(file_name)));
  }
  return found;
}

long TreePssKb(pid_t root) {
  long total = PssKb(root);
  for (pid_t child : Children(root)) total += TreePssKb(child);
  return total;
}

struct Sample {
  double first_paint_ms;
  long pss_kb;
};

Sample OneRun(bool acceleration, LoopbackHttpServer& server) {
  IsolatedHome home;
  XvfbSession x;
  std::string control = (home.root() / "control").string();
  ChildProcess frame({BuiltFile("tab_test_host").string(), "--control=" + control,
                      std::string("--acceleration=") + (acceleration ? "1" : "0"), "about:blank"});
  WaitUntil([&] { return !VisibleWindowsOfClass(x.display(), "zv-tab-test-frame").empty(); });
  Window window = VisibleWindowsOfClass(x.display(), "zv-tab-test-frame").front();
  WaitUntil([&] { return std::filesystem::exists(control); });
  Rect r = WindowRect(x.display(), window);
  Rect probe{r.x + r.width - 60, r.y + r.height - 60, 40, 40};

  int fd = open(control.c_str(), O_WRONLY);
  std::string command = "open " + server.Url("/game") + "\n";
  auto start = std::chrono::steady_clock::now();
  if (write(fd, command.data(), command.size()) < 0) std::perror("write");
  close(fd);
  WaitUntil([&] { return CaptureScreen(x.display(), probe).ShareDifferentFrom({0, 0, 40, 40}, 0x20c040, 24) < 0.05; },
            30s, 5ms);
  double paint_ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();

  // Only the game tab's page host stays; the animation runs a while
  // before memory is read.
  auto page_hosts = [] {
    std::vector<pid_t> hosts;
    for (const ProcessInfo& host : FindProcesses("tab_test_host"))
      if (host.argv.size() == 2 && std::regex_match(host.argv[1], std::regex("[0-9]+"))) hosts.push_back(host.pid);
    return hosts;
  };
  fd = open(control.c_str(), O_WRONLY);
  command = "close 0\n";
  if (write(fd, command.data(), command.size()) < 0) std::perror("write");
  close(fd);
  WaitUntil([&] { return page_hosts().size() == 1; }, 10s);
  std::this_thread::sleep_for(3s);
  long pss = 0;
  for (pid_t host : page_hosts()) pss += TreePssKb(host);
  return {paint_ms, pss};
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  LoopbackHttpServer server;
  server.ServeHtml("/game", kGamePage);
  for (bool acceleration : {true, false}) {
    std::vector<double> paint, pss;
    for (int i = 0; i < runs; ++i) {
      Sample sample = OneRun(acceleration, server);
      paint.push_back(sample.first_paint_ms);
      pss.push_back(static_cast<double>(sample.pss_kb));
    }
    std::printf("policy %-8s first paint median %.0f ms (min %.0f, max %.0f); PSS per tab median %.1f MiB\n",
                acceleration ? "default" : "never", Median(paint), *std::min_element(paint.begin(), paint.end()),
                *std::max_element(paint.begin(), paint.end()), Median(pss) / 1024.0);
  }
  return 0;
}
