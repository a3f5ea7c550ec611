/*
 * Converts between stage numbers and scene names and refuses numbers outside the fixed list.
 * StageExists is the common test behind both directions, and StageSceneOrTown adds a fallback for
 * callers that need some scene in any case.
 */
#include "stage/scene_names.h"

#include <algorithm>
#include <charconv>

#include "engine/log.h"

namespace mk {

bool SceneNames::StageExists(int32_t stage) {
  // The binary search needs kStages in ascending order; a number added out of place could be
  // missed.
  return stage == 0 || std::binary_search(kStages.begin(), kStages.end(), stage);
}

std::optional<std::string> SceneNames::StageScene(int32_t stage) {
  if (stage == 0) return std::string(kTown);
  if (!StageExists(stage)) return std::nullopt;
  return std::string(kStagePrefix) + std::to_string(stage);
}

std::optional<int32_t> SceneNames::StageOfScene(std::string_view sceneName) {
  // Tested first because the town's name also begins with the stage prefix.
  if (sceneName == kTown) return 0;
  if (!sceneName.starts_with(kStagePrefix)) return std::nullopt;
  const std::string_view digits = sceneName.substr(kStagePrefix.size());
  // Plain decimal only: no sign, no leading zero, nothing after the number.
  if (digits.empty() || digits.front() == '0') return std::nullopt;
  int32_t stage = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), stage);
  // Turns down numbers too large for int32_t and trailing text, as in "35b".
  if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  if (!StageExists(stage)) return std::nullopt;
  return stage;
}

std::string SceneNames::StageSceneOrTown(int32_t stage, Log& log) {
  if (auto name = StageScene(stage)) return *name;
  log.Error("stage " + std::to_string(stage) + " has no scene; going to the town instead");
  return std::string(kTown);
}

std::vector<std::string> SceneNames::All() {
  std::vector<std::string> names = {std::string(kLobby), std::string(kPrologue),
                                    std::string(kEnding), std::string(kLoading),
                                    std::string(kTown)};
  for (int32_t s : kStages) names.push_back(*StageScene(s));
  return names;
}

}  // namespace mk
