#pragma once
// Facade over the games service: sign-in, the cloud copy of the records, leaderboards and
// achievements. With no service connected (the default) the player is signed out and every
// operation does nothing, so the game runs from local storage alone.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "records/games_service.h"

namespace mk {

class World;

// Board and achievement identifiers: configuration of the service, not game rules.
struct GamesServiceIds {
  std::string boardWorldBoss = "board_world_boss";
  std::string boardGoldDonator = "board_gold_donator";
  std::string boardCombo = "board_combo";
  std::array<std::string, 20> achievements = MakeAchievementIds();

  static std::array<std::string, 20> MakeAchievementIds();
};

class QmSocial {
 public:
  using LoadEndedToken = uint64_t;
  static constexpr std::string_view kLastSaveFile = "QmLastSave";

  explicit QmSocial(World& world);

  void Connect(std::shared_ptr<GamesService> service);
  void Disconnect() { service_.reset(); }
  GamesService* service() const { return service_.get(); }
  bool IsSignedIn() const { return service_ && service_->IsSignedIn(); }

  GamesServiceIds& ids() { return ids_; }

  // Signs in (at once when already signed in); on success takes the service's user name
  // as the account's CHAR_NAME and runs `onAuthenticated`.
  void SignIn(std::function<void()> onAuthenticated);

  // Writes a record file (0 "QmkCommon", 1..4 "QmkSlot1".."QmkSlot4") when the restore
  // question was answered (CloudRecoverState != 0) and the player is signed in; a
  // successful record write also stamps "QmLastSave".
  void SaveToCloud(int32_t idx, std::string_view data);
  void SaveToCloud(std::string_view fileName, std::string_view data);
  // A batch of cloud writes: StartCloudBatch, the writes, then WhenCloudWritesEnd, whose `done`
  // runs once none is on its way any more: true when the batch asked for some and each was
  // written (at once when they have all ended already).
  void StartCloudBatch();
  void WhenCloudWritesEnd(std::function<void(bool)> done);

  // The chained restore from file `index` up to 4, then the LoadEnded actions once.
  void LoadFromCloud(int32_t index);

  // Actions run when a chained restore has read its last file. Remove yours when the scene
  // that added it ends.
  LoadEndedToken AddLoadEnded(std::function<void()> action);
  void RemoveLoadEnded(LoadEndedToken token);
  size_t LoadEndedCount() const { return loadEnded_.size(); }

  // Called when a cloud file cannot be opened during a restore (the lobby shows its toast).
  std::function<void()> onRestoreOpenFailed;

  // Reads a file and passes its text (empty when reading failed) to `callBack`.
  void GetSaveData(const std::string& filename, std::function<void(std::string)> callBack);
  void GetLastSaveData(std::function<void(std::string)> callBack);

  void RevealAchievement(int32_t achIdx, double action);
  void SendBoardWorldBoss(int64_t score);
  void SendBoardGoldDonator(int64_t score);
  void SendBoardCombo(int64_t score);
  // false (nothing shown) when signed out: the caller tells the player.
  bool ShowLeaderBoard(const std::string& leaderboardID);

  static std::string FileName(int32_t idx);

 private:
  void EndWrite(bool written);
  int writesPending_ = 0;
  int writesAsked_ = 0;  // in this batch
  bool writeFailed_ = false;
  std::vector<std::function<void(bool)>> writesEnded_;
  void Write(const std::string& name, std::string_view data, bool stampLastSave);

  World& world_;
  std::shared_ptr<GamesService> service_;
  GamesServiceIds ids_;
  std::map<LoadEndedToken, std::function<void()>> loadEnded_;
  LoadEndedToken nextToken_ = 1;
};

}  // namespace mk
