// Skills in battle and the skill tree: damage factors, mana, the curse, learning by level.
#include <gtest/gtest.h>

#include "engine/numeric.h"
#include "engine/ui/widgets.h"
#include "play/battle_fixture.h"
#include "progression/skill_tree_part.h"
#include "records/balance.h"

namespace mk::playtest {
namespace {

// Monster health of 100,000,000, no resistance and a scripted draw of 1.0 make the health lost
// equal to the skill's damage. The expected value is rebuilt from Balance::Get_BlueSkill in a
// fixed order: awakening, last stand, then intelligence. The order matters, because two of the
// steps go through float and back to an integer.
TEST_F(BattleTest, SkillDamageFactors) {
  struct Case {
    const char* what;
    int32_t character;
    bool awakened;
    int32_t healthPercent;  // of the maximum
    int32_t lastStand;      // PASSIVE_DEATH_CRITICAL
    bool doubled;
  };
  const Case cases[] = {
      {"knight", 1, false, 100, 0, false},
      {"knight at 19 % with last stand 20", 1, false, 19, 20, true},
      {"knight at full health with last stand 100", 1, false, 100, 100, false},
      {"wizard", 2, false, 100, 0, false},
      {"awakened wizard at 10 % with last stand 20", 2, true, 10, 20, true},
      {"awakened noble", 3, true, 100, 0, false},
      {"awakened knight", 1, true, 100, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScenePlayUI& ui = Fight(1, c.character);
    slot().MobHP = slot().MobHPMAX = 100'000'000;
    slot().MobResist = 0;
    // Both job fields are set whatever the character, so the "awakened knight" case shows that
    // they add nothing for character 1.
    slot().WIZARD_JOB = slot().NOBLE_JOB = c.awakened ? 7 : 0;
    slot().PASSIVE_DEATH_CRITICAL = c.lastStand;
    // The product comes before the division, because 19 / 100 in integers would already be 0.
    slot().HP = slot().HPMAX_FINAL() * c.healthPercent / 100;
    random().Script({1.0});
    ui.battle().BattlePlayerSkill(static_cast<int32_t>(QmConst::SKILL_CODE::BLUE2));

    int64_t d = Balance::Get_BlueSkill(world(), 2);
    if (c.awakened && c.character >= 2) d = FloatToInt64(static_cast<float>(d) * 1.17f);
    if (c.doubled) d *= 2;
    // Only character 2 scales with intelligence: 500 points would give 500 * 0.0002 + 1 = 1.1
    // times the damage.
    if (c.character == 2)
      d = FloatToInt32((static_cast<float>(slot().INTELLIGENCE_FINAL()) * 0.0002f + 1.0f) *
                       static_cast<float>(d));
    EXPECT_EQ(100'000'000 - slot().MobHP, d);
  }
}

TEST_F(BattleTest, CastPaysTheShownCostLessThePassiveOnceMore) {
  ScenePlayUI& ui = Fight(1);
  // The position is the colour group and the value the skill within it, counted from 1 (0 is
  // none). With four skills to a group, skill 2 of group 2 has its level at 2 * 4 + 1 = 9.
  slot().SELECTED_SKILL_IDX = {0, 0, 2, 0, 0};
  slot().SKILL_LV[9] = 4;
  slot().PASSIVE_MANA_REDUCE = 3;
  slot().MobHP = slot().MobHPMAX = 100'000'000;
  slot().MP = 100;
  ui.skills().RefreshBattleSkills();
  EXPECT_EQ(harness->LabelText("lblSkillManaInBattle[1]"), "47 MP");
  random().Script({1.0});
  harness->Tap("Sprite Battle Skill B");
  // The label's 47 MP less the passive's 3 is 44, and 100 - 44 = 56.
  EXPECT_FLOAT_EQ(slot().MP, 56);
  EXPECT_LT(ui.skillGauge[1], 0.02f);  // emptied; the stage's tick may have run once since
  EXPECT_LT(slot().MobHP, 100'000'000);

  // Too little mana for a second cast before the next tick disables the button: nothing at all.
  ui.skillGauge[1] = 1;
  // 46 would cover the 44 just paid but not the 47 shown, so the refusal goes by the shown price.
  slot().MP = 46;
  // Called directly, because a tap would depend on whether the button is enabled.
  ui.battle().CastSkill(2);
  EXPECT_FLOAT_EQ(slot().MP, 46);
  EXPECT_EQ(ui.skillGauge[1], 1);
}

TEST_F(BattleTest, CastingOnABeatenMonsterOrAnEmptyGroup) {
  ScenePlayUI& ui = Fight(1);
  slot().SELECTED_SKILL_IDX = {0, 1, 0, 0, 0};
  slot().MobHP = 0;
  // Group n owns gauge n - 1, so this cast would empty skillGauge[0].
  ui.battle().CastSkill(1);
  EXPECT_EQ(ui.skillGauge[0], 1) << "a beaten monster leaves the gauge full";
  slot().MobHP = 1000;
  // Read after the first cast, so the comparison below covers the empty group alone.
  const float mp = slot().MP;
  ui.battle().CastSkill(3);
  EXPECT_EQ(ui.skillGauge[2], 0) << "nothing selected: only the gauge is emptied";
  EXPECT_EQ(slot().MobHP, 1000);
  EXPECT_FLOAT_EQ(slot().MP, mp);
}

TEST_F(BattleTest, CurseFallsOnlyOnAFinishingSkillOfItsZoneAndStage) {
  struct Case {
    int32_t stage, zone;
    bool bySkill;
    QmConst::SKILL_CODE code;
    int32_t curse;
  };
  // Stages 10 and 35 curse with 2 and stage 55 with 1. The other rows change one thing each: the
  // plain attack instead of the skill, zone 1 instead of 2, or stage 36 instead of 35.
  const Case cases[] = {{10, 1, true, QmConst::SKILL_CODE::PURPLE2, 2},
                        {10, 1, false, QmConst::SKILL_CODE::PURPLE2, 0},
                        {35, 1, true, QmConst::SKILL_CODE::PURPLE2, 2},
                        {55, 2, true, QmConst::SKILL_CODE::BLUE3, 1},
                        {55, 1, true, QmConst::SKILL_CODE::BLUE3, 0},
                        {36, 1, true, QmConst::SKILL_CODE::PURPLE2, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stage * 10 + c.zone);
    ScenePlayUI& ui = Fight(c.stage);
    // Cleared for each case, so a curse found afterwards comes from this kill.
    common().CURSE = 0;
    ui.lastZoneLv = c.zone;
    // With one hit point left, the skill is the finishing blow.
    slot().MobHP = 1;
    if (c.bySkill)
      ui.battle().BattlePlayerSkill(static_cast<int32_t>(c.code));
    else
      Kill(ui);
    EXPECT_TRUE(ui.isBattleOver);
    EXPECT_EQ(common().CURSE, c.curse);
    EXPECT_EQ(harness->IsVisible("goCursePopup"), c.curse != 0);
    if (c.curse != 0) {
      // The popup must go away by itself, with no tap.
      harness->Wait(5.1);
      EXPECT_FALSE(harness->IsVisible("goCursePopup"));
    }
  }
}

class SkillTreeTest : public BattleTest {};

TEST_F(SkillTreeTest, PanelLocksFollowTheLevelAndLabelsShowLevels) {
  ScenePlayUI& ui = EnterStage(1);
  slot().LV = 2;
  slot().SKILL_LV = {1, 0, 0, 0, 3, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  slot().EQUIP_ATTR_SKILL_BLUE1 = 2.5f;
  ui.skills().OnPress("Sprite Skill Frame");
  EXPECT_TRUE(ui.skills().panelSkills()->activeSelf());
  EXPECT_FALSE(statics().CharacterMayMove());
  // The lock follows the character's level, not the skill's: button 4 stays disabled although
  // SKILL_LV[4] is 3.
  for (int32_t p = 0; p < 20; ++p) EXPECT_EQ(ui.skills().btnSkills(p)->isEnabled, p <= 2) << p;
  // A learned skill has its level on the first line, and the equipment bonus follows the name only
  // when there is one. An unlearned skill keeps the first line empty and turns grey, as label 9
  // shows.
  EXPECT_EQ(harness->LabelMarkup("lblSkillNameLv[4]"),
            "[0ff000]lv.3\n[ffffff] Chain Lightning [ffff00]+2.5");
  EXPECT_EQ(harness->LabelMarkup("lblSkillNameLv[0]"), "[0ff000]lv.1\n[ffffff] Holy Grace");
  EXPECT_EQ(harness->LabelMarkup("lblSkillNameLv[9]"), "\n[b4b4b4]Corrosion Beam");

  harness->Tap("Sprite Skills Close");
  harness->Wait(0.6);
  EXPECT_FALSE(ui.skills().panelSkills()->activeSelf());
}

TEST_F(SkillTreeTest, SelectingSkillsSetsPassivesIconsManaAndDescription) {
  ScenePlayUI& ui = EnterStage(1);
  slot().LV = 40;
  slot().SKILL_LV.assign(20, 4);
  // A level different from the rest shows which entry the passive reads: level 3 gives 6 here, and
  // passive 2 at level 4 gives 8 below.
  slot().SKILL_LV[0] = 3;
  ui.skills().TogglePanelSkills(true);
  harness->Tap("Sprite Skill Passive 1");
  EXPECT_EQ(slot().PASSIVE_MANA_REDUCE, 6);
  harness->Tap("Sprite Skill Blue 3");
  EXPECT_EQ(slot().SELECTED_SKILL_IDX[1], 3);
  // The passive was chosen first, so 49 MP is the price with its reduction in force.
  EXPECT_EQ(harness->LabelText("lblSkillManaInBattle[0]"), "49 MP");
  EXPECT_NE(harness->LabelText("lblSkillDescription").find("Mana cost: 49"), std::string::npos);
  EXPECT_EQ(
      ui.battle().panelBattle()->Find("sprSkillInBattle[1]")->GetComponent<Sprite>()->spriteName,
      "skill_blue3");

  harness->Tap("Sprite Skill Passive 2");
  // Only one passive works at a time: choosing the second takes back what the first gave.
  EXPECT_EQ(slot().PASSIVE_MANA_REDUCE, 0);
  EXPECT_EQ(slot().PASSIVE_LUCK, 8);
}

}  // namespace
}  // namespace mk::playtest

namespace mk::playtest {
namespace {

TEST_F(BattleTest, AColourWithNoSkillChosenShowsFadedAndWithoutAPrice) {
  ScenePlayUI& ui = Fight(1);
  slot().SELECTED_SKILL_IDX = {0, 0, 2, 0, 0};
  ui.skills().RefreshBattleSkills();
  auto alpha = [&](const char* name) {
    return scene().Find(name)->GetComponent<Sprite>()->alpha();
  };
  EXPECT_EQ(harness->LabelText("lblSkillManaInBattle[0]"), "-");
  EXPECT_NE(harness->LabelText("lblSkillManaInBattle[1]"), "-");
  // The sprites are numbered by group from 1 and the mana labels from 0, so sprite 1 belongs with
  // label 0, the group without a skill.
  EXPECT_LT(alpha("sprSkillInBattle[1]"), 1.0f);
  EXPECT_LT(alpha("sprSkillCoverInBattle[1]"), 1.0f);
  EXPECT_FLOAT_EQ(alpha("sprSkillInBattle[2]"), 1.0f);
}

}  // namespace
}  // namespace mk::playtest
