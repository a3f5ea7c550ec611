#pragma once
// Puts the game online when a server address is set: the games service behind QmSocial, the
// online services behind QmOnline, the account behind QmAccount, and in every scene a
// per-frame drain that hands the server's answers to the main thread.
#include <memory>
#include <string>

#include "online/server_session.h"

namespace mk {

class Engine;
class World;

class OnlineConnection {
 public:
  // nullptr (and a line in the log) when the address cannot be used.
  static std::unique_ptr<OnlineConnection> Connect(World& world, Engine& engine,
                                                   const std::string& url,
                                                   HttpClientOptions http = {});
  ~OnlineConnection();
  OnlineConnection(const OnlineConnection&) = delete;
  OnlineConnection& operator=(const OnlineConnection&) = delete;

  ServerSession& session() { return *session_; }

 private:
  OnlineConnection(World& world, Engine& engine, std::shared_ptr<ServerSession> session);

  World& world_;
  Engine& engine_;
  std::shared_ptr<ServerSession> session_;
  uint64_t sceneLoadedToken_ = 0;
};

}  // namespace mk
