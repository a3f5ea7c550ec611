// The world map's stage locks and difficulties, and the act-2 difficulty panel.
#include <gtest/gtest.h>

#include "engine/ui/widgets.h"
#include "field/field_part.h"
#include "play/play_fixture.h"
#include "records/qm_const.h"
#include "stage/play/qm_const_state.h"

namespace mk::playtest {
namespace {

// The tests drive the field part in two ways, by direct calls to TogglePanelWorldMap and
// SelectDifficulty and by button names sent through OnClicked. They then read the outcome from the
// save slot, the preferences, QmConstState and the scene objects. A stage button only records a
// choice and opens the confirm panel. The stage index changes on the "Yes" click, or at once for
// an act-2 difficulty.
class WorldMapTest : public PlayTest {
 protected:
  bool Visible(const std::string& name) { return scene().Find(name)->activeSelf(); }
  QmConstState& consts() { return world().Get<QmConstState>(); }
};

TEST_F(WorldMapTest, StageButtonOpensOnlyOnceTheBossBeforeItFell) {
  struct Case {
    std::vector<bool> unlock;
    int32_t button;
    bool opens;
  };
  // Button n depends on WORLDMAP_UNLOCK[n - 2] alone, and button 1 on no flag. So {false, true,
  // false, false} opens button 3 although the first flag is missing, while {true, false, true,
  // true} refuses it.
  const Case cases[] = {
      {{false, false, false, false}, 1, true}, {{false, false, false, false}, 2, false},
      {{true, false, false, false}, 2, true},  {{false, true, false, false}, 3, true},
      {{true, false, true, true}, 3, false},   {{true, true, true, true}, 5, true},
      {{true, true, true, false}, 5, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "button " << c.button);
    ScenePlayUI& ui = EnterStage(0, 1);
    slot().WORLDMAP_UNLOCK = c.unlock;
    // Cleared first, so that a refused click can be seen to leave it at 0.
    consts().selectedWorldMapStage = 0;
    // The locks are set when the panel opens, so the unlock flags must be stored before this call.
    ui.field().TogglePanelWorldMap(true);
    // The lock on the button shows exactly when the button refuses.
    EXPECT_EQ(Visible("goWorldMapLock[" + std::to_string(c.button - 1) + "]"), !c.opens);
    ui.OnClicked("Sprite Stage Prog " + std::to_string(c.button));
    EXPECT_EQ(Visible("panelWorldMapConfirm"), c.opens);
    EXPECT_EQ(consts().selectedWorldMapStage, c.opens ? c.button : 0);
  }
}

TEST_F(WorldMapTest, ConfirmingLoadsTheChosenStage) {
  ScenePlayUI& ui = EnterStage(0, 1);
  slot().BOSS_HUNTER_QUEST = {1, 0, 0, 0, 0};
  ui.field().TogglePanelWorldMap(true);
  EXPECT_TRUE(Visible("goWorldMapCheck[0]"));
  EXPECT_FALSE(Visible("goWorldMapCheck[1]"));
  // Button numbers start at 1 and stored difficulties at 0. The picture name carries the button's
  // number, 6, not the index 5.
  ui.OnClicked("Sprite Diff 6");
  ui.OnClicked("Sprite Stage Prog 1");
  EXPECT_EQ(scene().Find("sprSelectedDifficulty")->GetComponent<Sprite>()->spriteName,
            "difficulty_6");
  // Declining drops only the confirm panel; the same stage can be picked again straight away.
  ui.OnClicked("Sprite Difficulty No");
  EXPECT_FALSE(Visible("panelWorldMapConfirm"));
  ui.OnClicked("Sprite Stage Prog 1");
  ui.OnClicked("Sprite Difficulty Yes");
  EXPECT_EQ(prefs().CURRENT_STAGE_IDX, 1);
  // The stage index is already stored by the click, but the scene change needs a frame to show.
  harness->Frames(1);
  EXPECT_EQ(harness->SceneName(), "Scene Loading");
}

TEST_F(WorldMapTest, DifficultyCopiesItsRowAndOpeningReselectsTheStoredOne) {
  ScenePlayUI& ui = EnterStage(0, 1);
  for (int32_t d = 0; d < 7; ++d) {
    ui.field().SelectDifficulty(d);
    const size_t i = static_cast<size_t>(d);
    EXPECT_EQ(slot().CURRENT_DIFF_HUNTER, d);
    // Exact float comparison works here because the row's values are copied, not computed.
    EXPECT_EQ(slot().DIFF_BUFF_GOLD_BOOST, QmConst::DIFF_GOLD_BOOST[i]);
    EXPECT_EQ(slot().DIFF_BUFF_XP_BOOST, QmConst::DIFF_XP_BOOST[i]);
    EXPECT_EQ(slot().DIFF_BUFF_LUCK_BOOST, QmConst::DIFF_LUCK_BOOST[i]);
    EXPECT_EQ(slot().DIFF_STAT_MOB_HP, QmConst::DIFF_STAT_MOB_HP[i]);
    EXPECT_EQ(slot().DIFF_STAT_MOB_ATK, QmConst::DIFF_STAT_MOB_ATK[i]);
  }
  // Left at 4 by act 2 with act-2 factors: opening the map restores the world-map row 4.
  slot().CURRENT_DIFF_HUNTER = 4;
  slot().DIFF_STAT_MOB_HP = 14.2f;
  ui.field().TogglePanelWorldMap(true);
  // Stored difficulty 4 belongs to button 5.
  EXPECT_TRUE(scene().Find("Sprite Diff 5")->GetComponent<Toggle>()->value);
  EXPECT_EQ(slot().DIFF_STAT_MOB_HP, QmConst::DIFF_STAT_MOB_HP[4]);
  EXPECT_EQ(scene().Find("lblSelectedDifficulty")->GetComponent<Label>()->plainText(), "Nightmare");
  EXPECT_EQ(scene().Find("lblSelectedAdvantage")->GetComponent<Label>()->plainText(),
            "XP +175%  Gold +175%  Luck +12%");
  EXPECT_FALSE(statics().CharacterMayMove());
}

TEST_F(WorldMapTest, Act2DifficultyNeedsItsLevelAndKeepsTheGoldBoost) {
  struct Case {
    int32_t lv;
    bool portal;
    int32_t stage, prev;  // stage 0: refused
  };
  // Level 499 is refused and 500 accepted. Without the portal the stage becomes 10 and the
  // previous stage stays 1; with it they become 80 and 79.
  const Case cases[] = {{499, false, 0, 1}, {500, false, 10, 1}, {500, true, 80, 79}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.lv << (c.portal ? " portal" : ""));
    ScenePlayUI& ui = EnterStage(0, 1);
    prefs().CURRENT_STAGE_IDX = 0;
    prefs().PREV_STAGE_IDX = 1;
    slot().LV = c.lv;
    // The starting values differ from what an accepted click writes: button 3 stores difficulty 2
    // and an XP boost of 2.0. A refusal therefore shows as 5 and 2.5 left in place.
    slot().CURRENT_DIFF_HUNTER = 5;
    slot().DIFF_BUFF_GOLD_BOOST = 2.5f;
    slot().DIFF_BUFF_XP_BOOST = 2.5f;
    consts().IsPortal = c.portal;
    ui.OnClicked("Sprite Act2 Diff 3");
    EXPECT_EQ(prefs().CURRENT_STAGE_IDX, c.stage);
    EXPECT_EQ(prefs().PREV_STAGE_IDX, c.prev);
    EXPECT_EQ(slot().DIFF_BUFF_GOLD_BOOST, 2.5f);
    EXPECT_EQ(slot().CURRENT_DIFF_HUNTER, c.stage ? 2 : 5);
    EXPECT_EQ(slot().DIFF_BUFF_XP_BOOST, c.stage ? 2.0f : 2.5f);
    if (c.stage) {
      EXPECT_EQ(slot().DIFF_STAT_MOB_HP, 4.1f);
      EXPECT_EQ(slot().DIFF_STAT_MOB_ATK, 2.5f);
      EXPECT_EQ(consts().selectedWorldMapStage, c.stage);
    }
  }
}

TEST_F(WorldMapTest, NextPhaseOnlyTalks) {
  ScenePlayUI& ui = EnterStage(0, 1);
  // Both levels must give the same result: the stage index stays 0 and the character is not
  // locked.
  for (int32_t lv : {99, 100}) {
    slot().LV = lv;
    ui.OnClicked("Sprite Next Phase");
    EXPECT_EQ(prefs().CURRENT_STAGE_IDX, 0);
    EXPECT_TRUE(statics().CharacterMayMove());
  }
}

}  // namespace
}  // namespace mk::playtest
