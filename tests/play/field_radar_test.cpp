// Walking fills the radar, standing does not; the tick's clock, mana and radar; the encounter and
// the boss battles it starts.
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/input/joystick.h"
#include "engine/random.h"
#include "engine/ui/widgets.h"
#include "field/field_part.h"
#include "play/play_fixture.h"
#include "records/balance.h"
#include "records/qm_const.h"

namespace mk::playtest {
namespace {

// Runs the field's tick, either through harness frames or by calling CheckMonsterRadar directly,
// and checks what one tick does to the radar, clock, mana, skill gauges and encounters. Enter
// loads a stage and then puts the shared statics into a known walking state, so it has to come
// before a test's own settings. Tests that reach a random draw script the values in the order the
// code takes them, and ScriptedLeft of 0 shows that all of them were used. The later tests start
// boss battles and move or hide bosses without walking to them.
class FieldRadarTest : public PlayTest {
 protected:
  ScenePlayUI& Enter(int32_t stage) {
    // The statics are set after the stage has loaded, so whatever the loading leaves in them
    // cannot shift the counts a test expects.
    ScenePlayUI& ui = EnterStage(stage);
    statics().MonsterRadarIndicator = 0;
    statics().SetPanelOpen(false);
    statics().IsJoystick = true;
    return ui;
  }
  Joystick& stick() { return *scene().Find("Movement")->GetComponent<Joystick>(); }
};

// Each walking frame adds exactly one to the radar, so ten frames give 10. Every later phase must
// leave that 10 alone.
TEST_F(FieldRadarTest, StandingStillNeverCountsWalkingDoes) {
  ScenePlayUI& ui = Enter(1);
  harness->Frames(30);  // joystick at rest, no finger
  EXPECT_EQ(statics().MonsterRadarIndicator, 0);

  // A key or stick holds the joystick as a finger does.
  stick().SetAxes(0, 1);
  harness->Frames(10);
  EXPECT_EQ(statics().MonsterRadarIndicator, 10);
  stick().Release();
  harness->Frames(10);
  EXPECT_EQ(statics().MonsterRadarIndicator, 10);

  // A finger on the screen with the stick at rest does not walk.
  engine().input().TouchDown(0, {300, 0});
  harness->Frames(10);
  EXPECT_EQ(statics().MonsterRadarIndicator, 10);
  engine().input().TouchUp(0);
  harness->Frames(2);

  // Locked by a panel: nothing moves, nothing counts.
  statics().SetPanelOpen(true);
  stick().SetAxes(1, 0);
  SceneObject& character = *ui.field().character();
  // The stick pushes along x only, so comparing x is enough to show that the character stood
  // still.
  const Vec3 before = character.localPosition();
  harness->Frames(10);
  EXPECT_EQ(statics().MonsterRadarIndicator, 10);
  EXPECT_EQ(character.localPosition().x, before.x);
}

// The last scene may have been left with a panel open (the town's world map) and a radar half
// full: a new stage starts walkable and empty all the same.
TEST_F(FieldRadarTest, AStageStartsWithTheRadarUnlockedAndEmpty) {
  // 57 and the open panel are leftovers planted before the load. Both a stage with monsters and
  // the town must clear them.
  for (const int32_t stage : {1, 0}) {
    SCOPED_TRACE(stage);
    statics().SetPanelOpen(true);
    statics().MonsterRadarIndicator = 57;
    EnterStage(stage);
    EXPECT_TRUE(statics().CharacterMayMove());
    EXPECT_EQ(statics().MonsterRadarIndicator, 0);
  }
}

TEST_F(FieldRadarTest, TouchControlCountsWhileTheFingerStaysDown) {
  ScenePlayUI& ui = Enter(1);
  // Overrides the joystick mode that Enter has just set.
  statics().IsJoystick = false;
  SceneObject& character = *ui.field().character();
  const Vec3 start = character.localPosition();
  engine().input().TouchDown(0, {0, -300});  // below the character
  harness->Frames(1);                        // the touch begins: no step yet
  EXPECT_EQ(statics().MonsterRadarIndicator, 0);
  // The frame that begins the touch does not count, so these 20 frames give exactly 20 and not 21.
  harness->Frames(20);  // held still: the stationary phase walks on
  EXPECT_EQ(statics().MonsterRadarIndicator, 20);
  EXPECT_LT(character.localPosition().y, start.y);
  engine().input().TouchUp(0);
  harness->Frames(5);
  EXPECT_EQ(statics().MonsterRadarIndicator, 20);
}

TEST_F(FieldRadarTest, RadarDivisorIsClampedBetween20And190) {
  ScenePlayUI& ui = Enter(1);
  // The highest level below is 38 / 20 = 1.9, far under 1000, so no case can start an encounter.
  statics().MonsterEncounterCurrentMax = 1000;  // read the level only
  struct Case {
    float gauge, divisor;
  };
  // The divisor is 100 minus the gauge, held within 20 and 190. Gauge 80 gives 20 exactly, 200
  // would give -100 and stops at 20, -50 gives 150, and -200 would give 300 and stops at 190.
  for (const Case c :
       {Case{0, 100}, Case{80, 20}, Case{200, 20}, Case{-50, 150}, Case{-200, 190}}) {
    slot().EQUIP_ATTR_MONSTER_GAUGE = c.gauge;
    statics().MonsterRadarIndicator = 38;
    world().random().Script({0.0});  // no noise
    ui.field().CheckMonsterRadar();
    EXPECT_FLOAT_EQ(ui.field().radarLevel(), 38 / c.divisor) << "gauge " << c.gauge;
  }
}

TEST_F(FieldRadarTest, ThresholdStartsAnEncounterNoiseIncluded) {
  ScenePlayUI& ui = Enter(1);
  slot().EQUIP_ATTR_MONSTER_GAUGE = 0;
  statics().MonsterEncounterCurrentMax = 0.8f;
  // With gauge 0 the divisor is 100, so 77 reads as 0.77 before noise.
  statics().MonsterRadarIndicator = 77;
  prefs().CURRENT_ZONE_LEVEL = 0;
  world().random().Script({0.0});  // 0.77 < 0.78
  ui.field().CheckMonsterRadar();
  EXPECT_EQ(ui.field().encounterCount(), 0);

  // Noise past 0.78, the level, then the picture.
  const int32_t level = Balance::MonsterLvByZoneLv(world(), slot().ZoneLv);
  // 0.77 + 0.015 = 0.785 passes 0.78. The level was worked out before the script was loaded and is
  // fed in as the second draw, so MobLV can be compared with it.
  world().random().Script({0.015, static_cast<double>(level), 7.0});
  // A value no encounter would give, so a leftover level cannot pass the check.
  slot().MobLV = -1;
  ui.field().CheckMonsterRadar();
  EXPECT_EQ(ui.field().encounterCount(), 1);
  EXPECT_EQ(slot().MobLV, level);
  EXPECT_EQ(ui.mobDEF, 0);
  EXPECT_EQ(ui.field().battleClassKey(), "lblBattleClass_Gheto");
  EXPECT_EQ(world().random().ScriptedLeft(), 0u);

  // A running battle ticks its gauges instead of the radar.
  ui.isBattleOver = false;
  ui.field().CheckMonsterRadar();
  EXPECT_EQ(ui.field().encounterCount(), 1);
}

TEST_F(FieldRadarTest, ZoneLevelPicksClassAndArmour) {
  ScenePlayUI& ui = Enter(1);
  // With a threshold of 0, an empty radar and zero noise are already enough for an encounter in
  // every case.
  statics().MonsterEncounterCurrentMax = 0;
  struct Case {
    int32_t zone;
    double armourDraw;  // < 0: none drawn
    const char* key;
  };
  // Zones 1 to 4 draw an armour value after the picture. Zone 0 draws none and ends with armour 0,
  // and zone 5, past the table, behaves like zone 0.
  const Case cases[] = {
      {0, -1, "lblBattleClass_Gheto"},       {1, 4, "lblBattleClass_MediumMonster"},
      {2, 10.5, "lblBattleClass_HighClass"}, {3, 15, "lblBattleClass_EpicMonster"},
      {4, 40, "lblWorldBossType2"},          {5, -1, "lblBattleClass_Gheto"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zone);
    // Back to walking after the last case's encounter opened a battle.
    ui.isBattleOver = true;
    statics().SetPanelOpen(false);
    prefs().CURRENT_ZONE_LEVEL = c.zone;
    const int32_t level = Balance::MonsterLvByZoneLv(world(), slot().ZoneLv);
    world().random().Script({0.0, static_cast<double>(level), 49.0});
    if (c.armourDraw >= 0) world().random().ScriptValue(c.armourDraw);
    // Starts at -1 so that the 0 expected for zones 0 and 5 must have been written by the
    // encounter.
    ui.mobDEF = -1;
    ui.field().CheckMonsterRadar();
    EXPECT_FLOAT_EQ(ui.mobDEF, c.armourDraw >= 0 ? static_cast<float>(c.armourDraw) : 0);
    EXPECT_EQ(ui.field().battleClassKey(), c.key);
    EXPECT_EQ(world().random().ScriptedLeft(), 0u);
  }
}

TEST_F(FieldRadarTest, TownAndMazeNeverEncounterButClockAndManaRun) {
  for (int32_t stage : {0, 9}) {
    SCOPED_TRACE(stage);
    ScenePlayUI& ui = Enter(stage);
    slot().LV = 20;
    ASSERT_GT(slot().MPMAX_FINAL(), 0);
    slot().MP = 0;
    // Far above any threshold, so only the kind of stage can be what holds the encounter back.
    statics().MonsterRadarIndicator = 100000;
    ui.ddTime = 0;
    ui.field().ddTimeCount = 0;
    // 21 ticks make one stage second, so 42 ticks move the town's clock by 2 and leave 600 - 2 =
    // 598. The maze's ddTime stays at 0. ddTimeCount is zeroed first, as a part-filled second
    // would shift the result.
    for (int i = 0; i < 42; ++i) ui.field().CheckMonsterRadar();
    EXPECT_EQ(ui.field().encounterCount(), 0);
    EXPECT_GT(slot().MP, 0);
    EXPECT_EQ(ui.ddTime, stage == 0 ? 2 : 0);
    if (stage == 0) {
      EXPECT_EQ(ui.field().ddRemainTime, 598);
    }
  }
}

TEST_F(FieldRadarTest, MurkholdFloorsEndAfterSixHundredStageSeconds) {
  ScenePlayUI& ui = Enter(6);
  statics().SetPanelOpen(true);
  // 599 seconds of 21 ticks leave one second on the clock. It runs although the open panel locks
  // walking.
  for (int i = 0; i < 21 * 599; ++i) ui.field().CheckMonsterRadar();
  EXPECT_EQ(ui.field().ddRemainTime, 1);
  // A battle is opened for the last second to show that the clock running out also ends it.
  ui.isBattleOver = false;
  for (int i = 0; i < 21; ++i) ui.field().CheckMonsterRadar();
  EXPECT_EQ(ui.field().ddRemainTime, 0);
  EXPECT_TRUE(ui.isBattleOver);
}

TEST_F(FieldRadarTest, SkillGaugesGrowByColourAndAreNotCapped) {
  ScenePlayUI& ui = Enter(1);
  statics().SetPanelOpen(true);
  // One gauge just under full, one half full, one empty and one past full. With a step of 1 the
  // first goes to 0.99 + 0.015 = 1.005, so growth may overshoot 1, while a gauge already past 1
  // gets nothing more.
  ui.skillGauge = {0.99f, 0.5f, 0, 1.2f};
  const float step = slot().COOL_DOWN_FINAL() + 1;
  ui.field().CheckMonsterRadar();
  EXPECT_FLOAT_EQ(ui.skillGauge[0], 0.99f + step * 0.015f);
  EXPECT_FLOAT_EQ(ui.skillGauge[1], 0.5f + step * 0.01f);
  EXPECT_FLOAT_EQ(ui.skillGauge[2], step * 0.02f);
  EXPECT_FLOAT_EQ(ui.skillGauge[3], 1.2f);  // full: waits for its skill
}

TEST_F(FieldRadarTest, BossLevelDependsOnTheKindOfStage) {
  ScenePlayUI& ui = Enter(1);
  slot().ArmendisCount = 1;
  slot().CURRENT_DIFF_HUNTER = 2;
  slot().CURRENT_DIFF_DD = 3;
  struct Case {
    int32_t stage, boss, level;
    const char* key;
  };
  // Each level is a base for the boss, plus 30 in every row, plus an extra set by the stage: 8 on
  // stages 1 and 7, 9 on stages 6 and 9, none on 8, 80 and 81. Boss 8 appears twice to show this,
  // with 209 on stage 9 and 200 on stage 8.
  const Case cases[] = {{1, 0, 16 + 30 + 8, "lblBattleClass_Master"},
                        {7, 6, 123 + 30 + 8, "lblBattleClass_AnotherKing"},
                        {6, 5, 108 + 30 + 9, "lblBattleClass_RedDragon"},
                        {9, 8, 170 + 30 + 9, "lblBattleClass_DevilKing"},
                        {8, 8, 170 + 30, "lblBattleClass_DevilKing"},
                        {80, 11, 530 + 30, "lblBattleClass_FatalGhost"},
                        {81, 17, 666 + 30, "lblBattleClass_LordofHere"}};
  int32_t battles = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stage);
    // Only the stored stage index changes. The scene stays the one loaded for stage 1.
    prefs().CURRENT_STAGE_IDX = c.stage;
    ui.field().StartBossBattle(c.boss);
    EXPECT_EQ(slot().MobLV, c.level);
    EXPECT_EQ(ui.field().battleClassKey(), c.key);
    EXPECT_EQ(ui.field().bossBattleCount(), ++battles);
  }
  // Outside the table nothing happens.
  ui.field().StartBossBattle(18);
  EXPECT_EQ(ui.field().bossBattleCount(), battles);
}

