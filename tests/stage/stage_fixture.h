#pragma once
// A world on a fresh data folder and an engine with every scene of the game registered: the
// loading, prologue and ending scenes from their real layouts, an empty lobby, and stage scenes
// that hold only their ScenePlayManager.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/temp_dir.h"
#include "engine/audio/audio.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene.h"
#include "engine/ui/ui_events.h"
#include "engine/ui/widgets.h"
#include "engine/world.h"
#include "localization/language_store.h"
#include "records/file_manager.h"
#include "stage/game_scenes.h"
#include "stage/ui/ui_components.h"

namespace mk::stagetest {

class FlowTest : public ::testing::Test {
 public:
  FlowTest() {
    world.Get<LanguageStore>().SetLanguage("en");
    GameSceneSetup setup;
    setup.assetsDir = MURKHOLD_ASSETS_DIR;
    AddStageComponents(setup.layoutOptions);
    AddUiComponents(setup.layoutOptions);  // the screens' entrance and blink motions
    setup.buildStage = [this](Scene&, int32_t stage) { builtStages.push_back(stage); };
    RegisterGameScenes(engine, std::move(setup));
  }

  Scene& scene() { return *engine.scene(); }
  std::string sceneName() { return engine.scene() ? engine.scene()->name() : ""; }
  SilentAudio& audio() { return static_cast<SilentAudio&>(engine.audio()); }
  Label& label(const char* name) { return *scene().Find(name)->GetComponent<Label>(); }

  // Whether a record has been written under its storage name ("MURKH0LD_SLOT_1_QmkSlot").
  bool Stored(const char* record) {
    return FileManager::HasStored(world, world.PersistentDataPath(), record);
  }
  // A tap delivered inside a frame, as input is.
  void Tap(const char* name) {
    SceneObject* o = scene().Find(name);
    ASSERT_NE(o, nullptr) << name;
    scene().Delay(0, [ref = o->ref()] {
      if (SceneObject* target = ref.get()) UiEvents::Tap(*target);
    });
    engine.RunFrames(1);
  }

  test::TempDir dir{"mk-stage"};
  World world{WorldOptions{.dataDir = dir.path(), .deviceId = "stage-test", .seed = 3}};
  Engine engine{world};
  std::vector<int32_t> builtStages;
};

inline constexpr const char* kSlot1 = "MURKH0LD_SLOT_1_QmkSlot";
inline constexpr const char* kCommon = "MURKH0LD_COMMON_QmkCommon";

}  // namespace mk::stagetest
