/*
 * Forwards scene events to a ScenePlayManager created in Awake, which must therefore run before a
 * pause, a quit or a call to manager().
 */
#include "stage/scene_play_manager_host.h"

#include "engine/input/input.h"
#include "engine/scene/engine.h"

namespace mk {

void ScenePlayManagerHost::Awake() {
  manager_.emplace(world());
  manager_->OnSceneLoaded();
}

void ScenePlayManagerHost::Update(float) {
  if (engine().input().backKeyDown() && onBackKey) onBackKey();
}

void ScenePlayManagerHost::OnApplicationPause(bool paused) { manager_->OnApplicationPause(paused); }

void ScenePlayManagerHost::OnApplicationQuit() { manager_->OnApplicationQuit(); }

}  // namespace mk
