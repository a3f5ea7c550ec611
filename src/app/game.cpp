/*
 * Wires the scene builders, component types and drawer settings into an engine, and on each scene
 * load empties the pools and adds the save notice. The constructor registers the scenes but loads
 * none; Start does that, after the language is chosen. The sceneLoaded handler captures this, so
 * the destructor has to remove it while engine and world still exist.
 */
#include "app/game.h"

#include <string>

#include "app/save_notice.h"
#include "engine/assets.h"
#include "engine/scene/engine.h"
#include "engine/ui/pool_util.h"
#include "engine/world.h"
#include "field/map_stage_map.h"
#include "lobby/lobby_scene.h"
#include "localization/language_store.h"
#include "localization/localization_controller.h"
#include "stage/game_scenes.h"
#include "stage/play/stage_scene.h"
#include "stage/qm_scene_manager.h"
#include "stage/scene_names.h"
#include "stage/ui/ui_components.h"

namespace mk {

LayoutOptions Game::ComponentTypes() {
  LayoutOptions options;
  AddStageComponents(options);
  AddUiComponents(options);
  AddPlayComponents(options);
  AddLobbyComponents(options);
  return options;
}

DrawerOptions Game::DrawerSettings() {
  DrawerOptions options;
  options.tileSprite = [](const std::string& tileset, int32_t id) {
    return TileSpriteName(tileset, static_cast<TileKind>(id));
  };
  return options;
}

Game::Game(World& world, Engine& engine, GameConfig options)
    : world_(world),
      engine_(engine),
      assetsDir_(options.assetsDir.empty() ? AssetsDir() : options.assetsDir) {
  world_.Get<LanguageStore>();
  // Drawer settings already put in the World are kept, so a caller can install its own before the
  // Game is made.
  if (!world_.Has<DrawerOptions>()) world_.Emplace<DrawerOptions>(DrawerSettings());

  GameSceneSetup setup;
  setup.assetsDir = assetsDir_;
  setup.layoutOptions = ComponentTypes();
  // Copied before the two builders are set, so the shared setup they capture holds no builder and
  // cannot keep itself alive.
  auto layouts = std::make_shared<GameSceneSetup>(setup);
  setup.buildLobby = [layouts](Scene& scene) { BuildLobby(scene, *layouts); };
  setup.buildStage = [layouts](Scene& scene, int32_t stage) {
    BuildStageScene(scene, *layouts, stage);
  };
  RegisterGameScenes(engine_, std::move(setup));

  // Pools belong to the scene they were made in: a new scene starts with none. Every scene
  // can say that progress could not be saved.
  sceneLoadedToken_ = engine_.sceneLoaded.Add([this](Scene& scene) {
    world_.Get<PoolUtil>().InitPools();
    SaveNotice::AddTo(scene);
  });
}

Game::~Game() {
  engine_.sceneLoaded.Remove(sceneLoadedToken_);
  QmSceneManager& scenes = world_.Get<QmSceneManager>();
  // The scene manager is cleared only while it still points at this engine; another engine's
  // registration stays.
  if (scenes.engine() == &engine_) scenes.SetEngine(nullptr);
}

void Game::Start() {
  world_.Get<LocalizationController>().Start();
  engine_.LoadScene(std::string(SceneNames::kLobby));
}

}  // namespace mk
