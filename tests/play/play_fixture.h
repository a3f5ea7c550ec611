#pragma once
// A game on a fresh data folder, in English, that enters a stage scene straight away: the stage's
// controller, its records and its widgets at hand.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>
#include <string>

#include "app/harness/harness.h"
#include "common/temp_dir.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene.h"
#include "engine/world.h"
#include "records/qm_player_prefs.h"
#include "records/qmk_common.h"
#include "records/qmk_slot.h"
#include "stage/play/play_statics.h"
#include "stage/play/scene_play_ui.h"
#include "stage/scene_names.h"

namespace mk::playtest {

class PlayTest : public ::testing::Test {
 protected:
  PlayTest() {
    setenv("MURKHOLD_LANG", "en", 1);
    harness = std::make_unique<Harness>(HarnessOptions{.dataDir = dir.path(), .seed = 7});
  }

  World& world() { return harness->world(); }
  Engine& engine() { return harness->engine(); }
  Scene& scene() { return harness->scene(); }
  QmkSlot& slot() { return world().Get<QmkSlot>(); }
  QmkCommon& common() { return world().Get<QmkCommon>(); }
  QmPlayerPrefs& prefs() { return world().Get<QmPlayerPrefs>(); }
  PlayStatics& statics() { return world().Get<PlayStatics>(); }

  // Loads the stage scene as the loading scene would (the records of a fresh game unless set
  // before), then runs one frame so the controller has started.
  ScenePlayUI& EnterStage(int32_t stage, int32_t prevStage = 0, int32_t character = 1) {
    prefs().CURRENT_CHAR_IDX = character;
    prefs().CURRENT_SLOT = character + 1;
    prefs().CURRENT_STAGE_IDX = stage;
    prefs().PREV_STAGE_IDX = prevStage;
    prefs().SavePrefs();  // the scene's record load reads them back from storage
    engine().LoadScene(*SceneNames::StageScene(stage));
    harness->Frames(1);
    ScenePlayUI* ui = ScenePlayUI::Of(scene());
    if (!ui) throw std::runtime_error("no stage controller");
    return *ui;
  }

  test::TempDir dir{"mk-play"};
  std::unique_ptr<Harness> harness;
};

}  // namespace mk::playtest
