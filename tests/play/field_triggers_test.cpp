// The trigger table of the field: refusals change nothing, the rows with conditions act at their
// thresholds, tutorial notes show by their steps.
#include <gtest/gtest.h>

#include "engine/ui/widgets.h"
#include "field/field_part.h"
#include "field/map_triggers.h"
#include "localization/localization_helper.h"
#include "play/play_fixture.h"
#include "records/qm_const.h"
#include "stage/play/qm_const_state.h"

namespace mk::playtest {
namespace {

// Hands scene objects straight to the field's trigger handler, which picks its action by the
// object's name, and checks the resulting stage index, panels, movement lock and saved counters.
// No walking or physics is involved, so each test decides exactly when an area is entered or left.
// Cases that could disturb each other reload the stage first, because an open panel or a changed
// stage index would otherwise carry over. The last tests cover the tutorial notes and the closing
// of information panels.
class FieldTriggerTest : public PlayTest {
 protected:
  ScenePlayUI& Town() {
    ScenePlayUI& ui = EnterStage(0, 1);
    statics().SetPanelOpen(false);
    return ui;
  }
  void EnterArea(ScenePlayUI& ui, const char* name) {
    SceneObject* o = scene().Find(name);
    // A missing area is a test failure, but the assertion returns from this helper only and the
    // calling test carries on.
    ASSERT_NE(o, nullptr) << name;
    ui.field().OnFieldTriggerEnter(*o);
  }
  // The object must exist in the scene, as the result of Find is used unchecked.
  bool Visible(const char* name) { return scene().Find(name)->activeSelf(); }
};

TEST_F(FieldTriggerTest, LevelGatedRowsRefuseBelowAndActAtTheirLevel) {
  struct Case {
    const char* area;
    int32_t lv;
    bool acts;
  };
  // Each area is tried one level below its limit and exactly at it: 50, 100 and 250.
  const Case cases[] = {{"NPC Maze", 49, false}, {"NPC Maze", 50, true}, {"AREA 5", 99, false},
                        {"AREA 5", 100, true},   {"PORTAL", 249, false}, {"PORTAL", 250, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.area << " at " << c.lv);
    ScenePlayUI& ui = Town();
    slot().LV = c.lv;
    // Preset to the opposite of what the row should leave behind, true for the road and false for
    // the portal, so the later check passes only if the row writes it.
    world().Get<QmConstState>().IsPortal = std::string_view(c.area) == "AREA 5";
    EnterArea(ui, c.area);
    if (std::string_view(c.area) == "NPC Maze") {
      EXPECT_EQ(prefs().CURRENT_STAGE_IDX, c.acts ? 9 : 0);
    } else {
      EXPECT_EQ(Visible("panelAct2Diff"), c.acts);
      EXPECT_EQ(!statics().CharacterMayMove(), c.acts);
      // The portal remembers how the panel was opened; the road east does too.
      if (c.acts) {
        EXPECT_EQ(world().Get<QmConstState>().IsPortal, std::string_view(c.area) == "PORTAL");
      }
    }
  }
}

// A name in the maps' vocabulary that the field's table of town people lacks would do nothing.
TEST_F(FieldTriggerTest, EveryTownNpcHoldsTheCharacterOrLeavesTheTown) {
  for (std::string_view npc : kNpcTriggerNames) {
    SCOPED_TRACE(npc);
    ScenePlayUI& ui = Town();
    // Level 50 is just enough for "NPC Maze", which would otherwise refuse and fail the check.
    slot().LV = 50;
    prefs().CURRENT_STAGE_IDX = 0;
    // A string_view need not end in a null character, so it is copied into a string that lives
    // until the call returns.
    EnterArea(ui, std::string(npc).c_str());
    EXPECT_TRUE(!statics().CharacterMayMove() || prefs().CURRENT_STAGE_IDX != 0);
  }
}

TEST_F(FieldTriggerTest, GateRemembersTheStageItLeaves) {
  ScenePlayUI& ui = EnterStage(10, 0);
  prefs().CURRENT_STAGE_IDX = 10;
  // The number in the gate's name is the stage it leads to.
  EnterArea(ui, "GATE 56");
  EXPECT_EQ(prefs().PREV_STAGE_IDX, 10);
  EXPECT_EQ(prefs().CURRENT_STAGE_IDX, 56);
}

TEST_F(FieldTriggerTest, ZonesSetTheLevelAndLeavingAnyResetsIt) {
  ScenePlayUI& ui = EnterStage(1, 0);
  SceneObject& zone = *scene().Find("ZONE 3");
  ui.field().OnFieldTriggerEnter(zone);
  EXPECT_EQ(prefs().CURRENT_ZONE_LEVEL, 3);
  ui.field().OnFieldTriggerExit(*scene().Find("Boss 1"));  // not a zone
  EXPECT_EQ(prefs().CURRENT_ZONE_LEVEL, 3);
  ui.field().OnFieldTriggerExit(zone);
  EXPECT_EQ(prefs().CURRENT_ZONE_LEVEL, 0);
}

TEST_F(FieldTriggerTest, MazeRewardPaysTicketsOnceThenGold) {
  ScenePlayUI& ui = EnterStage(9, 0);
  common().MAZE_SUCCESS = 0;
  SceneObject& reward = *scene().Find("Maze Reward");
  ui.field().OnFieldTriggerEnter(reward);
  EXPECT_EQ(common().MAZE_SUCCESS, 9);
  EXPECT_TRUE(reward.pendingDestroy());

  // The saved count survives the reload while the scene gets a new reward object. With 9 already
  // stored, the second touch must leave the count alone yet still use up the reward.
  ScenePlayUI& again = EnterStage(9, 0);
  SceneObject& second = *scene().Find("Maze Reward");
  again.field().OnFieldTriggerEnter(second);
  EXPECT_EQ(common().MAZE_SUCCESS, 9);
  EXPECT_TRUE(second.pendingDestroy());
}

TEST_F(FieldTriggerTest, MazeDecoysAreTakenAndTheExitLeadsHome) {
  ScenePlayUI& ui = EnterStage(9, 0);
  SceneObject* fake = scene().Find("Maze Exit Fake");
  ASSERT_NE(fake, nullptr);
  // Touching the decoy takes two random draws, and both must be gone afterwards.
  world().random().Script({2, 4});
  ui.field().OnFieldTriggerEnter(*fake);
  EXPECT_TRUE(fake->pendingDestroy());
  EXPECT_EQ(world().random().ScriptedLeft(), 0u);
  EnterArea(ui, "Maze Exit");
  EXPECT_EQ(prefs().CURRENT_STAGE_IDX, 0);
}

TEST_F(FieldTriggerTest, NamesOutsideTheTableDoNothing) {
  ScenePlayUI& ui = Town();
  // Near misses of real names: a number past the end, a gate without a number, a box of an
  // unlisted kind. "Boss 19" would be index 18, the first one outside the boss table.
  for (const char* name : {"Boss 19", "GATE x", "ZONE 6", "Box7(Clone)", "Sprite Quit"}) {
    SceneObject& o = scene().CreateObject(name);
    ui.field().OnFieldTriggerEnter(o);
    EXPECT_FALSE(o.pendingDestroy()) << name;
  }
  EXPECT_EQ(ui.field().bossBattleCount(), 0);
  EXPECT_EQ(prefs().CURRENT_STAGE_IDX, 0);
  EXPECT_TRUE(statics().CharacterMayMove());
}

TEST_F(FieldTriggerTest, SpawnedBoxesOpenAndGo) {
  ScenePlayUI& ui = EnterStage(1, 0);
  for (const char* name : {"Box3(Clone)", "BoxRed(Clone)"}) {
    SceneObject& box = scene().CreateObject(name);
    ui.field().OnFieldTriggerEnter(box);
    EXPECT_TRUE(box.pendingDestroy()) << name;
  }
}

TEST_F(FieldTriggerTest, TutorialAreasFollowTheirSteps) {
  struct Case {
    int32_t area, step1, step2;
    bool shown;
    int32_t after1, after2;
  };
  // The steps are K0PN[1] and K0PN[2]. Areas 0 and 1 advance the first from 0 to 1 and from 1 to
  // 2, and area 2 advances the second from 0 to 1. Area 3 needs the second at 1 and leaves it
  // there, while area 4 shows its note without changing either. The rows marked false have the
  // wrong step and must change nothing.
  const Case cases[] = {{0, 0, 0, true, 1, 0},  {0, 1, 0, false, 1, 0}, {1, 1, 0, true, 2, 0},
                        {1, 0, 0, false, 0, 0}, {2, 0, 0, true, 0, 1},  {2, 0, 1, false, 0, 1},
                        {3, 0, 1, true, 0, 1},  {3, 0, 0, false, 0, 0}, {4, 2, 2, true, 2, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "area " << c.area << " steps " << c.step1 << c.step2);
    ScenePlayUI& ui = Town();
    common().K0PN = {0, c.step1, c.step2, 0, 0};
    ui.field().CheckTutorialArea(c.area);
    EXPECT_EQ(Visible("panelTutorial"), c.shown);
    EXPECT_EQ(common().K0PN[1], c.after1);
    EXPECT_EQ(common().K0PN[2], c.after2);
    if (c.shown) {
      EXPECT_EQ(scene().Find("lblNPCTutorial")->GetComponent<Label>()->text,
                LocalizationHelper::Localize(world(), "Tutorial" + std::to_string(c.area)));
    }
  }
}

TEST_F(FieldTriggerTest, InformationPanelsLockTheRadarAndSlideAway) {
  ScenePlayUI& ui = Town();
  EnterArea(ui, "NPC Tutorial");
  EXPECT_TRUE(Visible("panelTutorial"));
  EXPECT_FALSE(statics().CharacterMayMove());
  EXPECT_EQ(scene().Find("lblNPCTutorial")->GetComponent<Label>()->plainText(),
            LocalizationHelper::Localize(world(), "lblNPCTutorial"));
  ui.OnClicked("Sprite NPC Tutorial OK");
  // The panel takes time to slide out, so its visibility and the movement lock are checked only
  // after a second has passed.
  harness->Wait(1.0);
  EXPECT_FALSE(Visible("panelTutorial"));
  EXPECT_TRUE(statics().CharacterMayMove());

  // Opened in the same scene, so the first panel must have closed properly for this one to work.
  EnterArea(ui, "NPC Weapon");
  EXPECT_TRUE(Visible("panelWeapon"));
  ui.OnClicked("Sprite NPC Weapon OK");
  harness->Wait(1.0);
  EXPECT_FALSE(Visible("panelWeapon"));
}

}  // namespace
}  // namespace mk::playtest
