// An HTTP server on 127.0.0.1 for tests that load pages: routes by path,
// a request log, and answers from its own thread so the test's main loop
// (or a blocked test thread) never stalls it.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

typedef struct _GMainContext GMainContext;
typedef struct _GMainLoop GMainLoop;
typedef struct _SoupServer SoupServer;

namespace zv::test {

struct HttpRequest {
  std::string method;
  std::string path;
  std::string query;
  std::map<std::string, std::string> headers;  // names in lower case
  std::string body;
};

struct HttpResponse {
  int status = 200;
  std::string content_type = "text/html; charset=utf-8";
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;  // e.g. Set-Cookie
};

// A UTF-8 page whose title and only text are `title`.
std::string TitledPage(const std::string& title);

class LoopbackHttpServer {
 public:
  using Handler = std::function<HttpResponse(const HttpRequest&)>;

  LoopbackHttpServer();
  ~LoopbackHttpServer();
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  // Routes are matched by exact path; unknown paths get 404.
  void Route(const std::string& path, Handler handler);
  void Serve(const std::string& path, HttpResponse response);
  void ServeHtml(const std::string& path, const std::string& html);

  uint16_t port() const { return port_; }
  // "http://127.0.0.1:<port><path>"; `host` may be "localhost" for a
  // second origin on the same server.
  std::string Url(const std::string& path, const std::string& host = "127.0.0.1") const;

  std::vector<HttpRequest> Requests() const;
  std::vector<HttpRequest> RequestsFor(const std::string& path) const;
  bool WaitForRequest(const std::string& path,
                      std::chrono::milliseconds timeout = std::chrono::seconds(20)) const;

  // Called on the server thread by the request callback.
  void Handle(HttpRequest request, HttpResponse* response);

 private:
  GMainContext* context_ = nullptr;
  GMainLoop* loop_ = nullptr;
  SoupServer* server_ = nullptr;
  uint16_t port_ = 0;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::map<std::string, Handler> routes_;
  std::vector<HttpRequest> log_;
};

}  // namespace zv::test
