#pragma once
// Stand-ins for the lobby and the stage scenes, so the scene flow can be walked end to end before
// those scenes exist: the lobby's start, character choice and prologue buttons, and a stage with
// its pause panel and a few gates, over the stage's real map with the character at its start.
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
void BuildPlaceholderLobby(Scene& scene, const GameSceneSetup& setup);
// The layout, then the field: the map of assets/maps/stage_<n>.map, a "Character" at the stage's
// start and a "Main Camera" that follows it. A map that cannot be read is logged and left out.
void BuildPlaceholderStage(Scene& scene, const GameSceneSetup& setup, int32_t stage);

// Where the character stands when `stage` starts after `prevStage`: the arrival point, a random
// corner (the map's own, else the usual four) or, for a stage that keeps the scene's placement, the
// stage's first arrival point.
Vec2 StageStartPoint(const StageMap& map, int32_t stage, int32_t prevStage, Random& random);

class SceneObject;

// "Sprite Start" (the prologue on the first start, else the character panel), the four character
// buttons, "Sprite CharOK" (into the town), "Sprite CharBack", "Sprite Story".
class PlaceholderLobby : public Component {
 public:
  static constexpr std::string_view kLayout = "ui/scene_lobby.json";
  // The lobby's records: the account and the preferences, once per scene.
  void Awake() override;
  void Start() override;

 private:
  void SelectCharacter(int32_t idx);
  SceneObject* panelCharacter_ = nullptr;
};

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
