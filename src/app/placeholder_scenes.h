#pragma once
// A stand-in for the stage scenes, so the scene flow can be walked end to end before they exist: a
// stage with its pause panel and a few gates, over the stage's real map with the character at its
// start.
#include <cstdint>
#include <string_view>

#include "engine/scene/component.h"
#include "engine/scene/math.h"
#include "engine/ui/layout.h"

namespace mk {

class Random;
class Scene;
struct GameSceneSetup;
struct StageMap;

void AddPlaceholderComponents(LayoutOptions& options);
// The layout, then the field: the map of assets/maps/stage_<n>.map, a "Character" at the stage's
// start and a "Main Camera" that follows it. A map that cannot be read is logged and left out.
void BuildPlaceholderStage(Scene& scene, const GameSceneSetup& setup, int32_t stage);

// Where the character stands when `stage` starts after `prevStage`: the arrival point, a random
// corner (the map's own, else the usual four) or, for a stage that keeps the scene's placement, the
// stage's first arrival point.
Vec2 StageStartPoint(const StageMap& map, int32_t stage, int32_t prevStage, Random& random);

class SceneObject;

// "Sprite Quit" and the back key open "Panel Back"; "Sprite BackCancel" closes it; "Sprite BackOK"
// saves and goes to the lobby, "Sprite BackToTown" saves and goes to the town; a button named "GATE
// <n>" travels to stage n.
class PlaceholderStage : public Component {
 public:
  static constexpr std::string_view kLayout = "ui/scene_stage.json";
  int32_t stage = 0;
  bool IsPanelOn = false;

  void Start() override;
  void TogglePanelBack(bool flag);

 private:
  void SaveAll();
  SceneObject* panelBack_ = nullptr;
};

}  // namespace mk
