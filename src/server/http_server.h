#pragma once
// The HTTP front: an event-driven HTTP/1.1 server that holds no thread while a connection waits,
// bounds every request in time and in size, caps the connections, and routes to handlers.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mk::server {

using HttpFields = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
  std::string method;
  std::string path;  // decoded, without the query
  std::string body;  // with its Content-Encoding undone
  std::string remoteAddr;
  HttpFields headers;
  HttpFields params;                            // the query's, decoded
  std::vector<std::string> matches;             // the route's groups; [0] is the whole path
  std::chrono::steady_clock::time_point start;  // the request's first byte

  std::string Header(std::string_view name) const;  // "" when absent; names ignore case
  bool HasParam(std::string_view name) const;
  std::string Param(std::string_view name) const;  // the first of that name
};

struct HttpResponse {
  int status = 200;
  std::string body;
  HttpFields headers;

  void SetContent(std::string content, std::string_view type);
  void SetHeader(std::string name, std::string value);
  void Redirect(std::string location);
};

struct HttpLimits {
  size_t maxBody = 256 * 1024;  // after decoding, chunked or not
  size_t maxHeaderBytes = 16 * 1024;
  size_t maxHeaderFields = 100;
  // From a request's first byte to its last: a client sending a byte now and then is cut off.
  std::chrono::seconds requestTimeout{10};
  std::chrono::seconds keepAlive{5};  // an idle connection's wait for its next request
  size_t maxConnections = 4096;
  size_t maxConnectionsPerAddress = 64;  // 0: no cap
  int threads = 16;                      // run handlers, which may wait on the database
};

class HttpServer {
 public:
  using Handler = std::function<void(const HttpRequest&, HttpResponse&)>;
  // Called for every request, also those refused before routing, after its handler.
  using Logger = std::function<void(const HttpRequest&, const HttpResponse&)>;

  // With a certificate and key (PEM files) it speaks HTTPS.
  explicit HttpServer(HttpLimits limits, std::string tlsCert = "", std::string tlsKey = "");
  ~HttpServer();

  // `pattern` is a literal path or a regular expression over the whole path. HEAD goes to GET.
  void Route(std::string method, std::string pattern, Handler handler);
  void Get(std::string pattern, Handler h) { Route("GET", std::move(pattern), std::move(h)); }
  void Post(std::string pattern, Handler h) { Route("POST", std::move(pattern), std::move(h)); }
  void Put(std::string pattern, Handler h) { Route("PUT", std::move(pattern), std::move(h)); }
  void Delete(std::string pattern, Handler h) { Route("DELETE", std::move(pattern), std::move(h)); }
  void SetLogger(Logger logger);

  // The port bound (port 0 picks one), or 0 when the address or the TLS files cannot be used.
  int Bind(const std::string& host, int port);
  void Serve();  // until Stop()
  void Stop();   // answers what is in flight, closes the rest

  struct Impl;  // the transport, in the source file only

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace mk::server
