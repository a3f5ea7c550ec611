// The plain attacks of both sides with a scripted random service: every branch of the damage rules.
#include <gtest/gtest.h>

#include "engine/numeric.h"
#include "engine/ui/widgets.h"
#include "play/battle_fixture.h"
#include "records/balance.h"

namespace mk::playtest {
namespace {

// Draws of the character's attack, in order: damage spread (1.0 = none), dodge, critical, and the
// effect roll when there was no critical.
TEST_F(BattleTest, PlainAttackBranches) {
  struct Case {
    const char* what;
    bool dodging;
    // Six entries, one for each equipment set; the first belongs to set 1.
    std::vector<int32_t> sets;
    float bloodsuck, special1, special3;
    std::initializer_list<double> draws;
    int32_t critBonus;  // -1: no critical
    float special;      // bonus percent of a special strike
    bool sucks;
  };
  // A critical row scripts three draws because no effect roll follows it. In the other rows the
  // last draw picks the strike: 5 falls to the first special and 25 to the third. A 5 with just
  // the third attribute set therefore adds nothing. One roll of 5 can trigger both blood-suck and
  // the first special.
  const Case cases[] = {
      {"plain hit", false, {0, 0, 0, 0, 0, 0}, 0, 0, 0, {1.0, 0, 99, 50}, -1, 0, false},
      {"dodged", true, {0, 0, 0, 0, 0, 0}, 0, 0, 0, {1.0, 0, 99, 50}, -1, 0, false},
      {"critical", false, {0, 0, 0, 0, 0, 0}, 0, 0, 0, {1.0, 0, 0}, 0, 0, false},
      {"critical with sets 1, 4 and 6",
       false,
       {2, 0, 0, 2, 0, 5},
       0,
       0,
       0,
       {1.0, 0, 0},
       13,
       0,
       false},
      {"blood-suck and rock on one roll",
       false,
       {0, 0, 0, 0, 0, 0},
       100,
       10,
       0,
       {1.0, 0, 99, 5},
       -1,
       10,
       true},
      {"third special strike",
       false,
       {0, 0, 0, 0, 0, 0},
       0,
       0,
       30,
       {1.0, 0, 99, 25},
       -1,
       30,
       false},
      {"special roll without the attribute",
       false,
       {0, 0, 0, 0, 0, 0},
       0,
       0,
       30,
       {1.0, 0, 99, 5},
       -1,
       0,
       false},
  };
  ScenePlayUI& ui = Fight(1);
  slot().EQUIP_ATTR_CRITRATE = 100;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartBattle(ui);
    // Hit points far above the damage keep the monster alive, so the loss can be read as the exact
    // damage.
    slot().MobHP = slot().MobHPMAX = 10'000'000;
    // The dodge draw is 0 in each row, so MobDodge alone decides: 1001 above the character's
    // target dodges, 0 does not.
    slot().MobDodge = c.dodging ? FloatToInt32(slot().TARGET_FINAL()) + 1001 : 0;
    slot().SET_COUNT = c.sets;
    slot().EQUIP_ATTR_BLOODSUCK = c.bloodsuck;
    slot().EQUIP_ATTR_SPECIAL1 = c.special1;
    slot().EQUIP_ATTR_SPECIAL3 = c.special3;
    slot().HP = 10;
    random().Script(c.draws);
    ui.battle().BattlePlayerAttack();
    // No draw may be left over, which also proves that a critical skips the effect roll.
    EXPECT_EQ(random().ScriptedLeft(), 0u);

    const int64_t a = slot().ATK_FINAL();
    int64_t expected = c.dodging ? 0 : a;
    // The bonuses are shares of the base attack and are added, not multiplied together. With an
    // attack of 200, a set bonus of 13 and CRITDMG_FINAL at 50, the critical adds 63 % of 200 =
    // 126, for 326 in total.
    if (c.critBonus >= 0)
      expected += FloatToInt32((static_cast<float>(c.critBonus) + slot().CRITDMG_FINAL()) *
                               static_cast<float>(a) / 100.0f);
    if (c.special > 0) expected += FloatToInt32(c.special * static_cast<float>(a) * 0.01f);
    EXPECT_EQ(10'000'000 - slot().MobHP, expected);
    // Blood-suck at 100 gives back a tenth of the base attack, without the special strike's share:
    // an attack of 200 takes HP from 10 to 30.
    EXPECT_EQ(slot().HP, c.sucks ? 10 + FloatToInt64(100.0f * static_cast<float>(a) * 0.001f) : 10);
  }
}

TEST_F(BattleTest, CriticalChanceStopsAtHalf) {
  ScenePlayUI& ui = Fight(1);
  // Without a cap this rate would make a critical of the draw of 50, so plain damage proves the
  // limit.
  slot().EQUIP_ATTR_CRITRATE = 1000;
  slot().MobHP = slot().MobHPMAX = 10'000'000;
  random().Script({1.0, 0, 50, 99});  // 50 is not below the cap: no critical
  ui.battle().BattlePlayerAttack();
  EXPECT_EQ(10'000'000 - slot().MobHP, slot().ATK_FINAL());
}

TEST_F(BattleTest, HellBonusAppliesWhenItsRateIsBelowTheDraw) {
  ScenePlayUI& ui = Fight(1, 1, true, 0);
  slot().MobHP = slot().MobHPMAX = 10'000'000;
  slot().HellRateBoss = 20;
  slot().HellDmgBoss = 50;
  ui.lastZoneLv = 5;
  slot().HellRateTrans = 0;
  const int64_t a = slot().ATK_FINAL();
  // The Hell roll comes before the four usual draws. With a rate of 20, a draw of 21 adds the 50 %
  // bonus and a draw of 20 does not, so the comparison is strict.
  random().Script({21, 1.0, 0, 99, 50});
  ui.battle().BattlePlayerAttack();
  EXPECT_EQ(10'000'000 - slot().MobHP, a + FloatToInt64(50 * 0.01f * static_cast<float>(a)));
  // Refilled so that the second strike is measured from the same start.
  slot().MobHP = 10'000'000;
  random().Script({20, 1.0, 0, 99, 50});
  ui.battle().BattlePlayerAttack();
  EXPECT_EQ(10'000'000 - slot().MobHP, a);
}

// Draws of the monster's attack: damage spread, dodge, the critical bonus, the critical roll.
TEST_F(BattleTest, MonsterCriticalAddsTheDrawnShare) {
  ScenePlayUI& ui = Fight(1);
  slot().MobLV = 120;  // m = 20: criticals on 20 of 101 rolls, bonus 70..109 %
  slot().DIFF_STAT_MOB_ATK = 1;
  slot().MobTarget = 100'000;
  auto hit = [&](std::initializer_list<double> draws) {
    // HP far above the maximum keeps the character alive, so the difference is the whole damage
    // and no defeat interferes.
    slot().HP = slot().HPMAX_FINAL() * 1000;
    const int64_t before = slot().HP;
    random().Script(draws);
    ui.battle().BattleMonsterAttack();
    EXPECT_EQ(random().ScriptedLeft(), 0u);
    return before - slot().HP;
  };
  // The two calls differ in the last draw alone: with m at 20, a roll of 20 is just too high for a
  // critical and 19 is the highest that gives one.
  const int64_t normal = hit({1.0, 1000, 70, 20});
  const int64_t critical = hit({1.0, 1000, 70, 19});
  EXPECT_GT(normal, 0);
  // The bonus is cut to a whole number before it is added: a normal hit of 33 gives 33 + 23 = 56.
  EXPECT_EQ(critical, normal + normal * 70 / 100);

  slot().MobTarget = 0;
  slot().EQUIP_ATTR_DODGE = 100'000;
  // Two draws suffice, because a dodged attack ends before the critical bonus and roll are drawn;
  // hit() checks that none is left.
  EXPECT_EQ(hit({1.0, 1000}), 0) << "dodged";
}

TEST_F(BattleTest, DefeatOpensTheGameOverPanelAndEndsTheCombo) {
  ScenePlayUI& ui = Fight(1);
  common().combo = 7;
  slot().DIFF_STAT_MOB_ATK = 1;
  slot().MobTarget = 100'000;
  slot().HP = 1;
  // A dodge draw of 1000 against the high MobTarget lets the strike land, and a roll of 100 keeps
  // it from being critical.
  random().Script({1.0, 1000, 40, 100});
  ui.battle().BattleMonsterAttack();
  EXPECT_EQ(slot().HP, 0);
  EXPECT_TRUE(ui.battle().panelGameOver()->activeSelf());
  EXPECT_TRUE(ui.isBattleOver);
  EXPECT_EQ(common().combo, 0);
  EXPECT_FALSE(statics().CharacterMayMove());
  EXPECT_EQ(harness->LabelText("lblCombo"), "");

  // The panel says what the fall cost: a tenth of the gold, and nothing when there was none.
  EXPECT_EQ(harness->LabelText("Label GameOver Gold"), "");
  ui.battle().TogglePanelGameOver(false);
  common().GOLD = 12'345;
  slot().HP = 1;
  // The first defeat set this flag, so it is cleared to let a second fight be lost.
  ui.isBattleOver = false;
  random().Script({1.0, 1000, 40, 100});
  ui.battle().BattleMonsterAttack();
  // The tenth is rounded down: 12,345 loses 1,234 and leaves 11,111.
  EXPECT_EQ(common().GOLD, 11'111);
  EXPECT_EQ(harness->LabelText("Label GameOver Gold"), "You dropped 1,234 gold on the way back.");

  // The game-over panel does not cover the potion: a fallen character cannot drink.
  common().POTION = 3;
  ui.battle().UsePotion();
  EXPECT_EQ(common().POTION, 3);
  EXPECT_EQ(slot().HP, 0);
}

TEST_F(BattleTest, GaugesStrikeWhenFullAndTheMonsterStillStrikesAfterAVictory) {
  ScenePlayUI& ui = Fight(1);
  slot().DIFF_STAT_MOB_ATK = 1;
  slot().MobTarget = 100'000;
  // Both gauges start full, so a single tick makes both sides strike, the character first.
  state().BattlePlayerAP = state().BattlePlayerAPMax;
  state().BattleMonsterAP = state().BattleMonsterAPMax;
  slot().MobHP = 1;
  const int64_t hp = slot().HP;
  ui.battle().TickBattleGauges();
  EXPECT_TRUE(ui.isBattleOver);
  EXPECT_EQ(state().BattlePlayerAP, 0);
  // The monster's gauge restarts below zero, at the same -20 that its set-up gives it, while the
  // character's restarts at 0.
  EXPECT_EQ(state().BattleMonsterAP, -20);
  EXPECT_LT(slot().HP, hp) << "the monster's strike of the same tick";
  EXPECT_TRUE(ui.battle().panelBattleResult()->activeSelf());
}

TEST_F(BattleTest, MonsterSetUpScalesHitPointsByStageKindAndPlacesBosses) {
  struct Case {
    int32_t stage;
    bool boss;
    int32_t bossIdx;
    Vec3 at;
  };
  const Case cases[] = {{1, false, 0, {}},          {35, false, 0, {}},
                        {81, false, 0, {}},         {3, true, 2, {378, 0, 0}},
                        {3, true, 5, {644, 92, 0}}, {3, true, 6, {378, -50, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stage * 100 + c.bossIdx);
    ScenePlayUI& ui = EnterStage(c.stage);
    slot().MobLV = 30;
    slot().DIFF_STAT_MOB_HP = 3.2f;
    ui.battle().UpdateBattleUI(c.boss, c.bossIdx);
    const int64_t base = Balance::MonsterHP(world(), 30);
    // From stage 10 the multiple is fixed and the difficulty factor of 3.2 is ignored: 25 for
    // stage 81, 4 for stage 35.
    int64_t hp = c.stage >= 10 ? (c.stage == 81 ? 25 : 4) * base : FloatToInt64(3.2f * base);
    // The boss factor applies after the stage scaling. In stage 3 a base of 101 becomes 323, then
    // 323 * 6 + 1350 * 3 = 5,988.
    if (c.boss) hp = hp * 6 + 1350 * c.stage;
    EXPECT_EQ(slot().MobHPMAX, hp);
    EXPECT_EQ(slot().MobHP, hp);
    EXPECT_EQ(state().BattleMonsterAP, -20);
    // Common monsters must leave the boss object null; the check is fatal because boss rows
    // dereference it next.
    ASSERT_EQ(ui.battle().currentGOBoss != nullptr, c.boss);
    if (c.boss) {
      EXPECT_EQ(ui.battle().currentGOBoss->localPosition().x, c.at.x);
      EXPECT_EQ(ui.battle().currentGOBoss->localPosition().y, c.at.y);
    }
  }
}

TEST_F(BattleTest, PotionHealsBelowSeventyPercentOnly) {
  ScenePlayUI& ui = Fight(1);
  common().POTION = 2;
  const int64_t max = slot().HPMAX_FINAL();
  // Just above the limit: with a maximum of 1,000 this is 701, and the potion is refused and not
  // used up.
  slot().HP = max * 7 / 10 + 1;
  ui.battle().UsePotion();
  EXPECT_EQ(common().POTION, 2);
  slot().HP = 1;
  harness->Tap("Sprite Battle Potion");
  EXPECT_EQ(common().POTION, 1);
  // The potion adds 35 % of the maximum to what is left, so 1 of 1,000 becomes 351.
  EXPECT_EQ(slot().HP, 1 + FloatToInt64(static_cast<float>(max) * 0.35f));
  EXPECT_EQ(harness->LabelText("lblBattlePotion"), "1");
}

}  // namespace
}  // namespace mk::playtest
