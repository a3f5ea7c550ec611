#pragma once
// Builds a stage scene: the stage's layouts (HUD and every panel), a button dispatcher on each
// tappable widget, the field (map, character, camera) and the controller.
#include <array>
#include <cstdint>
#include <string_view>

#include "engine/ui/layout.h"

namespace mk {

class Scene;
struct GameSceneSetup;

// The layout files of a stage scene, bottom first.
inline constexpr std::array<std::string_view, 9> kStageLayouts = {
    "stage_hud.json",    "stage_field.json",     "stage_battle.json",
    "stage_skills.json", "stage_inventory.json", "stage_gear_work.json",
    "stage_quest.json",  "stage_town.json",      "stage_effects.json"};

// The component types stage layouts may place (besides those of the other folders).
void AddPlayComponents(LayoutOptions& options);

void BuildStageScene(Scene& scene, const GameSceneSetup& setup, int32_t stage);

}  // namespace mk
