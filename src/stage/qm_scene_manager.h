#pragma once
// The one place that switches scenes. Before each switch it saves what must survive and stores the
// stage to enter under "CURRENT_STAGE_IDX", which the loading scene reads back.
//
// The single instance lives in the World (world.Get<QmSceneManager>()); the program tells it which
// engine runs the scenes. It keeps no state of its own.
#include <cstdint>
#include <string_view>

namespace mk {

class Engine;
class World;

class QmSceneManager {
 public:
  explicit QmSceneManager(World& world) : world_(world) {}

  void SetEngine(Engine* engine) { engine_ = engine; }
  Engine* engine() const { return engine_; }

  // Account, slot, stage 0, preferences; then the lobby.
  void LoadSceneLobby();
  // Stage 0 and the slot only: the account and the preferences are not saved here.
  void LoadSceneLobbyFromPrologue();
  void LoadScenePrologue();
  void LoadSceneEnding();
  // Account, the stage to enter, preferences, and the slot unless coming from the lobby (whose slot
  // is not loaded yet); then the loading scene.
  void LoadSceneStage(int32_t stageIdx, bool fromLobby);

 private:
  void Load(std::string_view sceneName);

  World& world_;
  Engine* engine_ = nullptr;
};

}  // namespace mk
