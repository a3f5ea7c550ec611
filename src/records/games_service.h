#pragma once
// The platform's games service as the game uses it: sign-in, a saved-games store of named
// files, leaderboards and achievements. Every callback arrives on the main thread (a real
// client queues them there); a client may call back at once or later.
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace mk {

struct SavedGameMetadata {
  std::chrono::milliseconds playedTime{0};
  std::string description;
};

class GamesService {
 public:
  using Bytes = std::vector<uint8_t>;
  virtual ~GamesService() = default;

  // Configures the client (saved games on, identity token and server code requested).
  virtual void Activate() {}
  virtual bool IsSignedIn() const = 0;
  virtual std::string UserName() const = 0;
  // Interactive sign-in; `done(true)` once signed in.
  virtual void Authenticate(std::function<void(bool)> done) = 0;

  // Opens a saved game by name; conflicts resolve to the longest played time.
  virtual void Open(const std::string& name, std::function<void(bool)> done) = 0;
  // Writes an opened saved game.
  virtual void Commit(const std::string& name, const Bytes& data, const SavedGameMetadata& meta,
                      std::function<void(bool)> done) = 0;
  // Reads an opened saved game; nullopt when reading failed.
  virtual void Read(const std::string& name, std::function<void(std::optional<Bytes>)> done) = 0;

  virtual void SubmitScore(const std::string& board, int64_t score) = 0;
  virtual void ReportAchievement(const std::string& id, double progress) = 0;
  // Empty board: all boards.
  virtual void ShowLeaderboard(const std::string& board) = 0;
};

// An in-memory service for tests and scripted runs: files in a map, a sign-in flag, every
// call recorded in order ("open QmkSlot1", "commit QmkSlot1", "score <board> 10" ...).
class ScriptedGamesService : public GamesService {
 public:
  bool signedIn = false;
  bool authenticateSucceeds = true;
  std::string userName = "player";
  std::map<std::string, std::string> files;  // name -> UTF-8 text
  std::map<std::string, SavedGameMetadata> metadata;
  std::vector<std::string> failOpen;  // names whose opening fails
  std::vector<std::string> failRead;
  std::vector<std::string> calls;

  bool IsSignedIn() const override { return signedIn; }
  std::string UserName() const override { return userName; }
  void Activate() override { calls.push_back("activate"); }
  void Authenticate(std::function<void(bool)> done) override;
  void Open(const std::string& name, std::function<void(bool)> done) override;
  void Commit(const std::string& name, const Bytes& data, const SavedGameMetadata& meta,
              std::function<void(bool)> done) override;
  void Read(const std::string& name, std::function<void(std::optional<Bytes>)> done) override;
  void SubmitScore(const std::string& board, int64_t score) override;
  void ReportAchievement(const std::string& id, double progress) override;
  void ShowLeaderboard(const std::string& board) override;

  // The calls whose text starts with `prefix`.
  std::vector<std::string> CallsStartingWith(const std::string& prefix) const;
};

}  // namespace mk
