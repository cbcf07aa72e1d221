// A page host for the cookie tests: one web view whose web context keeps
// its cookies in memory and is joined to the shared persistent cookies
// through PageCookieSync. The test process plays the browser: it reads the
// changes this program prints, stores them and passes those of other page
// hosts back through a command FIFO (standing in for the window messages
// between a tab and its page host).
//
//   cookie_page_host <cookie file> <command fifo>
// Commands (one per line): "LOAD <url>", "APPLY <hex payload>",
// "EVAL <script>", "TEXT <url> <Set-Cookie value>". Output lines: "READY", "LOADED", "CHANGES <hex payload>",
// "APPLIED", "RESULT <text>", "TEXT accepted|refused", "TEXTSET".
#include <fcntl.h>
#include <glib-unix.h>
#include <gtk/gtk.h>
#include <unistd.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <string>

#include "core/cookies/cookie_messages.h"
#include "core/cookies/cookie_store.h"
#include "core/cookies/page_cookie_sync.h"
#include "tests/cookies/hex.h"

namespace {

WebKitWebView* g_view = nullptr;
zv::cookies::PageCookieSync* g_sync = nullptr;
std::string g_pending_input;
// As much as one window message may carry.
constexpr std::size_t kMaxMessagePayload = 1024 * 1024;

void Say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

void Evaluate(const std::string& script) {
  webkit_web_view_evaluate_javascript(
      g_view, script.c_str(), -1, nullptr, nullptr, nullptr,
      [](GObject* view, GAsyncResult* result, gpointer) {
        JSCValue* value =
            webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, nullptr);
        char* text = value ? jsc_value_to_string(value) : nullptr;
        Say(std::string("RESULT ") + (text ? text : "<error>"));
        g_free(text);
        if (value) g_object_unref(value);
      },
      nullptr);
}

void Run(const std::string& line) {
  auto space = line.find(' ');
  std::string command = line.substr(0, space);
  std::string argument = space == std::string::npos ? "" : line.substr(space + 1);
  if (command == "LOAD") {
    webkit_web_view_load_uri(g_view, argument.c_str());
  } else if (command == "EVAL") {
    Evaluate(argument);
  } else if (command == "APPLY") {
    auto changes = zv::cookies::DecodeCookieChanges(zv::test::FromHex(argument));
    if (changes) g_sync->ApplyFromBrowser(*changes, [] { Say("APPLIED"); });
  } else if (command == "TEXT") {
    auto split = argument.find(' ');
    std::string url = argument.substr(0, split);
    std::string text = split == std::string::npos ? "" : argument.substr(split + 1);
    bool accepted = g_sync->SetFromText(url, text, [] { Say("TEXTSET"); });
    Say(accepted ? "TEXT accepted" : "TEXT refused");
  }
}

gboolean OnCommand(int fd, GIOCondition, gpointer) {
  char chunk[65536];
  ssize_t got;
  while ((got = read(fd, chunk, sizeof chunk)) > 0) g_pending_input.append(chunk, got);
  std::size_t end;
  while ((end = g_pending_input.find('\n')) != std::string::npos) {
    std::string line = g_pending_input.substr(0, end);
    g_pending_input.erase(0, end + 1);
    Run(line);
  }
  return G_SOURCE_CONTINUE;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  gdk_set_allowed_backends("x11");
  gtk_init(nullptr, nullptr);
  // O_RDWR keeps the FIFO open even while no writer is attached.
  int commands = open(argv[2], O_RDWR | O_NONBLOCK | O_CLOEXEC);
  if (commands < 0) return 3;

  std::string data_home = g_get_user_data_dir();
  std::string cache_home = g_get_user_cache_dir();
  WebKitWebsiteDataManager* data = webkit_website_data_manager_new(
      "base-data-directory", (data_home + "/zorvage").c_str(), "base-cache-directory",
      (cache_home + "/zorvage").c_str(), nullptr);
  WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(data);
  zv::cookies::PageCookieSync sync(
      webkit_website_data_manager_get_cookie_manager(data),
      [](const std::vector<zv::cookies::CookieChange>& changes) {
        for (const auto& payload :
             zv::cookies::EncodeCookieChangeMessages(changes, kMaxMessagePayload))
          Say("CHANGES " + zv::test::ToHex(payload));
      });
  g_sync = &sync;
  g_view = WEBKIT_WEB_VIEW(webkit_web_view_new_with_context(context));
  g_signal_connect(g_view, "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event) {
                     if (event == WEBKIT_LOAD_FINISHED) Say("LOADED");
                   }),
                   nullptr);
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 400, 300);
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(g_view));
  gtk_widget_show_all(window);

  std::int64_t now = g_get_real_time() / G_USEC_PER_SEC;
  sync.Start(zv::cookies::CookieStore::ReadAll(argv[1], now), [] { Say("READY"); });
  g_unix_fd_add(commands, G_IO_IN, OnCommand, nullptr);
  gtk_main();
  return 0;
}
