#pragma once
// The scenes of the game as the engine knows them: their names, the layouts they are built from and
// the components those layouts may place.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string_view>

#include "engine/ui/layout.h"

namespace mk {

class Engine;
class Scene;

// The components of this folder that layouts place by type name: the sound players ("lstBGM",
// "lstVoice", "lstSFX": clip names by tag), "LoadingManager", "ScenePrologueLang", "SceneStoryLang"
// ("talkKor", "pauseDelay"), "SceneEndingLang" ("pauseDelay") and "SceneStoryButtons"
// ("fromPrologue").
void AddStageComponents(LayoutOptions& options);

struct GameSceneSetup {
  std::filesystem::path assetsDir;  // layouts are read from assetsDir / "ui"
  LayoutOptions layoutOptions;      // component types the layouts may use
  // What the lobby and the stage scenes hold; a stage scene already carries its ScenePlayManager
  // (with the records loaded) when buildStage runs.
  std::function<void(Scene&)> buildLobby;
  std::function<void(Scene&, int32_t stage)> buildStage;
};

// Registers every scene name with the engine: the lobby, prologue, ending and loading scenes and
// one scene per existing stage; and hands the engine to the scene switcher.
void RegisterGameScenes(Engine& engine, GameSceneSetup setup);

// Builds assetsDir / "ui" / file into the scene with the setup's component types.
Layout LoadSceneLayout(Scene& scene, const GameSceneSetup& setup, std::string_view file);

}  // namespace mk
