#pragma once
// The lobby scene: its components as layouts place them, and the scene built from its layout.
#include "engine/ui/layout.h"

namespace mk {

class Scene;
struct GameSceneSetup;

// "SceneLobbyManager", "SceneLobbyUI", "SceneLobbyButtons" ("storeUrl") and "SceneLobbyLang".
void AddLobbyComponents(LayoutOptions& options);
void BuildLobby(Scene& scene, const GameSceneSetup& setup);

}  // namespace mk
