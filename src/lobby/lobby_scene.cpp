/*
 * Registers the lobby's components under the names its layout places them by, and builds the scene
 * from that layout. The names are plain strings matched at run time, so renaming one here means
 * renaming it in the layouts too.
 */
#include "lobby/lobby_scene.h"

#include "engine/scene/scene_object.h"
#include "lobby/lobby_options.h"
#include "lobby/lobby_rows.h"
#include "lobby/scene_lobby_account.h"
#include "lobby/scene_lobby_buttons.h"
#include "lobby/scene_lobby_lang.h"
#include "lobby/scene_lobby_manager.h"
#include "lobby/scene_lobby_ui.h"
#include "stage/component_props.h"
#include "stage/game_scenes.h"

namespace mk {

void AddLobbyComponents(LayoutOptions& options) {
  AddLayoutComponent<SceneLobbyManager>(options, "SceneLobbyManager");
  AddLayoutComponent<SceneLobbyUI>(options, "SceneLobbyUI");
  AddLayoutComponent<SceneLobbyLang>(options, "SceneLobbyLang");
  AddLayoutComponent<SceneLobbyAccount>(options, "SceneLobbyAccount");
  AddLayoutComponent<LobbyOptions>(options, "LobbyOptions");
  AddLayoutComponent<PostboxItem>(options, "PostboxItem");
  AddLayoutComponent<RankItem>(options, "RankItem");
  AddLayoutComponent<RankBossItem>(options, "RankBossItem");
  AddLayoutComponent<SceneLobbyButtons>(options, "SceneLobbyButtons",
                                        [](SceneLobbyButtons& c, ComponentProps& p) {
                                          // The field's present value is passed as the fallback,
                                          // so a layout without "storeUrl" keeps the component's
                                          // own default.
                                          c.storeUrl = p.String("storeUrl", c.storeUrl);
                                        });
}

void BuildLobby(Scene& scene, const GameSceneSetup& setup) {
  LoadSceneLayout(scene, setup, "scene_lobby.json");
}

}  // namespace mk
