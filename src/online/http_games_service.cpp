#include "online/http_games_service.h"

#include <cmath>

namespace mk {

using nlohmann::json;

HttpGamesService::HttpGamesService(std::shared_ptr<ServerSession> session, OpenUrl openUrl)
    : session_(std::move(session)), openUrl_(std::move(openUrl)) {}

void HttpGamesService::Authenticate(std::function<void(bool)> done) {
  session_->Resume(std::move(done));
}

void HttpGamesService::Open(const std::string& name, std::function<void(bool)> done) {
  session_->Call("GET", "/v1/saves/" + name, nullptr, true,
                 [this, alive = std::weak_ptr<int>(alive_), name, done](ServerAnswer a) {
                   if (alive.expired()) return;
                   auto file = ReadSave(a);
                   if (file.ok()) {
                     opened_[name] = {file.value->revision, std::move(file.value->data)};
                   } else if (a.ok()) {
                     session_->Down("GET /v1/saves/" + name + ": " + file.error);
                   }
                   if (done) done(file.ok());
                 });
}

void HttpGamesService::Commit(const std::string& name, const Bytes& data,
                              const SavedGameMetadata& meta, std::function<void(bool)> done) {
  auto it = opened_.find(name);
  const int64_t base = it == opened_.end() ? 0 : it->second.revision;
  json body = {{"data", std::string(data.begin(), data.end())},
               {"playedTimeMs", static_cast<int64_t>(meta.playedTime.count())},
               {"description", meta.description},
               {"baseRevision", base}};
  session_->Call("PUT", "/v1/saves/" + name, body, true,
                 [this, alive = std::weak_ptr<int>(alive_), name, done](ServerAnswer a) {
                   if (alive.expired()) return;
                   // Written, or resolved in favour of the stored copy: either way the file is
                   // settled. Only a written copy moves the revision this device builds on: one
                   // that lost keeps losing while its played time stays shorter, instead of
                   // replacing the longer copy at its next save.
                   auto committed = ReadCommit(a);
                   if (committed.ok() && committed.value->revision)
                     opened_[name].revision = *committed.value->revision;
                   if (!committed.ok() && a.ok())
                     session_->Down("PUT /v1/saves/" + name + ": " + committed.error);
                   if (done) done(committed.ok());
                 });
}

void HttpGamesService::Read(const std::string& name,
                            std::function<void(std::optional<Bytes>)> done) {
  auto it = opened_.find(name);
  std::optional<Bytes> bytes;
  if (it != opened_.end()) bytes = Bytes(it->second.data.begin(), it->second.data.end());
  // Never inside the call: the answer waits for the next drain like every other.
  session_->Later([bytes, done] {
    if (done) done(bytes);
  });
}

void HttpGamesService::SubmitScore(const std::string& board, int64_t score) {
  session_->Call("POST", "/v1/boards/" + board + "/scores", json{{"score", score}}, true, nullptr);
}

void HttpGamesService::ReportAchievement(const std::string& id, double progress) {
  const double clamped = std::isfinite(progress) ? std::fmin(std::fmax(progress, 0.0), 100.0) : 0.0;
  session_->Call("POST", "/v1/achievements/" + id,
                 json{{"progress", static_cast<int64_t>(clamped)}}, true, nullptr);
}

void HttpGamesService::ShowLeaderboard(const std::string& board) {
  if (openUrl_) openUrl_(session_->LeaderboardUrl(board));
}

}  // namespace mk
