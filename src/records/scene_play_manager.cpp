/*
 * Ties a scene's lifecycle to the stored records: a flag lets one load through, and pause and quit
 * share one save path.
 */
#include "records/scene_play_manager.h"

#include "engine/world.h"
#include "records/file_manager.h"
#include "records/qm_player_prefs.h"
#include "records/qmk_common.h"
#include "records/qmk_slot.h"

namespace mk {

ScenePlayManager::ScenePlayManager(World& world)
    : world_(world), qmkCommon(world.Get<QmkCommon>()), qmkSlot(world.Get<QmkSlot>()) {}

void ScenePlayManager::OnSceneLoaded() {
  if (internalDoubleChecker) return;
  internalDoubleChecker = true;
  QmPlayerPrefs& prefs = world_.Get<QmPlayerPrefs>();
  qmkCommon.Load();
  prefs.LoadPrefs();
  // The slot key is built from CURRENT_CHAR_IDX, so the preferences have to be loaded before this
  // line.
  qmkSlot.Load(QmkSlot::KeyForCharIdx(prefs.CURRENT_CHAR_IDX));
  prefs.LoadPrefs();
}

void ScenePlayManager::OnApplicationPause(bool pause) {
  if (pause) {
    SaveAll();
  } else {
    OnSceneLoaded();
  }
}

void ScenePlayManager::OnApplicationQuit() { SaveAll(); }

void ScenePlayManager::SaveAll() {
  // Declared first so that its lifetime spans the saves below.
  FileManager::SaveBatch batch(world_);
  qmkCommon.Save();
  qmkSlot.Save();
  qmkCommon.SaveToCloud();
  qmkSlot.SaveToCloud();
  world_.Get<QmPlayerPrefs>().SavePrefs();
}

}  // namespace mk
