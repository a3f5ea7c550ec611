#pragma once
// The names of the game's scenes and the stages that have one. A stage number maps to its scene
// name and back; only these stages exist.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mk {

class Log;

struct SceneNames {
  static constexpr std::string_view kLobby = "Scene Lobby";
  static constexpr std::string_view kPrologue = "Scene Prologue";
  static constexpr std::string_view kEnding = "Scene Ending";
  static constexpr std::string_view kLoading = "Scene Loading";
  static constexpr std::string_view kTown = "Scene Stage Town";
  // Every other stage scene is this prefix followed by the stage number.
  static constexpr std::string_view kStagePrefix = "Scene Stage ";

  // The stages with a scene of their own besides the town (stage 0), in ascending order.
  static constexpr std::array<int32_t, 35> kStages = {
      1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 35, 36, 37, 38, 39, 45, 46, 47,
      48, 49, 55, 56, 58, 59, 65, 67, 68, 69, 75, 76, 77, 78, 79, 80, 81};

  // The town or one of kStages.
  static bool StageExists(int32_t stage);
  // "Scene Stage Town", "Scene Stage 35"; nullopt for a stage that has no scene.
  static std::optional<std::string> StageScene(int32_t stage);
  // The stage of a stage scene's name; nullopt for any other name.
  static std::optional<int32_t> StageOfScene(std::string_view sceneName);
  // The scene of `stage`, or the town's (with a log line) when it has none.
  static std::string StageSceneOrTown(int32_t stage, Log& log);
  // Every scene name: lobby, prologue, ending, loading, then the stage scenes by number.
  static std::vector<std::string> All();
};

}  // namespace mk
