#pragma once
// The real game on a fresh data folder, started in the lobby, with a scripted games service that
// can hold its reads back (a slow network) until the test lets them through. Launch() again on the
// same folder is the next start of the game.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/harness/harness.h"
#include "common/temp_dir.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene.h"
#include "engine/world.h"
#include "lobby/scene_lobby_manager.h"
#include "lobby/scene_lobby_ui.h"
#include "localization/localization_helper.h"
#include "records/games_service.h"
#include "records/qm_player_prefs.h"
#include "records/qm_social.h"

namespace mk::lobbytest {

// The lobby opens straight away instead of after the prologue.
inline void SkipPrologue(World& w) {
  QmPlayerPrefs& prefs = w.Get<QmPlayerPrefs>();
  prefs.IS_TO_SHOW_PROLOGUE = false;
  prefs.SavePrefs();
}

class SlowGamesService : public ScriptedGamesService {
 public:
  bool holdReads = false;
  std::vector<std::function<void()>> held;

  void Read(const std::string& name, std::function<void(std::optional<Bytes>)> done) override {
    if (!holdReads) {
      ScriptedGamesService::Read(name, std::move(done));
      return;
    }
    held.push_back([this, name, done] { ScriptedGamesService::Read(name, done); });
  }
  // Lets every held read through, and the reads those lead to.
  void Release() {
    holdReads = false;
    while (!held.empty()) {
      auto next = std::move(held.front());
      held.erase(held.begin());
      next();
    }
  }
};

class LobbyTest : public ::testing::Test {
 public:
  // Starts the game in the lobby; `before` runs on the World first (records, stored values).
  void Launch(bool signedIn = false, std::function<void(World&)> before = {}) {
    harness.reset();
    HarnessOptions options;
    options.dataDir = dir.path();
    options.deviceId = "lobby-test";
    options.start = false;
    harness = std::make_unique<Harness>(options);
    service->signedIn = signedIn;
    service->authenticateSucceeds = signedIn;
    world().Get<QmSocial>().Connect(service);
    if (before) before(world());
    harness->Start();
  }

  Harness& h() { return *harness; }
  World& world() { return harness->world(); }
  SceneLobbyUI& ui() { return *harness->scene().FindComponent<SceneLobbyUI>(); }
  std::string Text(const char* key) { return LocalizationHelper::Localize(world(), key); }
  int StoredInt(const char* key) { return world().prefs().GetInt(key, -1); }
  // Scene builds since the last call.
  int Reloads() {
    const int n = loads;
    loads = 0;
    return n;
  }
  void CountLoads() {
    harness->engine().sceneLoaded.Add([this](Scene&) { ++loads; });
  }
  // The toast on screen, or "" when none shows.
  std::string Toast() { return h().IsVisible("Panel Toast") ? h().LabelText("Label Toast") : ""; }

  test::TempDir dir{"mk-lobby"};
  std::shared_ptr<SlowGamesService> service = std::make_shared<SlowGamesService>();
  std::unique_ptr<Harness> harness;
  int loads = 0;
};

}  // namespace mk::lobbytest
