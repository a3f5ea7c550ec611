#include "lobby/lobby_scene.h"

#include "engine/scene/scene_object.h"
#include "lobby/scene_lobby_buttons.h"
#include "lobby/scene_lobby_lang.h"
#include "lobby/scene_lobby_manager.h"
#include "lobby/scene_lobby_ui.h"
#include "stage/component_props.h"
#include "stage/game_scenes.h"

namespace mk {
namespace {

template <class T>
void AddPlain(LayoutOptions& options, const char* type) {
  options.components[type] = [](SceneObject& o, const nlohmann::json& j) {
    ComponentProps(j).Done();
    o.AddComponent<T>();
  };
}

}  // namespace

void AddLobbyComponents(LayoutOptions& options) {
  AddPlain<SceneLobbyManager>(options, "SceneLobbyManager");
  AddPlain<SceneLobbyUI>(options, "SceneLobbyUI");
  AddPlain<SceneLobbyLang>(options, "SceneLobbyLang");
  options.components["SceneLobbyButtons"] = [](SceneObject& o, const nlohmann::json& j) {
    ComponentProps p(j);
    auto& c = o.AddComponent<SceneLobbyButtons>();
    c.storeUrl = p.String("storeUrl", c.storeUrl);
    p.Done();
  };
}

void BuildLobby(Scene& scene, const GameSceneSetup& setup) {
  LoadSceneLayout(scene, setup, "scene_lobby.json");
}

}  // namespace mk
