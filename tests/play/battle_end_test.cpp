// The end of a battle: the victory's stage-kind branches, drops, the level-up loop, giving up and
// the result panel's confirmation.
#include <gtest/gtest.h>

#include <functional>

#include "engine/format.h"
#include "engine/ui/widgets.h"
#include "localization/localization_helper.h"
#include "play/battle_fixture.h"
#include "progression/skill_tree_part.h"
#include "records/balance.h"
#include "stage/play/stage_frame.h"

namespace mk::playtest {
namespace {

TEST_F(BattleTest, BossVictoryProgressByStageKind) {
  struct Case {
    const char* what;
    int32_t stage, bossIdx, character;
    std::function<void()> before;
    std::function<void(ScenePlayUI&)> check;
  };
  const Case cases[] = {
      {"hunting stage 2", 2, 1, 1, []() {},
       [this](ScenePlayUI& ui) {
         EXPECT_EQ(slot().BOSS_HUNTER_QUEST[1], 1);
         EXPECT_TRUE(slot().WORLDMAP_UNLOCK[1]);
         EXPECT_NE(ui.battle().currentGOBoss, nullptr) << "the roaming boss keeps its picture";
       }},
      {"third devil with the knight", 8, 9, 1, []() {},
       [this](ScenePlayUI&) {
         EXPECT_EQ(slot().KNIGHT_JOB, 7);
         EXPECT_EQ(slot().CAT_JOB, 0);
       }},
      {"first devil", 8, 7, 1, [this]() { slot().KNIGHT_JOB = 0; },
       [this](ScenePlayUI& ui) {
         EXPECT_EQ(ui.battle().currentGOBoss, nullptr);
         EXPECT_EQ(slot().KNIGHT_JOB, 0);
       }},
      {"tenth Armendis kill", 81, 17, 1, [this]() { slot().ArmendisCount = 9; },
       [this](ScenePlayUI& ui) {
         EXPECT_EQ(slot().ArmendisCount, 10);
         EXPECT_TRUE(state().Armendis);
         EXPECT_EQ(ui.battle().currentGOBoss, nullptr);
       }},
      {"forty-first Armendis kill", 81, 17, 1,
       [this]() {
         slot().ArmendisCount = 40;
         state().Armendis = false;
       },
       [this](ScenePlayUI&) {
         EXPECT_EQ(slot().ArmendisCount, 41);
         EXPECT_FALSE(state().Armendis);
       }},
      {"world-boss floor of kind 4", 0, 12, 1, [this]() { common().WORLDRANK_TIER = 4; },
       [this](ScenePlayUI& ui) {
         EXPECT_EQ(common().WORLDRANK_TIER, 5);
         EXPECT_TRUE(ui.battle().showWorldBossClassUp);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScenePlayUI& ui = Fight(c.stage, c.character);
    c.before();
    StartBattle(ui, true, c.bossIdx);
    Kill(ui);
    EXPECT_TRUE(ui.isBattleOver);
    c.check(ui);
  }
}

TEST_F(BattleTest, MurkholdFloorRecords) {
  ScenePlayUI& ui = Fight(6);
  common().RANK_TIER = 0;
  common().RANK_TIME = 600;
  ui.current_dd_difficulty = 0;
  ui.ddTime = 120;
  StartBattle(ui, true, 3);
  Kill(ui);
  EXPECT_EQ(common().RANK_TIER, 1);
  EXPECT_EQ(common().RANK_TIME, 120);
  EXPECT_EQ(common().MURKHOLD_TIMERECORD[0], 120);
  EXPECT_TRUE(common().MURKHOLD_OPEN[1]);

  ui.current_dd_difficulty = 1;
  ui.ddTime = 200;
  StartBattle(ui, true, 3);
  Kill(ui);
  EXPECT_EQ(common().RANK_TIER, 2);
  EXPECT_EQ(common().RANK_TIME, 120);
  EXPECT_EQ(common().MURKHOLD_TIMERECORD[1], 120);  // the best time so far, not this floor's

  // A floor cleared before keeps its better time.
  ui.current_dd_difficulty = 0;
  ui.ddTime = 300;
  StartBattle(ui, true, 3);
  Kill(ui);
  EXPECT_EQ(common().MURKHOLD_TIMERECORD[0], 120);
}

TEST_F(BattleTest, CrystalOnceAScene) {
  ScenePlayUI& ui = Fight(3);
  slot().LV = 70;
  common().HUNTING = 99;
  Kill(ui);
  EXPECT_TRUE(ui.battle().isCrystalOn);
  EXPECT_TRUE(harness->Exists("Crystal(Clone)"));
  common().HUNTING = 199;
  StartBattle(ui);
  Kill(ui);
  size_t crystals = 0;
  scene().Visit(Search::All, [&](SceneObject& o) {
    crystals += o.name() == "Crystal(Clone)";
    return true;
  });
  EXPECT_EQ(crystals, 1u);
}

// Kill draws: damage spread, dodge, critical, effect roll; then the special-mask roll, the side of
// the healing box and the drop roll (0 drops the best grade the caps allow).
TEST_F(BattleTest, GearDropShowsTheItemUnlessTheBagIsFull) {
  ScenePlayUI& ui = Fight(1);
  slot().lstEquipInvenR.clear();
  random().Script({1.0, 0, 99, 50, 100, 0, 0.0});
  Kill(ui);
  EXPECT_TRUE(harness->IsVisible("goBattleResultItem"));
  EXPECT_TRUE(harness->IsVisible("Label BattleResult Item Caption"));
  EXPECT_NE(harness->LabelText("lblBattleResultItemName"), "");
  // The first gear found says how to equip it; the next finds say nothing of it.
  const std::string hint = LocalizationHelper::Localize(world(), "TogglePanelToast_FirstGear");
  EXPECT_EQ(harness->LabelText("lblToast"), hint);
  ui.frame().TogglePanelToast(false, {}, 0);
  StartBattle(ui);
  random().Script({1.0, 0, 99, 50, 100, 0, 0.0});
  Kill(ui);
  EXPECT_TRUE(harness->IsVisible("goBattleResultItem"));
  EXPECT_FALSE(harness->IsVisible("goToast") && harness->LabelText("lblToast") == hint);

  StartBattle(ui);
  slot().lstEquipInvenR.assign(35, EquipInInven{});
  random().Script({1.0, 0, 99, 50, 100, 0, 0.0});
  Kill(ui);
  EXPECT_FALSE(harness->IsVisible("goBattleResultItem"));
  EXPECT_FALSE(harness->IsVisible("Label BattleResult Item Caption"));  // no empty "Item" line
  EXPECT_EQ(harness->LabelText("lblBattleResultItemName"), "");
}

TEST_F(BattleTest, LevelUpLoopRunsOncePerLevelAndStopsLearningPast99) {
  struct Case {
    int32_t from, levels;
  };
  for (const Case c : {Case{5, 2}, Case{98, 3}}) {
    SCOPED_TRACE(c.from);
    ScenePlayUI& ui = Fight(1);
    slot().LV = c.from;
    slot().SKILL_LV.assign(20, 1);
    int64_t xp = 0;
    for (int32_t l = c.from; l < c.from + c.levels; ++l) xp += Balance::CharacterRequiredXPByLv(l);
    slot().XP = xp;  // the victory's own experience is far from the next level
    slot().HP = 1;
    Kill(ui);
    const int32_t to = c.from + c.levels;
    EXPECT_EQ(slot().LV, to);
    EXPECT_EQ(common().CHAR_LV[1], to);
    EXPECT_EQ(slot().HP, slot().HPMAX_FINAL());
    std::vector<int32_t> expected(20, 1);
    for (int32_t l = c.from + 1; l <= std::min(to, 99); ++l)
      expected[static_cast<size_t>(QmConst::SKILL_IDX_TO_VERTICAL[static_cast<size_t>(l % 20)])] +=
          1;
    EXPECT_EQ(slot().SKILL_LV, expected);
    // The base stats of the level reached, as the next stage start would set them.
    EXPECT_EQ(slot().STRENGTH, Balance::PlayerSTR(world(), to));
    EXPECT_GE(common().RANK_LV, to);
    // Announced above the result panel, with the level reached.
    EXPECT_TRUE(scene().Find("goToast")->activeSelf());
    EXPECT_NE(scene().Find("lblToast")->GetComponent<Label>()->plainText().find(std::to_string(to)),
              std::string::npos);
  }
}

// A character that fights with no skill chosen is told where to choose them, once: the next
// fight says nothing.
TEST_F(BattleTest, AFightWithNoSkillChosenSaysOnceWhereToChooseThem) {
  const std::string tip = LocalizationHelper::Localize(world(), "TogglePanelToast_ChooseSkills");
  auto toast = [&] {
    return scene().Find("goToast")->activeSelf()
               ? scene().Find("lblToast")->GetComponent<Label>()->plainText()
               : std::string();
  };
  ScenePlayUI& ui = Fight(1);  // a new character has chosen nothing
  EXPECT_EQ(toast(), tip);
  ui.frame().TogglePanelToast(false, {}, 0);
  ui.battle().TogglePanelBattle(false, false);
  StartBattle(ui);
  EXPECT_EQ(toast(), "");
}

// A new character stands at level 0: its first victory, however small, makes it level 1, which
// learns nothing, and a slot of level 1 is one that saves.
TEST_F(BattleTest, TheFirstVictoryOfANewCharacterReachesLevelOneAndLearnsNoSkill) {
  ScenePlayUI& ui = Fight(1);
  slot().LV = 0;
  slot().XP = 0;
  slot().SKILL_LV = {1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  const std::vector<int32_t> skills = slot().SKILL_LV;
  slot().MobLV = 1;
  Kill(ui);
  EXPECT_EQ(slot().LV, 1);
  EXPECT_GT(slot().XP, 0);
  EXPECT_LT(slot().XP, Balance::CharacterRequiredXPByLv(1));
  EXPECT_EQ(common().CHAR_LV[1], 1);
  EXPECT_EQ(slot().SKILL_LV, skills);
  EXPECT_EQ(slot().HP, slot().HPMAX_FINAL());
  // It read as level 1 already: no toast announces level 1.
  EXPECT_FALSE(scene().Find("goToast")->activeSelf() &&
               harness->LabelText("lblToast").find("Level up") != std::string::npos);
}

TEST_F(BattleTest, GivingUpShowsTheDefeatResultOnceOnly) {
  ScenePlayUI& ui = Fight(1);
  harness->Tap("Sprite Battle Giveup");
  EXPECT_TRUE(ui.battle().panelBattleQuit()->activeSelf());
  harness->Tap("Sprite BattleQuitOK");
  EXPECT_FALSE(ui.battle().panelBattleQuit()->activeSelf());
  EXPECT_TRUE(ui.isBattleOver);
  EXPECT_EQ(harness->LabelText("lblBattleResultTitle"), "Defeat");
  EXPECT_EQ(harness->LabelText("lblBattleResultGold"), "-");
  EXPECT_FALSE(harness->IsVisible("goBattleResultItem"));
  EXPECT_FALSE(harness->IsVisible("Label BattleResult Item Caption"));

  // The question left open while the monster won: there is nothing left to give up.
  ui.battle().TogglePanelBattleResult(false, true);
  ui.battle().BattleGiveup();
  EXPECT_FALSE(ui.battle().panelBattleResult()->activeSelf());
}

TEST_F(BattleTest, TheBattleWaitsWhileTheGiveUpQuestionIsOpen) {
  ScenePlayUI& ui = Fight(1);
  harness->Tap("Sprite Battle Giveup");
  const float player = state().BattlePlayerAP, monster = state().BattleMonsterAP;
  const auto hp = slot().HP;
  const auto mp = slot().MP;
  harness->Wait(60);
  EXPECT_FALSE(ui.isBattleOver);
  EXPECT_EQ(state().BattlePlayerAP, player);
  EXPECT_EQ(state().BattleMonsterAP, monster);
  EXPECT_EQ(slot().HP, hp);
  EXPECT_EQ(slot().MP, mp);

  harness->Tap("Sprite BattleQuitOK");
  EXPECT_EQ(harness->LabelText("lblBattleResultTitle"), "Defeat");
}

TEST_F(BattleTest, ResultCountsUpThenItsConfirmationSavesAndReturnsToWalking) {
  ScenePlayUI& ui = Fight(1);
  Kill(ui);
  Button* ok = ui.battle().btnBattleResultOK();
  EXPECT_FALSE(ok->isEnabled);
  const std::string gold = harness->LabelText("lblBattleResultGold");
  harness->Wait(0.8);
  EXPECT_TRUE(ok->isEnabled);
  harness->Wait(2.5);
  EXPECT_EQ(harness->LabelText("lblBattleResultGold"),
            Format("{0:N0}", Balance::GetGold_Hunt(world(), false)));

  const int32_t hunting = common().HUNTING;
  const int32_t mobLv = slot().MobLV;
  harness->Tap("Sprite BattleResult OK");
  EXPECT_TRUE(statics().CharacterMayMove());
  EXPECT_FALSE(ui.battle().panelBattle()->activeSelf());
  harness->Wait(0.6);
  EXPECT_FALSE(ui.battle().panelBattleResult()->activeSelf());
  EXPECT_GE(statics().MonsterEncounterCurrentMax, 0.55f);
  EXPECT_LE(statics().MonsterEncounterCurrentMax, 1.0f);

  // Both records were stored: loading them back brings the confirmed values again.
  common().HUNTING = 0;
  slot().MobLV = 0;
  common().Load();
  slot().Load(slot().SaveKey());
  EXPECT_EQ(common().HUNTING, hunting);
  EXPECT_EQ(slot().MobLV, mobLv);
}

}  // namespace
}  // namespace mk::playtest
