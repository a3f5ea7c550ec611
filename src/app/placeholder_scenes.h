#pragma once
// A stand-in for the lobby scene, so the scene flow can be walked end to end before the lobby
// exists: its start, character choice and prologue buttons.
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

}  // namespace mk
