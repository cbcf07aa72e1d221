// A stand-in for the browser's main frame, for the tab tests: a window
// whose client area is a CMDIClient, driven by commands read from a FIFO,
// printing what the frame would show on standard output. Started with a
// decimal window id it is the page host instead (the client area launches
// this program for every tab, as the browser launches itself).
//
//   tab_test_host --control=FIFO [--config=FOLDER] [--background] [--spare] [--acceleration=0|1] URL
//
// --config names the configuration folder (MyConfig.db and Cookies.db);
// --spare keeps a spare page host ready for the next tab.
//   tab_test_host XID
//
// Commands, one per line: open URL | navigate URL | back | forward |
// refresh | close [INDEX] | activate INDEX | zoom PERCENT | background 0|1
// | cookies LINES (with "\n" for line feeds) | state
#include <fcntl.h>
#include <gtk/gtk.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include "core/cookies/cookie_store.h"
#include "core/records/browsing_records.h"
#include "core/records/config_database.h"
#include "core/tabs/mdi_client.h"
#include "core/tabs/page_host.h"
#include "platform/registry.h"

namespace {

using zv::tabs::CChildFrame;
using zv::tabs::CMDIClient;

void Print(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

class TestFrame : public zv::tabs::FrameHooks, public zv::tabs::FavoritesHook {
public:
  explicit TestFrame(GtkWidget* window) : window_(window) {}
  void SetWindowText(const std::string& text) override { gtk_window_set_title(GTK_WINDOW(window_), text.c_str()); }
  void SetAddressText(const std::string& address) override { Print("address " + address); }
  void TabTextChanged(CChildFrame* tab) override { Print("tab-text " + tab->tab_text()); }
  void CommandStateChanged(CChildFrame* tab) override {
    Print(std::string("back ") + (tab->can_go_back() ? "1" : "0") + " forward " + (tab->can_go_forward() ? "1" : "0"));
  }
  void StatusText(const std::string& text) override { Print("status " + text); }
  void PageKey(unsigned keyval, unsigned modifiers, bool pressed) override {
    if (pressed) Print("key " + std::to_string(keyval) + " " + std::to_string(modifiers));
  }
  void DocumentComplete(CChildFrame* tab) override { Print("complete " + tab->address()); }
  void TabButtonAdded(CChildFrame*, const CChildFrame*) override {
    Print("opened " + std::to_string(g_get_monotonic_time()));
  }
  void AddFavorite(const std::string& a, const std::string& b) override { Print("favorite " + a + "|" + b); }

private:
  GtkWidget* window_;
};

CChildFrame* TabAt(CMDIClient& client, const std::string& index) {
  if (index.empty()) return client.active();
  std::size_t i = std::strtoul(index.c_str(), nullptr, 10);
  return i < client.tabs().size() ? client.tabs().at(i) : nullptr;
}

void RunCommand(CMDIClient& client, const std::string& line) {
  std::istringstream in(line);
  std::string command, argument;
  in >> command;
  std::getline(in >> std::ws, argument);
  CChildFrame* active = client.active();
  if (command == "open") {
    client.OpenTab(argument);
  } else if (command == "navigate") {
    client.Navigate(active, argument);
  } else if (command == "back") {
    client.GoBack(active);
  } else if (command == "forward") {
    client.GoForward(active);
  } else if (command == "refresh") {
    client.Refresh(active);
  } else if (command == "close") {
    if (CChildFrame* tab = TabAt(client, argument)) client.Close(tab);
  } else if (command == "activate") {
    if (CChildFrame* tab = TabAt(client, argument)) client.Activate(tab);
  } else if (command == "zoom") {
    client.SetZoom(active, std::atoi(argument.c_str()));
  } else if (command == "background") {
    client.SetBackgroundRunning(argument == "1");
  } else if (command == "cookies") {
    // "\n" in the argument stands for a line feed.
    std::string text;
    for (std::size_t i = 0; i < argument.size(); ++i) {
      if (argument.compare(i, 2, "\\n") == 0) {
        text.push_back('\n');
        ++i;
      } else {
        text.push_back(argument[i]);
      }
    }
    client.BroadcastCookies(text);
  } else if (command == "state") {
    std::string state = "state tabs=" + std::to_string(client.tabs().size());
    for (std::size_t i = 0; i < client.tabs().size(); ++i) {
      CChildFrame* tab = client.tabs().at(i);
      state += " [" + std::to_string(i) + (tab == active ? "*" : "") +
               (client.IsShowingPlaceholder(tab) ? " placeholder" : "") +
               " window=" + std::to_string(client.TabWindowId(tab)) + " title=" + tab->title() + "]";
    }
    Print(state);
  }
}

gboolean OnControl(GIOChannel* channel, GIOCondition, gpointer data) {
  auto* client = static_cast<CMDIClient*>(data);
  gchar* line = nullptr;
  while (g_io_channel_read_line(channel, &line, nullptr, nullptr, nullptr) == G_IO_STATUS_NORMAL && line) {
    std::string text(line);
    g_free(line);
    line = nullptr;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    RunCommand(*client, text);
  }
  return G_SOURCE_CONTINUE;
}

bool IsWindowId(const char* text) {
  if (!*text) return false;
  for (const char* c = text; *c; ++c)
    if (*c < '0' || *c > '9') return false;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && IsWindowId(argv[1])) return zv::tabs::RunPageHost(std::strtoul(argv[1], nullptr, 10));

  std::string control, config_folder, url = "about:blank";
  bool background = false;
  bool spare = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg.rfind("--control=", 0) == 0) control = arg.substr(10);
    else if (arg.rfind("--config=", 0) == 0) config_folder = arg.substr(9);
    else if (arg == "--background") background = true;
    else if (arg == "--spare") spare = true;
    else if (arg.rfind("--acceleration=", 0) == 0) {
      if (auto key = zv::reg::RegistryKey::Create(zv::reg::Root::CurrentUser, zv::tabs::kSettingsKey))
        key->WriteDword(zv::tabs::kHardwareAccelerationValue, arg.substr(15) == "1" ? 1 : 0);
    }
    else url = arg;
  }

  g_set_prgname("zv-tab-test-frame");
  gdk_set_allowed_backends("x11");
  gtk_init(nullptr, nullptr);

  zv::records::ConfigDatabase database;
  std::unique_ptr<zv::records::BrowsingRecords> records;
  std::unique_ptr<zv::cookies::CookieStore> cookie_store;
  if (!config_folder.empty()) {
    // Page hosts find the shared cookies through this setting.
    if (auto key = zv::reg::RegistryKey::Create(zv::reg::Root::CurrentUser, zv::tabs::kSettingsKey))
      key->WriteString("ConfigPath", config_folder);
    if (database.Open(config_folder + "/MyConfig.db")) {
      database.CreateTables();
      records = std::make_unique<zv::records::BrowsingRecords>(database);
    }
    std::string error;
    cookie_store = zv::cookies::CookieStore::Open(config_folder + "/" + zv::cookies::kCookieFileName, &error);
  }

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 800, 600);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  TestFrame frame(window);
  CMDIClient client({&frame, &frame, nullptr, records.get(), nullptr, cookie_store.get()});
  client.SetBackgroundRunning(background);
  client.KeepSparePage(spare);
  gtk_container_add(GTK_CONTAINER(window), client.widget());
  gtk_widget_show_all(window);
  gtk_widget_realize(window);

  if (!control.empty()) {
    mkfifo(control.c_str(), 0600);
    // Read-write, so the FIFO never reports end-of-file between writers.
    int fd = open(control.c_str(), O_RDWR | O_NONBLOCK);
    GIOChannel* channel = g_io_channel_unix_new(fd);
    g_io_channel_set_flags(channel, G_IO_FLAG_NONBLOCK, nullptr);
    g_io_add_watch(channel, G_IO_IN, OnControl, &client);
  }
  client.OpenTab(url);
  gtk_main();
  return 0;
}
