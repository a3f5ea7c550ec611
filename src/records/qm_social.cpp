/*
 * Turns record saves and restores into asynchronous open-then-commit and open-then-read chains on
 * the connected games service. Writes share a pending count, an asked count and a failure flag;
 * when the pending count reaches zero, the waiting callbacks learn how the batch went. A restore
 * walks the files in ascending order, account record first, and hands their text to QmkCommon or
 * QmkSlot. StartCloudBatch must come before the writes of a batch, because the asked count and the
 * failure flag otherwise carry over from earlier ones.
 */
#include "records/qm_social.h"

#include <chrono>
#include <vector>

#include "engine/format.h"
#include "engine/world.h"
#include "records/qmk_common.h"
#include "records/qmk_slot.h"

namespace mk {

namespace {

std::string TwoDigits(int v) { return Format("{0:00}", v); }

// "dd/MM/yyyy HH:mm:ss"
std::string LastSaveText(const LocalDateTime& t) {
  return Format("{0:00}/{1:00}/{2:0000} {3:00}:{4:00}:{5:00}", t.day, t.month, t.year, t.hour,
                t.minute, t.second);
}

}  // namespace

// Gives "achievement_00" to "achievement_19". RevealAchievement indexes this array, so the order
// must not change.
std::array<std::string, 20> GamesServiceIds::MakeAchievementIds() {
  std::array<std::string, 20> ids;
  for (size_t k = 0; k < ids.size(); ++k) ids[k] = "achievement_" + TwoDigits(static_cast<int>(k));
  return ids;
}

QmSocial::QmSocial(World& world) : world_(world) {}

void QmSocial::Connect(std::shared_ptr<GamesService> service) { service_ = std::move(service); }

std::string QmSocial::FileName(int32_t idx) {
  if (idx == 0) return "QmkCommon";
  return "QmkSlot" + std::to_string(idx);
}

void QmSocial::SignIn(std::function<void()> onAuthenticated) {
  if (!service_) return;
  service_->Activate();
  if (service_->IsSignedIn()) {
    if (onAuthenticated) onAuthenticated();
    return;
  }
  // A weak reference, so a sign-in still waiting for its answer does not keep a disconnected
  // service alive; if the service is gone by then, the answer is dropped.
  std::weak_ptr<GamesService> weak = service_;
  service_->Authenticate([this, weak, onAuthenticated](bool ok) {
    auto svc = weak.lock();
    if (!ok || !svc) return;
    world_.Get<QmkCommon>().CHAR_NAME = svc->UserName();
    if (onAuthenticated) onAuthenticated();
  });
}

void QmSocial::SaveToCloud(int32_t idx, std::string_view data) {
  if (idx < 0 || idx > 4) {
    world_.log().Warning("A cloud write for an unknown record file was ignored");
    return;
  }
  Write(FileName(idx), data, true);
}

// Writes by name ask for no stamp, which keeps the "QmLastSave" write from stamping itself again
// without end.
void QmSocial::SaveToCloud(std::string_view fileName, std::string_view data) {
  Write(std::string(fileName), data, false);
}

void QmSocial::Write(const std::string& name, std::string_view data, bool stampLastSave) {
  if (world_.prefs().GetInt("CloudRecoverState", 0) == 0) return;
  if (!IsSignedIn()) return;
  std::shared_ptr<GamesService> svc = service_;
  GamesService::Bytes bytes(data.begin(), data.end());
  // Counted after the early returns: when every write of a batch was refused, writesAsked_ stays 0
  // and the batch reports false.
  ++writesPending_;
  ++writesAsked_;
  svc->Open(name, [this, svc, name, bytes = std::move(bytes), stampLastSave](bool opened) {
    if (!opened) {
      EndWrite(false);
      return;
    }
    LocalDateTime now = world_.clock().LocalNow();
    SavedGameMetadata meta;
    // The played time is the time of day, so a conflict keeps the copy saved latest.
    meta.playedTime = std::chrono::hours(now.hour) + std::chrono::minutes(now.minute) +
                      std::chrono::seconds(now.second);
    meta.description =
        "Saved\u00A0Time\u00A0" + Format("{0:0000}-{1:00}-{2:00} {3:00}:{4:00}:{5:00}", now.year,
                                         now.month, now.day, now.hour, now.minute, now.second);
    svc->Commit(name, bytes, meta, [this, stampLastSave](bool committed) {
      // The stamp is asked for before this write is ended. With one record the pending count goes
      // 1, then 2 for the stamp, and the two EndWrite calls bring it to 1 and 0. In the other
      // order it would touch 0 early and report the batch without its stamp.
      if (committed && stampLastSave)
        SaveToCloud(kLastSaveFile, LastSaveText(world_.clock().LocalNow()));
      EndWrite(committed);
    });
  });
}

void QmSocial::StartCloudBatch() {
  writesAsked_ = 0;
  writeFailed_ = false;
}

void QmSocial::WhenCloudWritesEnd(std::function<void(bool)> done) {
  if (!done) return;
  writesEnded_.push_back(std::move(done));
  // With nothing pending, EndWrite(true) leaves the failure flag as it was and skips the
  // decrement, so it just delivers the result.
  if (writesPending_ == 0) EndWrite(true);
}

void QmSocial::EndWrite(bool written) {
  writeFailed_ = writeFailed_ || !written;
  if (writesPending_ > 0 && --writesPending_ > 0) return;
  const bool all = writesAsked_ > 0 && !writeFailed_;
  std::vector<std::function<void(bool)>> ended;
  // Swapped out first, so a callback that calls WhenCloudWritesEnd adds to the fresh list and not
  // to the one being walked.
  ended.swap(writesEnded_);
  for (auto& fn : ended) fn(all);
}

void QmSocial::LoadFromCloud(int32_t index) {
  if (!IsSignedIn()) return;
  if (index > 4) {
    // A copy: an action may remove itself or add another while the list runs.
    std::vector<std::function<void()>> actions;
    for (auto& [token, action] : loadEnded_) actions.push_back(action);
    for (auto& action : actions)
      if (action) action();
    return;
  }
  if (index < 0) index = 0;
  std::shared_ptr<GamesService> svc = service_;
  std::string name = FileName(index);
  // The next file is requested from the read callback of the one before, so the account record is
  // stored before the slots update its CHAR_XP and CHAR_LV. A file that fails to open ends the
  // chain, and the LoadEnded actions do not run.
  svc->Open(name, [this, svc, name, index](bool opened) {
    if (!opened) {
      if (onRestoreOpenFailed) onRestoreOpenFailed();
      return;
    }
    svc->Read(name, [this, index](std::optional<GamesService::Bytes> bytes) {
      if (!bytes) return;
      std::string text(bytes->begin(), bytes->end());
      if (index == 0) {
        world_.Get<QmkCommon>().LoadFromCloud(text);
      } else {
        world_.Get<QmkSlot>().LoadFromCloud(text, index);
      }
      LoadFromCloud(index + 1);
    });
  });
}

QmSocial::LoadEndedToken QmSocial::AddLoadEnded(std::function<void()> action) {
  LoadEndedToken token = nextToken_++;
  loadEnded_.emplace(token, std::move(action));
  return token;
}

void QmSocial::RemoveLoadEnded(LoadEndedToken token) { loadEnded_.erase(token); }

// Signed out, it returns without calling callBack. An empty text can mean a failed open, a failed
// read or an empty file.
void QmSocial::GetSaveData(const std::string& filename, std::function<void(std::string)> callBack) {
  if (!IsSignedIn()) return;
  std::shared_ptr<GamesService> svc = service_;
  svc->Open(filename, [svc, filename, callBack](bool opened) {
    if (!opened) {
      if (callBack) callBack({});
      return;
    }
    svc->Read(filename, [callBack](std::optional<GamesService::Bytes> bytes) {
      if (!callBack) return;
      callBack(bytes ? std::string(bytes->begin(), bytes->end()) : std::string());
    });
  });
}

void QmSocial::GetLastSaveData(std::function<void(std::string)> callBack) {
  GetSaveData(std::string(kLastSaveFile), std::move(callBack));
}

void QmSocial::RevealAchievement(int32_t achIdx, double action) {
  // IsSignedIn also proves that service_ is not null for the call below.
  if (!IsSignedIn() || achIdx < 0 || achIdx >= static_cast<int32_t>(ids_.achievements.size()))
    return;
  service_->ReportAchievement(ids_.achievements[static_cast<size_t>(achIdx)], action);
}

void QmSocial::SendBoardWorldBoss(int64_t score) {
  if (IsSignedIn()) service_->SubmitScore(ids_.boardWorldBoss, score);
}

void QmSocial::SendBoardGoldDonator(int64_t score) {
  if (IsSignedIn()) service_->SubmitScore(ids_.boardGoldDonator, score);
}

void QmSocial::SendBoardCombo(int64_t score) {
  if (IsSignedIn()) service_->SubmitScore(ids_.boardCombo, score);
}

bool QmSocial::ShowLeaderBoard(const std::string& leaderboardID) {
  if (!IsSignedIn()) return false;
  service_->ShowLeaderboard(leaderboardID.find("empty") != std::string::npos ? std::string()
                                                                             : leaderboardID);
  return true;
}

}  // namespace mk
