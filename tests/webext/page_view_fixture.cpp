/*
 * Builds and tears down the page host described in the header, and drives the GLib main loop for
 * the tests. Construction has an order. A website data manager rooted in the isolated home backs a
 * new web context. The ExtensionHost is created on that context, and only then is the web view
 * made on it and shown in a window. Load and Evaluate start asynchronous WebKit work and then call
 * Spin. Spin iterates the default main context until a flag set by a signal handler or callback is
 * true, or the time-out passes.
 */
#include "tests/webext/page_view_fixture.h"

#include <gtk/gtk.h>

#include <stdexcept>

namespace zv::test {

PageViewFixture::PageViewFixture(webext::ExtensionHost::Callbacks callbacks) {
  // GDK may only use X11, so the window opens on the X display.
  gdk_set_allowed_backends("x11");
  if (!gtk_init_check(nullptr, nullptr)) throw std::runtime_error("gtk_init failed");
  WebKitWebsiteDataManager* data = webkit_website_data_manager_new(
      "base-data-directory", (home_.data_home() / "zorvage").c_str(), "base-cache-directory",
      (home_.cache_home() / "zorvage").c_str(), nullptr);
  context_ = webkit_web_context_new_with_website_data_manager(data);
  // The context keeps its own reference to the data manager, so the local one is dropped.
  g_object_unref(data);
  std::string error;
  // Made before the view exists, so the host is joined to the context first; the last argument is
  // the webext folder under the test binary folder.
  host_ = webext::ExtensionHost::Create(context_, std::move(callbacks), &error,
                                        std::string(ZV_TEST_BIN_DIR) + "/webext");
  if (!host_) throw std::runtime_error(error);
  view_ = WEBKIT_WEB_VIEW(webkit_web_view_new_with_context(context_));
  window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window_), 640, 480);
  gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));
  gtk_widget_show_all(window_);
}

// Torn down in reverse: the window with its view, then the host, then the fixture's context
// reference.
PageViewFixture::~PageViewFixture() {
  gtk_widget_destroy(window_);
  host_.reset();
  g_object_unref(context_);
}

bool PageViewFixture::Spin(const std::function<bool()>& done,
                           std::chrono::milliseconds timeout) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  // Wakes the loop every 10 ms so the deadline is checked.
  guint tick = g_timeout_add(10, [](gpointer) -> gboolean { return G_SOURCE_CONTINUE; }, nullptr);
  // done is checked before any iteration, so a condition that already holds returns at once.
  bool met = done();
  while (!met && std::chrono::steady_clock::now() < deadline) {
    g_main_context_iteration(nullptr, TRUE);
    met = done();
  }
  // The tick is removed so it never outlives this call.
  g_source_remove(tick);
  return met;
}

bool PageViewFixture::Load(const std::string& url) {
  bool finished = false;
  gulong handler = g_signal_connect(view_, "load-changed",
                                    G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event,
                                                   gpointer flag) {
                                      if (event == WEBKIT_LOAD_FINISHED)
                                        *static_cast<bool*>(flag) = true;
                                    }),
                                    &finished);
  webkit_web_view_load_uri(view_, url.c_str());
  // The handler reacts only to WEBKIT_LOAD_FINISHED, which WebKit also emits after a failed load,
  // so true means the load ended, not that it succeeded.
  bool ok = Spin([&] { return finished; });
  // Disconnected before returning because the handler writes through a pointer to the local
  // finished.
  g_signal_handler_disconnect(view_, handler);
  return ok;
}

std::optional<std::string> PageViewFixture::Evaluate(const std::string& script) {
  struct Result {
    bool done = false;
    std::optional<std::string> text;
  };
  // Shared with the callback, which may come after a time-out.
  auto* result = new std::shared_ptr<Result>(std::make_shared<Result>());
  std::shared_ptr<Result> mine = *result;
  webkit_web_view_evaluate_javascript(
      view_, script.c_str(), -1, nullptr, nullptr, nullptr,
      [](GObject* view, GAsyncResult* async, gpointer data) {
        auto* holder = static_cast<std::shared_ptr<Result>*>(data);
        Result& out = **holder;
        GError* error = nullptr;
        JSCValue* value =
            webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), async, &error);
        if (value) {
          char* text = jsc_value_to_string(value);
          // A null string from jsc_value_to_string still counts as a result, as empty text.
          out.text = text ? text : "";
          g_free(text);
          g_object_unref(value);
        } else {
          // On a script error text stays nullopt, but done is still set below, so Spin stops at
          // once and nothing is returned.
          g_clear_error(&error);
        }
        out.done = true;
        delete holder;
      },
      result);
  // On a time-out nothing is returned, whatever the callback writes later.
  if (!Spin([&] { return mine->done; })) return std::nullopt;
  return mine->text;
}

}  // namespace zv::test
