/*
 * Builds one ServerSession for a usable address and shares it between the games service, the
 * online services and the account. The constructor plugs these into the world's records and gives
 * each loaded scene a repeating task that delivers the session's queued answers. The destructor
 * takes the listener and the services out again. Callbacks made here hold plain pointers to the
 * engine, the world and its log, so those must outlive whatever still holds the callbacks.
 */
#include "online/online_connection.h"

#include "engine/input/url_opener.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene.h"
#include "engine/world.h"
#include "localization/language_store.h"
#include "online/http_games_service.h"
#include "online/http_online_services.h"
#include "records/online_account.h"
#include "records/qm_online.h"
#include "records/qm_social.h"

namespace mk {
namespace {

class SessionAccount : public OnlineAccount {
 public:
  explicit SessionAccount(std::shared_ptr<ServerSession> s) : session_(std::move(s)) {}
  bool IsSignedIn() const override { return session_->IsSignedIn(); }
  // True as soon as a token is held, while IsSignedIn also waits for the server to answer: after a
  // start with a kept token and no network, this is true and IsSignedIn is false.
  bool KeepsSignIn() const override { return session_->HasToken(); }
  bool ServerDown() const override { return session_->ServerDown(); }
  std::string UserName() const override { return session_->userName(); }
  void Register(const std::string& name, const std::string& password,
                std::function<void(std::string)> done) override {
    session_->Register(name, password, std::move(done));
  }
  void SignIn(const std::string& name, const std::string& password,
              std::function<void(std::string)> done) override {
    session_->SignIn(name, password, std::move(done));
  }
  void SignOut() override { session_->SignOut(); }
  bool Busy() const override { return session_->Busy(); }

 private:
  std::shared_ptr<ServerSession> session_;
};

// The task holds the session weakly, so a scene that outlives the connection does not keep the
// session alive.
void Drain(Scene& scene, const std::shared_ptr<ServerSession>& session) {
  std::weak_ptr<ServerSession> weak = session;
  // Every frame, in real time: answers never wait for game time or a paused stage clock.
  scene.scheduler().Repeat(
      0, 0,
      [weak] {
        // The locked pointer keeps the session alive through the whole drain, even if a callback
        // lets go of the last other owner.
        if (auto s = weak.lock()) s->DeliverAnswers();
      },
      nullptr, TimeKind::Real);
}

}  // namespace

std::unique_ptr<OnlineConnection> OnlineConnection::Connect(World& world, Engine& engine,
                                                            const std::string& url,
                                                            HttpClientOptions http) {
  const std::string base = ServerSession::Normalize(url);
  if (!ServerSession::IsUsableAddress(base)) {
    world.log().Warning("The server address must be https:// (or http:// to this machine): " +
                        base);
    return nullptr;
  }
  auto session = std::make_shared<ServerSession>(base, world.DataDir(), std::move(http));
  Log* log = &world.log();
  session->SetLog([log](const std::string& line) { log->Warning(line); });
  // The constructor is private, so std::make_unique could not reach it.
  return std::unique_ptr<OnlineConnection>(new OnlineConnection(world, engine, session));
}

OnlineConnection::OnlineConnection(World& world, Engine& engine,
                                   std::shared_ptr<ServerSession> session)
    : world_(world), engine_(engine), session_(std::move(session)) {
  Engine* eng = &engine_;
  world_.Get<QmSocial>().Connect(std::make_shared<HttpGamesService>(
      session_, [eng](const std::string& address) { eng->urlOpener().Open(address); }));
  auto online = std::make_shared<HttpOnlineServices>(session_);
  World* w = &world_;
  online->language = [w] { return w->Get<LanguageStore>().CurrentLanguage(); };
  world_.Get<QmOnline>().Connect(online);
  world_.Get<QmAccount>().account = std::make_shared<SessionAccount>(session_);
  sceneLoadedToken_ = engine_.sceneLoaded.Add([this](Scene& scene) { Drain(scene, session_); });
  // A scene that is already up was loaded before the listener was added, so it gets its drain
  // here.
  if (Scene* current = engine_.scene()) Drain(*current, session_);
  world_.log().Info("Online: the game's server is " + session_->baseUrl());
}

OnlineConnection::~OnlineConnection() {
  // The listener captures this, so it must be gone before the object is.
  engine_.sceneLoaded.Remove(sceneLoadedToken_);
  world_.Get<QmSocial>().Disconnect();
  world_.Get<QmOnline>().Disconnect();
  world_.Get<QmAccount>().account.reset();
}

}  // namespace mk
