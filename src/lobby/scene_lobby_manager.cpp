/*
 * Loads the account and preferences records when the lobby wakes, saves them on pause and quit,
 * answers the back key, and runs the restore from the cloud as a sequence that checks once a
 * second. The restore's state is a shared CloudLoad, changed both by the sequence and by the
 * completion action given to QmSocial; whichever sets finished first ends the wait.
 */
#include "lobby/scene_lobby_manager.h"

#include "engine/input/input.h"
#include "engine/preferences.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene.h"
#include "engine/world.h"
#include "lobby/scene_lobby_ui.h"
#include "records/file_manager.h"
#include "records/qm_player_prefs.h"
#include "records/qmk_common.h"
#include "stage/qm_scene_manager.h"

namespace mk {

void SceneLobbyManager::Awake() { LoadRecords(); }

// Reads once per manager: a resume after a pause finds the flag set and keeps what is in memory
// instead of loading the stored records over it.
void SceneLobbyManager::LoadRecords() {
  if (internalDoubleChecker) return;
  internalDoubleChecker = true;
  world().Get<QmkCommon>().Load();
  world().Get<QmPlayerPrefs>().LoadPrefs();
}

void SceneLobbyManager::SaveRecords() {
  FileManager::SaveBatch batch(world());
  world().Get<QmkCommon>().Save();
  world().Get<QmPlayerPrefs>().SavePrefs();
}

void SceneLobbyManager::Start() { ui_ = scene().FindComponent<SceneLobbyUI>(); }

void SceneLobbyManager::Update(float) {
  if (!ui_ || !engine().input().backKeyDown()) return;
  // Read before HideAllPanels, which leaves IsPanelOn false. One press closes the panels, the next
  // asks about quitting.
  const bool wasOpen = ui_->IsPanelOn;
  ui_->HideAllPanels();
  if (!wasOpen) ui_->TogglePanelQuit(true);
}

void SceneLobbyManager::OnDestroy() {
  if (loadEndedToken_ != 0) world().Get<QmSocial>().RemoveLoadEnded(loadEndedToken_);
  loadEndedToken_ = 0;
}

void SceneLobbyManager::OnApplicationPause(bool paused) {
  if (paused) {
    SaveRecords();
  } else {
    LoadRecords();
  }
}

void SceneLobbyManager::OnApplicationQuit() { SaveRecords(); }

void SceneLobbyManager::StartLoad() {
  if (cloud_ && !cloud_->finished) return;  // one restore at a time
  StartSequence(Load());
}

Sequence SceneLobbyManager::Load() {
  cloud_ = std::make_shared<CloudLoad>();
  // A copy of its own: cloud_ may point to a later restore by the time this one's action runs.
  std::shared_ptr<CloudLoad> state = cloud_;
  if (ui_) {
    ui_->TogglePanelLoading(true);
    state->loadingPanel = ui_->panelLoading->ref();
  }
  co_await WaitSeconds(1);
  QmSocial& social = world().Get<QmSocial>();
  for (;;) {
    state->elapsed += 1;
    if (social.IsSignedIn() && !state->started) {
      state->started = true;
      // Registered before asking: a service may read every file at once. The action uses only
      // the shared state and the World, so a restore that ends late (even after a time-out) still
      // reloads the lobby without touching what the scene has already let go of.
      if (loadEndedToken_ != 0) social.RemoveLoadEnded(loadEndedToken_);
      World& w = world();
      loadEndedToken_ = social.AddLoadEnded([state, &w] {
        state->finished = true;
        w.prefs().SetInt("CloudRecoverState", 2);
        w.prefs().Flush();
        if (SceneObject* panel = state->loadingPanel.get()) panel->SetActive(false);
        w.Get<QmSceneManager>().LoadSceneLobby();
      });
      social.LoadFromCloud(0);
    }
    // Passes are a second apart and the first comes after one second, so elapsed 15 is 15 seconds
    // from the start, the wait for a sign-in included. Setting finished also lets StartLoad begin
    // another restore.
    if (!state->finished && state->elapsed >= kCloudLoadSeconds) {
      state->finished = true;
      if (ui_) {
        ui_->ShowToast("QmSocial_FailCloud", kCloudFailToastSeconds);
        ui_->TogglePanelLoading(false);
      }
    }
    if (state->finished) co_return;
    co_await WaitSeconds(1);
  }
}

}  // namespace mk
