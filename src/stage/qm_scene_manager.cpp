/*
 * Saves the records a scene switch must not lose, then asks the engine for the next scene by name.
 * Where several records are written, they go into one batch that is committed before Load is
 * called. A stage is not loaded directly: its index is stored in the preferences and the loading
 * scene is started instead.
 */
#include "stage/qm_scene_manager.h"

#include <string>

#include "engine/scene/engine.h"
#include "engine/world.h"
#include "records/file_manager.h"
#include "records/qm_player_prefs.h"
#include "records/qmk_common.h"
#include "records/qmk_slot.h"
#include "stage/scene_names.h"

namespace mk {

void QmSceneManager::LoadSceneLobby() {
  FileManager::SaveBatch batch(world_);
  world_.Get<QmkCommon>().Save();
  world_.Get<QmkSlot>().Save();
  QmPlayerPrefs& prefs = world_.Get<QmPlayerPrefs>();
  // Set before SavePrefs, so that the saved preferences already hold stage 0.
  prefs.CURRENT_STAGE_IDX = 0;
  prefs.SavePrefs();
  batch.Commit();  // saved before the next scene starts loading
  Load(SceneNames::kLobby);
}

void QmSceneManager::LoadSceneLobbyFromPrologue() {
  world_.Get<QmPlayerPrefs>().CURRENT_STAGE_IDX = 0;
  world_.Get<QmkSlot>().Save();
  Load(SceneNames::kLobby);
}

void QmSceneManager::LoadScenePrologue() {
  FileManager::SaveBatch batch(world_);
  world_.Get<QmkCommon>().Save();
  world_.Get<QmPlayerPrefs>().SavePrefs();
  batch.Commit();
  Load(SceneNames::kPrologue);
}

void QmSceneManager::LoadSceneEnding() {
  FileManager::SaveBatch batch(world_);
  world_.Get<QmkCommon>().Save();
  world_.Get<QmPlayerPrefs>().SavePrefs();
  batch.Commit();
  Load(SceneNames::kEnding);
}

void QmSceneManager::LoadSceneStage(int32_t stageIdx, bool fromLobby) {
  FileManager::SaveBatch batch(world_);
  world_.Get<QmkCommon>().Save();
  QmPlayerPrefs& prefs = world_.Get<QmPlayerPrefs>();
  // Must precede SavePrefs, or the previous stage's index would be the one written.
  prefs.CURRENT_STAGE_IDX = stageIdx;
  prefs.SavePrefs();
  if (!fromLobby) world_.Get<QmkSlot>().Save();
  batch.Commit();
  Load(SceneNames::kLoading);
}

void QmSceneManager::Load(std::string_view sceneName) {
  // Without an engine the switch is logged and dropped, but the saves made by the caller remain.
  if (!engine_) {
    world_.log().Error("no engine to load \"" + std::string(sceneName) + "\" with");
    return;
  }
  engine_->LoadScene(std::string(sceneName));
}

}  // namespace mk
