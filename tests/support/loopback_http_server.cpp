/*
 * Runs a libsoup HTTP server on an IPv4 loopback socket with a kernel-chosen port, driven by a
 * private GLib main context whose loop runs on a dedicated thread. OnRequest turns each libsoup
 * message into an HttpRequest, passes it to Handle and copies the returned HttpResponse back into
 * the message. Handle logs every request and looks up an exact-path route under mutex_, which the
 * server thread shares with Route, Requests and the test thread. Tests register routes, build URLs
 * from the port, then poll the log with WaitForRequest.
 */
#include "tests/support/loopback_http_server.h"

#include <libsoup/soup.h>

#include <stdexcept>

#include "tests/support/wait.h"

namespace zv::test {
namespace {

// Runs on the server thread for every path, because the handler is registered with a null path;
// `self` is the LoopbackHttpServer given at registration.
void OnRequest(SoupServer*, SoupServerMessage* message, const char* path, GHashTable*,
               gpointer self) {
  HttpRequest request;
  request.method = soup_server_message_get_method(message);
  request.path = path;
  GUri* uri = soup_server_message_get_uri(message);
  if (const char* query = g_uri_get_query(uri)) request.query = query;
  SoupMessageHeadersIter iter;
  soup_message_headers_iter_init(&iter, soup_server_message_get_request_headers(message));
  const char *name, *value;
  // Repeated headers are folded into one entry under the lower-cased name, joined by ", "; e.g.
  // two Accept lines "a" and "b" become headers["accept"] == "a, b".
  while (soup_message_headers_iter_next(&iter, &name, &value)) {
    gchar* lower = g_ascii_strdown(name, -1);
    auto& slot = request.headers[lower];
    slot = slot.empty() ? value : slot + ", " + value;
    g_free(lower);
  }
  SoupMessageBody* body = soup_server_message_get_request_body(message);
  // The body may be absent or empty, and request.body then stays empty.
  if (body && body->length) request.body.assign(body->data, body->length);

  HttpResponse response;
  static_cast<LoopbackHttpServer*>(self)->Handle(std::move(request), &response);

  SoupMessageHeaders* out = soup_server_message_get_response_headers(message);
  for (const auto& [header, text] : response.headers)
    soup_message_headers_append(out, header.c_str(), text.c_str());
  // Set after the route's own headers, so no-store replaces any Cache-Control a route supplied and
  // clients cannot reuse an answer between tests.
  soup_message_headers_replace(out, "Cache-Control", "no-store");
  soup_server_message_set_status(message, response.status, nullptr);
  // SOUP_MEMORY_COPY gives libsoup its own copy, because `response` is destroyed when this
  // callback returns.
  soup_server_message_set_response(message, response.content_type.c_str(), SOUP_MEMORY_COPY,
                                   response.body.data(), response.body.size());
}

}  // namespace

std::string TitledPage(const std::string& title) {
  return "<html><head><meta charset='utf-8'><title>" + title + "</title></head><body><h1>" + title +
         "</h1></body></html>";
}

LoopbackHttpServer::LoopbackHttpServer() {
  context_ = g_main_context_new();
  loop_ = g_main_loop_new(context_, FALSE);
  // The server is created and starts listening while context_ is the thread default, so its
  // sockets are served by the loop on thread_ and not by the test's main context.
  g_main_context_push_thread_default(context_);
  server_ = soup_server_new(nullptr, nullptr);
  soup_server_add_handler(server_, nullptr, OnRequest, this, nullptr);
  GError* error = nullptr;
  GInetAddress* loopback = g_inet_address_new_loopback(G_SOCKET_FAMILY_IPV4);
  // Port 0 lets the kernel pick a free port; it is read back from the server's URIs below.
  GSocketAddress* address = g_inet_socket_address_new(loopback, 0);
  const bool listening = soup_server_listen(server_, address, SoupServerListenOptions(0), &error);
  g_object_unref(address);
  g_object_unref(loopback);
  // Popped before the failure check, so the constructing thread gets its default context back even
  // when the constructor throws.
  g_main_context_pop_thread_default(context_);
  if (!listening) {
    std::string why = error ? error->message : "unknown";
    g_clear_error(&error);
    throw std::runtime_error("cannot listen on 127.0.0.1: " + why);
  }
  GSList* uris = soup_server_get_uris(server_);
  port_ = static_cast<uint16_t>(g_uri_get_port(static_cast<GUri*>(uris->data)));
  g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
  // From here on requests are handled concurrently with the test thread, which is why routes_ and
  // log_ are only touched under mutex_.
  thread_ = std::thread([this] {
    g_main_context_push_thread_default(context_);
    g_main_loop_run(loop_);
    g_main_context_pop_thread_default(context_);
  });
}

LoopbackHttpServer::~LoopbackHttpServer() {
  // Quitting and joining first means no callback is still running when the server is disconnected
  // and freed.
  g_main_loop_quit(loop_);
  thread_.join();
  // Pushed again so the disconnect runs with the context the listening sockets belong to.
  g_main_context_push_thread_default(context_);
  soup_server_disconnect(server_);
  g_object_unref(server_);
  g_main_context_pop_thread_default(context_);
  g_main_loop_unref(loop_);
  g_main_context_unref(context_);
}

void LoopbackHttpServer::Route(const std::string& path, Handler handler) {
  std::lock_guard lock(mutex_);
  routes_[path] = std::move(handler);
}

void LoopbackHttpServer::Serve(const std::string& path, HttpResponse response) {
  // Every matching request receives a copy of the same captured response.
  Route(path, [response](const HttpRequest&) { return response; });
}

void LoopbackHttpServer::ServeHtml(const std::string& path, const std::string& html) {
  HttpResponse response;
  response.body = html;
  // Keeps the default status 200 and the HTML content type.
  Serve(path, std::move(response));
}

std::string LoopbackHttpServer::Url(const std::string& path, const std::string& host) const {
  return "http://" + host + ":" + std::to_string(port_) + path;
}

void LoopbackHttpServer::Handle(HttpRequest request, HttpResponse* response) {
  Handler handler;
  {
    std::lock_guard lock(mutex_);
    // Every request is logged, including those that end in a 404.
    log_.push_back(request);
    auto found = routes_.find(request.path);
    if (found != routes_.end()) handler = found->second;
  }
  if (handler) {
    *response = handler(request);
  } else {
    response->status = 404;
    response->body = "not found";
    response->content_type = "text/plain";
  }
}

std::vector<HttpRequest> LoopbackHttpServer::Requests() const {
  std::lock_guard lock(mutex_);
  return log_;
}

std::vector<HttpRequest> LoopbackHttpServer::RequestsFor(const std::string& path) const {
  std::vector<HttpRequest> matching;
  // Filters a snapshot copy of the log, so the lock is held only while that copy is made.
  for (auto& r : Requests())
    if (r.path == path) matching.push_back(r);
  return matching;
}

bool LoopbackHttpServer::WaitForRequest(const std::string& path,
                                        std::chrono::milliseconds timeout) const {
  // Returns false if no request for `path` has been logged before the timeout.
  return WaitUntil([&] { return !RequestsFor(path).empty(); }, timeout);
}

}  // namespace zv::test
