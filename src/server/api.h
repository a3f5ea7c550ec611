#pragma once
// The public HTTP API (JSON under /v1/), the leaderboard page and the health check. No route
// changes another account or the server: administration works on the database directly.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "server/rate_limit.h"
#include "server/server_log.h"
#include "server/store.h"

namespace mk::server {

class HttpServer;

struct ServerOptions {
  std::string host = "127.0.0.1";
  int port = 8470;  // 0: any free port
  std::string tlsCert, tlsKey;
  size_t maxBody = 256 * 1024;
  int threads = 16;         // run the handlers, near the database connections: more only wait
  int timeoutSeconds = 10;  // a whole request, from its first byte; writing an answer
  size_t maxConnections = 4096;
  size_t maxConnectionsPerAddress = 64;  // 0: no cap; none behind a trusted proxy
  int64_t tokenDays = 30;
  double ipRate = 20, ipBurst = 60;  // every request, by address
  double accountRate = 10, accountBurst = 40;
  double authRate = 0.5, authBurst = 10;  // register and sign-in, by address
  // Behind a reverse proxy: the client's address is the last X-Forwarded-For hop.
  bool trustProxy = false;
};

class GameServer {
 public:
  GameServer(Store& store, ServerOptions options, ServerLog& log);
  ~GameServer();

  // Binds and serves until Stop(); false when the address cannot be bound.
  bool Bind();
  void Serve();
  void Stop();
  int port() const { return port_; }
  const ServerOptions& options() const { return options_; }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  ServerOptions options_;
  int port_ = 0;
};

}  // namespace mk::server
