/*
 * Checks the mapping between stage numbers and scene names in both directions, the list of
 * registered scenes and the fallback to the town. Stage numbers have gaps, so the tests try
 * numbers inside the gaps and past both ends as well as valid ones.
 */
#include "stage/scene_names.h"

#include <gtest/gtest.h>

#include "stage_fixture.h"

namespace mk::stagetest {
namespace {

TEST(SceneNames, OnlyTheTownAndTheThirtyFiveStagesHaveAScene) {
  int existing = 0;
  // The range runs past both ends, so a stray stage below 0 or above 81 would raise the count over
  // 36, the town plus 35 stages.
  for (int32_t s = -5; s <= 100; ++s) existing += SceneNames::StageExists(s) ? 1 : 0;
  EXPECT_EQ(existing, 36);
  for (int32_t gap : {40, 44, 50, 54, 57, 60, 64, 66, 70, 74, 82, -1}) {
    EXPECT_FALSE(SceneNames::StageScene(gap)) << gap;
  }
  EXPECT_EQ(SceneNames::StageScene(0), "Scene Stage Town");
  EXPECT_EQ(SceneNames::StageScene(1), "Scene Stage 1");
  EXPECT_EQ(SceneNames::StageScene(35), "Scene Stage 35");
  EXPECT_EQ(SceneNames::StageScene(81), "Scene Stage 81");
}

TEST(SceneNames, AStageSceneNameReadsBackAsItsStageAndNothingElseDoes) {
  for (int32_t s = 0; s <= 81; ++s) {
    // Numbers in a gap give no name and are skipped; the count above guards against too many of
    // those.
    if (auto name = SceneNames::StageScene(s)) {
      EXPECT_EQ(SceneNames::StageOfScene(*name), s);
    }
  }
  // Near misses: stage 0 is only known by its town name, 40 lies in a gap, and the last number
  // does not fit in 32 bits.
  for (const char* other :
       {"Scene Lobby", "Scene Loading", "Scene Stage 0", "Scene Stage 01", "Scene Stage 40",
        "Scene Stage +1", "Scene Stage 1x", "Scene Stage ", "Scene Stage 99999999999"}) {
    EXPECT_FALSE(SceneNames::StageOfScene(other)) << other;
  }
}

TEST_F(FlowTest, EveryGameSceneIsRegisteredAndNoOther) {
  const auto all = SceneNames::All();
  // The 36 stage scenes plus the lobby, loading, prologue and ending scenes.
  EXPECT_EQ(all.size(), 40u);
  for (const auto& name : all) EXPECT_TRUE(engine.HasScene(name)) << name;
  EXPECT_FALSE(engine.HasScene("Scene Stage 40"));
  EXPECT_FALSE(engine.HasScene("Scene Stage 0"));
}

TEST(SceneNames, AStageWithoutASceneLeadsToTheTownWithALogLine) {
  Log log;
  EXPECT_EQ(SceneNames::StageSceneOrTown(42, log), "Scene Stage Town");
  EXPECT_TRUE(log.Contains("stage 42 has no scene"));
  EXPECT_EQ(SceneNames::StageSceneOrTown(42 - 7, log), "Scene Stage 35");
}

}  // namespace
}  // namespace mk::stagetest
