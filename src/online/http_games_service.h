#pragma once
// The games service over the game's own server: sign-in with the kept token, the saved-games
// files, boards and achievements. Callbacks come on the main thread (ServerSession drains them).
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "online/server_session.h"
#include "records/games_service.h"

namespace mk {

class HttpGamesService : public GamesService {
 public:
  using OpenUrl = std::function<void(const std::string&)>;
  HttpGamesService(std::shared_ptr<ServerSession> session, OpenUrl openUrl);

  bool IsSignedIn() const override { return session_->IsSignedIn(); }
  std::string UserName() const override { return session_->userName(); }
  // With a kept token, checks it; with none, the lobby's sign-in panel signs in.
  void Authenticate(std::function<void(bool)> done) override;
  void Open(const std::string& name, std::function<void(bool)> done) override;
  void Commit(const std::string& name, const Bytes& data, const SavedGameMetadata& meta,
              std::function<void(bool)> done) override;
  void Read(const std::string& name, std::function<void(std::optional<Bytes>)> done) override;
  void SubmitScore(const std::string& board, int64_t score) override;
  void ReportAchievement(const std::string& id, double progress) override;
  void ShowLeaderboard(const std::string& board) override;

  ServerSession& session() { return *session_; }

 private:
  struct Opened {
    int64_t revision = 0;
    std::string data;
  };
  std::shared_ptr<ServerSession> session_;
  OpenUrl openUrl_;
  // The copy each file was opened at: its revision tells the server which copy a write
  // replaces, so writes from two devices are seen as a conflict.
  std::map<std::string, Opened> opened_;
  // Answers drained after this service is gone find it expired and do nothing.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace mk
