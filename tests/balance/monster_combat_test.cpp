// Monster level, hit points, attack, dodge, accuracy, resistance; damage and action points.
#include <string>

#include "balance_fixture.h"

namespace mk {
namespace {

// Each case expects a window of three levels starting at the lowest one, so the first case accepts
// 9, 10 and 11. The two rows for stage 81 differ only in ArmendisCount: two clears lift the lowest
// level from 677 to 777.
TEST_F(BalanceTest, MonsterLevelByStageAndZone) {
  struct Case {
    int32_t stage, zone, armendisClears, lowest;
  };
  // Hunter difficulty 2 and Murkhold floor 10 are set in every case, so a stage that
  // picks the wrong one of them shows.
  const Case cases[] = {
      {1, 0, 0, 9},    {5, 2, 0, 83},   {7, 1, 0, 114},  {8, 0, 0, 140},
      {6, 0, 0, 116},  {9, 1, 0, 170},  {81, 0, 0, 677}, {81, 0, 2, 777},
      {35, 0, 0, 776}, {80, 0, 0, 877}, {40, 2, 0, 533}, {10, 0, 0, 527},
  };
  slot.CURRENT_DIFF_HUNTER = 2;
  slot.CURRENT_DIFF_DD = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE("stage " + std::to_string(c.stage) + " zone " + std::to_string(c.zone));
    prefs.CURRENT_STAGE_IDX = c.stage;
    slot.ArmendisCount = c.armendisClears;
    EXPECT_TRUE(DrawsIntRange([&] { return Balance::MonsterLvByZoneLv(world, c.zone); }, c.lowest,
                              c.lowest + 2));
  }
  // Stage 1, difficulty 0, zone 0 meets levels 1 to 3.
  slot.CURRENT_DIFF_HUNTER = 0;
  prefs.CURRENT_STAGE_IDX = 1;
  EXPECT_TRUE(DrawsIntRange([&] { return Balance::MonsterLvByZoneLv(world, 0); }, 1, 3));
}

// The levels come in neighbouring pairs on both sides of a table row's edge. From 4 to 5 hit
// points jump from 52 to 77 and attack from 15 to 29, so a bound that is off by one picks the
// wrong row and fails.
TEST_F(BalanceTest, MonsterHitPointsAndAttackRowsAtTheirBounds) {
  struct Case {
    int32_t lv;
    int64_t hp, atk;
  };
  const Case cases[] = {
      {4, 52, 15},
      {5, 77, 29},
      {99, 19501, 8884},
      {100, 24320, 11209},
      {159, 60288, 18089},
      {160, 75680, 20448},
      {189, 175617, 27597},
      {190, 299510, 31380},
      {3999, 2966606, 1096126},
      {4000, 3209258, 1176458},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("lv " + std::to_string(c.lv));
    EXPECT_EQ(Balance::MonsterHP(world, c.lv), c.hp);
    EXPECT_EQ(Balance::MonsterATK(c.lv), c.atk);
  }
  // The fourth research lines cut hit points by 4 %: 0.96 × 52 = 49.92 truncates to 49.
  common.GoldResearchLv[3] = 10;
  common.RubyResearchLv[3] = 10;
  EXPECT_EQ(Balance::MonsterHP(world, 4), 49);
}

TEST_F(BalanceTest, MonsterDodgeAndAccuracy) {
  struct Case {
    int32_t lv;
    bool boss;
    int32_t maxRoll;  // -1: no random part
    // The sum is written out as base 1000, level part, highest roll and, for a boss, 50. The boss
    // at level 100 gives 1000 + 20 + 29 + 50 = 1099.
    int32_t atMaxRoll;
  };
  const Case cases[] = {
      {99, false, 24, 1000 + 24 + 33},
      {100, true, 29, 1000 + 20 + 29 + 50},
      {199, false, 29, 1000 + 39 + 29},
      {200, false, 29, 1000 + 28 + 29},
      {299, true, 29, 1000 + 42 + 29 + 50},
      {300, false, -1, 1000},
      {300, true, -1, 1050},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("lv " + std::to_string(c.lv));
    if (c.maxRoll < 0) {
      // The 7 is bait: it must still be in the script after the call. ClearScript then removes it,
      // or the next case would draw it.
      Script({7});
      EXPECT_EQ(Balance::GetMob_Dodge(world, c.lv, c.boss), c.atMaxRoll);
      EXPECT_EQ(world.random().ScriptedLeft(), 1u);  // nothing drawn
      world.random().ClearScript();
      continue;
    }
    EXPECT_TRUE(
        DrawsIntRange([&] { return Balance::GetMob_Dodge(world, c.lv, c.boss); }, 0, c.maxRoll));
    // With the range proven, pinning the roll to its maximum makes the total exact and checks the
    // level and boss parts.
    Script({static_cast<double>(c.maxRoll)});
    EXPECT_EQ(Balance::GetMob_Dodge(world, c.lv, c.boss), c.atMaxRoll);
  }

  EXPECT_TRUE(DrawsIntRange([&] { return Balance::GetMob_Target(world, 100, true); }, 0, 9));
  Script({9, 0});
  // The boss bonus of 50 is already inside 1050, 12 is the level part and 9 the scripted roll.
  EXPECT_EQ(Balance::GetMob_Target(world, 100, true), 1050 + 12 + 9);
  EXPECT_EQ(Balance::GetMob_Target(world, 7, false), 1000);
}

// The result adds a level part, a separately truncated boss term and a roll from 0 to 9. For the
// boss at level 110 with roll 0 that is 22 + 315 = 337; for the plain monster at level 50 with
// roll 9 it is 10 + 9 = 19.
TEST_F(BalanceTest, MonsterResistance) {
  struct Case {
    int32_t lv;
    bool boss;
    int32_t roll, resist;
  };
  const Case cases[] = {
      {50, false, 9, 19},
      {33, true, 0, 78},   // 6 + trunc(72.9)
      {34, true, 0, 109},  // 6 + trunc(103.37)
      {66, true, 0, 185},  // 13 + trunc(172.43)
      {67, true, 0, 217},  // 13 + trunc(204.2)
      {100, true, 0, 310},
      {100, true, 9, 319},
      // 3.8999999 × 110 stays below 429, so the boss term is 315, not 316.
      {110, true, 0, 337},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("lv " + std::to_string(c.lv));
    Script({static_cast<double>(c.roll)});
    EXPECT_EQ(Balance::GetMob_Resist(world, c.lv, c.boss), c.resist);
  }
  EXPECT_TRUE(DrawsIntRange([&] { return Balance::GetMob_Resist(world, 1, false); }, 0, 9));

  // The sixth research lines: 0.87 × 310 = 269.7 truncates to 269; too much research
  // never makes the resistance negative.
  common.GoldResearchLv[5] = 10;
  common.RubyResearchLv[5] = 10;
  // A roll of 0 leaves exactly 310 before the research cut, the same value as in the table above.
  Script({0});
  EXPECT_EQ(Balance::GetMob_Resist(world, 100, true), 269);
  common.RubyResearchLv[5] = 150;
  Script({0});
  EXPECT_EQ(Balance::GetMob_Resist(world, 100, true), 0);
}

TEST_F(BalanceTest, WorldBossLevelAndRankingScore) {
  EXPECT_EQ(Balance::WorldBossLV(0), 100);
  EXPECT_EQ(Balance::WorldBossLV(4), 140);
  // Levels rise by 10 per step from 100, but index 5 jumps to 200 instead of 150 and counts on
  // from there.
  EXPECT_EQ(Balance::WorldBossLV(5), 200);
  EXPECT_EQ(Balance::WorldBossLV(7), 220);
  // Both results fit 10000 × the first argument plus 600 minus the second: 30000 + 500 = 30500,
  // and 600 leaves nothing.
  EXPECT_EQ(Balance::DDScore(3, 100), 30500);
  EXPECT_EQ(Balance::DDScore(0, 600), 0);
}

// The scripted roll scales the damage, as 1000 × 0.97 = 970 shows. The floor of 1 covers zero
// attack, defence far above attack, and a negative defence that would turn the result negative.
TEST_F(BalanceTest, DamageIsNeverBelowOne) {
  struct Case {
    float roll;
    int64_t atk, def, damage;
  };
  const Case cases[] = {
      {1.0f, 0, 0, 1},         {1.0f, 1, 0, 1},       {1.0f, 1, 500, 1},     {1.0f, 1000, 100, 492},
      {1.03f, 1000, 100, 507}, {0.97f, 1000, 0, 970}, {1.0f, 1000, -100, 1},  // a negative divisor
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("atk " + std::to_string(c.atk) + " def " + std::to_string(c.def));
    Script({c.roll});
    EXPECT_EQ(Balance::GetDamage(world, c.atk, c.def), c.damage);
  }
  // One roll for each of the three calls. Here defence 100 halves an attack of 1000, where the
  // physical formula above leaves 492.
  Script({1.0, 1.0, 1.0});
  EXPECT_EQ(Balance::GetDamageMagic(world, 1000, 100), 500);
  EXPECT_EQ(Balance::GetDamageMagic(world, 1000, 0), 1000);
  EXPECT_EQ(Balance::GetDamageMagic(world, 1, 1000), 1);
}

TEST_F(BalanceTest, ActionPointLimits) {
  prefs.CURRENT_CHAR_IDX = 0;
  EXPECT_FLOAT_EQ(Balance::Get_BattlePlayerAPMAX(world), 40.0f);  // attack speed 1.0
  slot.EQUIP_ATK_SPD = 400;
  // The limit is 40 divided by attack speed, and 400 points of gear speed add 4 to the base of 1:
  // 40 / 5 = 8.
  EXPECT_FLOAT_EQ(Balance::Get_BattlePlayerAPMAX(world), 8.0f);
  slot.EQUIP_ATK_SPD = 900;  // capped at 5 before skin 7 adds 1.5
  common.CURRENT_SKIN_IDX = 7;
  EXPECT_FLOAT_EQ(Balance::Get_BattlePlayerAPMAX(world), 40.0f / 6.5f);

  EXPECT_FLOAT_EQ(Balance::Get_BattleMonsterAPMAX(0), 30.0f);
  EXPECT_FLOAT_EQ(Balance::Get_BattleMonsterAPMAX(100), 5.0f);
  // The monster limit falls by 0.25 per point from 30 and stops at -5: 139 gives 30 - 34.75 =
  // -4.75, while 141 would give -5.25 and is held at -5.
  EXPECT_FLOAT_EQ(Balance::Get_BattleMonsterAPMAX(139), -4.75f);
  EXPECT_FLOAT_EQ(Balance::Get_BattleMonsterAPMAX(141), -5.0f);
  EXPECT_FLOAT_EQ(Balance::Get_BattleMonsterAPMAX(1000), -5.0f);
}

}  // namespace
}  // namespace mk
