/*
 * Connects the game's scenes and layout components to the engine. AddStageComponents fills the
 * table of component types that a layout may name, and that table reaches LoadSceneLayout inside
 * the GameSceneSetup. RegisterGameScenes stores a builder for each scene name; the builders run
 * later, when the engine builds a scene, and either load a layout file or call a callback from the
 * setup.
 */
#include "stage/game_scenes.h"

#include <memory>
#include <string>

#include "engine/scene/engine.h"
#include "engine/scene/scene.h"
#include "engine/world.h"
#include "stage/component_props.h"
#include "stage/loading_manager.h"
#include "stage/qm_scene_manager.h"
#include "stage/scene_names.h"
#include "stage/scene_play_manager_host.h"
#include "stage/sound_players.h"
#include "stage/story_scenes.h"

namespace mk {
namespace {

// A missing list and an empty one both keep the fallback, so a layout can replace a component's
// clips but cannot clear them.
ClipList Clips(ComponentProps& p, std::string_view key, const ClipList& fallback) {
  std::vector<std::string> names = p.Strings(key);
  return names.empty() ? fallback : ClipList(std::move(names));
}

template <class T>
void AddMusic(LayoutOptions& options, const char* type) {
  // The fallback is what the newly added component already holds, so its built-in clips stay
  // unless the layout names others.
  AddLayoutComponent<T>(options, type,
                        [](T& c, ComponentProps& p) { c.lstBGM = Clips(p, "lstBGM", c.lstBGM); });
}

}  // namespace

void AddStageComponents(LayoutOptions& options) {
  AddMusic<SceneStage1BGM>(options, "SceneStage1BGM");
  AddMusic<SceneLobbyAudio>(options, "SceneLobbyAudio");
  AddMusic<ScenePrologueAudio>(options, "ScenePrologueAudio");
  AddLayoutComponent<ScenePlaySFX>(options, "ScenePlaySFX", [](ScenePlaySFX& c, ComponentProps& p) {
    c.lstVoice = Clips(p, "lstVoice", c.lstVoice);
    c.lstSFX = Clips(p, "lstSFX", c.lstSFX);
  });
  AddLayoutComponent<LoadingManager>(options, "LoadingManager");
  AddLayoutComponent<ScenePrologueLang>(options, "ScenePrologueLang");
  AddLayoutComponent<SceneStoryLang>(options, "SceneStoryLang",
                                     [](SceneStoryLang& c, ComponentProps& p) {
                                       // Read without a fallback: leaving the key out gives an
                                       // empty list, whereas pauseDelay keeps the component's own
                                       // value.
                                       c.talkKor = p.Strings("talkKor");
                                       c.pauseDelay = p.Number("pauseDelay", c.pauseDelay);
                                     });
  AddLayoutComponent<SceneEndingLang>(options, "SceneEndingLang",
                                      [](SceneEndingLang& c, ComponentProps& p) {
                                        c.pauseDelay = p.Number("pauseDelay", c.pauseDelay);
                                      });
  AddLayoutComponent<SceneStoryButtons>(options, "SceneStoryButtons",
                                        [](SceneStoryButtons& c, ComponentProps& p) {
                                          c.fromPrologue = p.Bool("fromPrologue", false);
                                        });
}

Layout LoadSceneLayout(Scene& scene, const GameSceneSetup& setup, std::string_view file) {
  return LoadLayout(scene, setup.assetsDir / "ui" / file, setup.layoutOptions);
}

void RegisterGameScenes(Engine& engine, GameSceneSetup setup) {
  // The builders outlive this call, so they share one constant copy of the setup. The parameter is
  // moved from here; code below must use s.
  auto s = std::make_shared<const GameSceneSetup>(std::move(setup));
  engine.world().Get<QmSceneManager>().SetEngine(&engine);

  // The callback is optional. Calling an empty std::function would throw, so without one the scene
  // gets nothing from here.
  engine.RegisterScene(std::string(SceneNames::kLobby), [s](Scene& scene) {
    if (s->buildLobby) s->buildLobby(scene);
  });
  engine.RegisterScene(std::string(SceneNames::kLoading),
                       [s](Scene& scene) { LoadSceneLayout(scene, *s, "scene_loading.json"); });
  engine.RegisterScene(std::string(SceneNames::kPrologue),
                       [s](Scene& scene) { LoadSceneLayout(scene, *s, "scene_prologue.json"); });
  engine.RegisterScene(std::string(SceneNames::kEnding),
                       [s](Scene& scene) { LoadSceneLayout(scene, *s, "scene_ending.json"); });

  // This lambda may capture by reference because it is used only within this function. The builder
  // inside it is kept by the engine and so captures the setup and stage by value. StageScene must
  // know the index, since its result is dereferenced unchecked.
  const auto registerStage = [&](int32_t stage) {
    engine.RegisterScene(*SceneNames::StageScene(stage), [s, stage](Scene& scene) {
      // The host comes before the callback, which may rely on finding it in the scene.
      scene.CreateObject(ScenePlayManagerHost::kObjectName).AddComponent<ScenePlayManagerHost>();
      if (s->buildStage) s->buildStage(scene, stage);
    });
  };
  // LoadingManager reads index 0 when no stage is stored, so that index needs a scene as well.
  registerStage(0);
  for (int32_t stage : SceneNames::kStages) registerStage(stage);
}

}  // namespace mk
