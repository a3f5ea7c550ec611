/*
 * Checks how the host in a stage scene ties engine events to the game: arrival loads the records,
 * pausing saves them, resuming leaves them alone, and a back key press calls onBackKey.
 */
#include "stage/scene_play_manager_host.h"

#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "records/file_manager.h"
#include "records/qmk_slot.h"
#include "stage_fixture.h"

namespace mk::stagetest {
namespace {

TEST_F(FlowTest, AStageLoadsTheRecordsOnArrivalSavesOnPauseAndReloadsNothingOnResume) {
  QmkSlot& slot = world.Get<QmkSlot>();
  slot.LV = 5;
  slot.Save();
  // Cleared in memory only, so the 5 seen after loading must come from the file.
  slot.LV = 0;
  engine.LoadScene("Scene Stage 1");
  EXPECT_EQ(slot.LV, 5);

  slot.LV = 6;
  engine.SetPaused(true);
  // The comma in the searched text keeps a level such as 60 from matching.
  EXPECT_NE(FileManager::LoadText(world, world.PersistentDataPath(), kSlot1).find("\"LV\":6,"),
            std::string::npos);
  // Never saved, so a reload on resume would bring back 6.
  slot.LV = 8;
  engine.SetPaused(false);
  EXPECT_EQ(slot.LV, 8);
}

TEST_F(FlowTest, TheBackKeyReachesTheStageControllerOncePerPress) {
  engine.LoadScene("Scene Stage Town");
  int backs = 0;
  scene().FindComponent<ScenePlayManagerHost>()->onBackKey = [&] { ++backs; };
  engine.input().PressBackKey();
  engine.RunFrames(3);
  EXPECT_EQ(backs, 1);
}

}  // namespace
}  // namespace mk::stagetest