TEST_F(FieldRadarTest, BossNeverReturnsToTheCornerItLeaves) {
  ScenePlayUI& ui = Enter(1);
  ASSERT_NE(ui.goBossObj, nullptr);
  EXPECT_EQ(ui.goBossObj->name(), "Boss 1");
  ui.lastBossPos = 2;
  // The boss last stood at 2, so both draws of 2 are rejected and the third, 1, is taken. An empty
  // script afterwards proves the redraws happened.
  world().random().Script({2, 2, 1});
  ui.field().SetBoss_RePosition();
  EXPECT_EQ(ui.lastBossPos, 1);
  EXPECT_EQ(world().random().ScriptedLeft(), 0u);
  EXPECT_TRUE(ui.goBossObj->activeSelf());
  EXPECT_EQ(ui.goBossObj->localPosition().x, ui.vtStartPos[1].x);
  EXPECT_EQ(ui.goBossObj->localPosition().y, ui.vtStartPos[1].y);
}

TEST_F(FieldRadarTest, ThirdDevilAppearsOnceBothOthersFellInEitherOrder) {
  // The stage is entered afresh for each order, which brings back the bosses hidden in the
  // previous round.
  for (const auto order : {std::array<int32_t, 2>{7, 8}, std::array<int32_t, 2>{8, 7}}) {
    ScenePlayUI& ui = Enter(8);
    ASSERT_NE(ui.goBossObj, nullptr);
    EXPECT_EQ(ui.goBossObj->name(), "Boss 10");
    EXPECT_FALSE(ui.goBossObj->activeSelf());
    ui.field().HideBoss(order[0]);
    EXPECT_FALSE(ui.goBossObj->activeSelf());
    // Boss indices start at 0 and object names at 1, so index 7 is "Boss 8" and index 8 is "Boss
    // 9".
    EXPECT_FALSE(scene().Find(order[0] == 7 ? "Boss 8" : "Boss 9")->activeSelf());
    ui.field().HideBoss(order[1]);
    EXPECT_TRUE(ui.goBossObj->activeSelf());
    EXPECT_FALSE(scene().Find("Boss 8")->activeSelf());
    EXPECT_FALSE(scene().Find("Boss 9")->activeSelf());
  }
}

}  // namespace
}  // namespace mk::playtest
