// Where the stage scene puts the character: the arrival table, a drawn corner, and the
// stage's own first arrival point for stages that keep the scene's placement.
#include <gtest/gtest.h>

#include "engine/random.h"
#include "field/field_scene.h"
#include "field/map_stage_map.h"
#include "field/map_stages.h"

namespace mk {
namespace {

TEST(StageStartPoint, FollowsTheArrivalTableAndDrawsCorners) {
  struct Case {
    int32_t stage, prevStage;
    int32_t corner;  // the scripted draw; -1: none
    Vec2 expected;
  };
  const Case cases[] = {
      {0, 1, -1, {8.8f, -8}},         // the town from anywhere
      {10, 56, -1, {1.59f, -9.95f}},  // beside the gate it came through
      {1, 0, 2, {1.5f, -2}},          // the third of the map's corners
      {1, 0, 3, {1.5f, -18}},
      {36, 0, -1, {1.36f, -8.5f}},  // keeps the scene's place: its first arrival point
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "stage " << c.stage << " from " << c.prevStage);
    const StageMap map = LoadStageMap(c.stage);
    Random random(1);
    if (c.corner >= 0) random.Script({static_cast<double>(c.corner)});
    const Vec2 at = StageStartPoint(map, c.stage, c.prevStage, random);
    EXPECT_FLOAT_EQ(at.x, c.expected.x);
    EXPECT_FLOAT_EQ(at.y, c.expected.y);
    EXPECT_EQ(random.ScriptedLeft(), 0u);
    EXPECT_TRUE(map.IsWalkable(at)) << at.x << ", " << at.y;
  }
}

}  // namespace
}  // namespace mk
