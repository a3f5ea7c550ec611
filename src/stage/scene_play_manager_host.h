#pragma once
// Puts the records' play-scene manager on a stage scene: the records load once when the scene
// arrives, pausing and quitting save them, and the back key goes to the controller.
#include <functional>
#include <optional>

#include "engine/scene/component.h"
#include "records/scene_play_manager.h"

namespace mk {

class ScenePlayManagerHost : public Component {
 public:
  static constexpr const char* kObjectName = "ScenePlayManager";

  // The controller's answer to the back key (its TogglePanelBack with !IsPanelOn).
  std::function<void()> onBackKey;

  // Made first by the stage scene's builder, so the records are in place before any other component
  // of the scene wakes.
  void Awake() override;
  void Update(float dt) override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

  ScenePlayManager& manager() { return *manager_; }

 private:
  std::optional<ScenePlayManager> manager_;  // one per scene
};

}  // namespace mk
