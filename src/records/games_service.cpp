/*
 * Serves games-service requests from public fields that a test can set: a request is first written
 * to `calls`, then answered from `files` and the fail lists. Callbacks run inside the request
 * itself, so the state they may look at is updated first, and `done` must hold a callable.
 */
#include "records/games_service.h"

#include <algorithm>

namespace mk {

namespace {
bool Listed(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}
}  // namespace

void ScriptedGamesService::Authenticate(std::function<void(bool)> done) {
  calls.push_back("authenticate");
  if (authenticateSucceeds) signedIn = true;
  done(authenticateSucceeds);
}

void ScriptedGamesService::Open(const std::string& name, std::function<void(bool)> done) {
  calls.push_back("open " + name);
  // Only a name in `failOpen` is refused; the file need not exist. Nothing is marked as open, and
  // Commit and Read do not check for it.
  done(!Listed(failOpen, name));
}

void ScriptedGamesService::Commit(const std::string& name, const Bytes& data,
                                  const SavedGameMetadata& meta, std::function<void(bool)> done) {
  calls.push_back("commit " + name);
  files[name] = std::string(data.begin(), data.end());
  metadata[name] = meta;
  done(true);
}

void ScriptedGamesService::Read(const std::string& name,
                                std::function<void(std::optional<Bytes>)> done) {
  calls.push_back("read " + name);
  if (Listed(failRead, name)) {
    done(std::nullopt);
    return;
  }
  // A name missing from `files` reads as zero bytes, which is a success; nullopt is left for names
  // in `failRead`.
  auto it = files.find(name);
  std::string text = it == files.end() ? std::string() : it->second;
  done(Bytes(text.begin(), text.end()));
}

void ScriptedGamesService::SubmitScore(const std::string& board, int64_t score) {
  calls.push_back("score " + board + " " + std::to_string(score));
}

void ScriptedGamesService::ReportAchievement(const std::string& id, double progress) {
  // The cast drops the fraction: 99.9 is recorded as 99.
  calls.push_back("achievement " + id + " " + std::to_string(static_cast<int>(progress)));
}

void ScriptedGamesService::ShowLeaderboard(const std::string& board) {
  calls.push_back("leaderboard " + board);
}

std::vector<std::string> ScriptedGamesService::CallsStartingWith(const std::string& prefix) const {
  std::vector<std::string> out;
  for (const auto& c : calls)
    if (c.rfind(prefix, 0) == 0) out.push_back(c);
  return out;
}

}  // namespace mk
