// Character stats by level, experience required and experience won.
#include <string>

#include "balance_fixture.h"

namespace mk {
namespace {

TEST_F(BalanceTest, BaseStatsFollowTheStatGrowthType) {
  struct Case {
    int32_t statType, lv, str, dex, intel, vit;
  };
  const Case cases[] = {
      {0, 10, 100, 37, 37, 40},  // knight: strength grows fastest
      {1, 10, 37, 100, 37, 40},  // cat lady: dexterity
      {2, 10, 57, 57, 60, 40},   // wizard and noble
      {2, 0, 7, 7, 10, 10},
      {5, 1, 10, 10, 10, 13},  // an unknown type grows like the slow stats
  };
  for (const Case& c : cases) {
    prefs.CURRENT_CHAR_STAT_TYPE = c.statType;
    SCOPED_TRACE("stat type " + std::to_string(c.statType) + " lv " + std::to_string(c.lv));
    EXPECT_EQ(Balance::PlayerSTR(world, c.lv), c.str);
    EXPECT_EQ(Balance::PlayerDEX(world, c.lv), c.dex);
    EXPECT_EQ(Balance::PlayerINT(world, c.lv), c.intel);
    EXPECT_EQ(Balance::PlayerVIT(c.lv), c.vit);
  }
}

TEST_F(BalanceTest, RequiredExperienceAndShareOfTheLevel) {
  EXPECT_EQ(Balance::CharacterRequiredXPByLv(1), 300);
  EXPECT_EQ(Balance::CharacterRequiredXPByLv(99), 1485000);
  // Past the 32-bit range the product still comes out right.
  EXPECT_EQ(Balance::CharacterRequiredXPByLv(5000), 3750750000LL);

  slot.LV = 4;
  slot.XP = 1500;
  EXPECT_EQ(Balance::CharacterRequiredXP(world), 3000);
  EXPECT_FLOAT_EQ(Balance::CharacterXP(world), 0.5f);
  EXPECT_FLOAT_EQ(Balance::CharacterXP_Manual(750, 4), 0.25f);

  // A slot that never gained a level needs nothing: the share is 0, not NaN.
  slot.LV = 0;
  slot.XP = 10;
  EXPECT_EQ(Balance::CharacterXP(world), 0.0f);
  EXPECT_EQ(Balance::CharacterXP_Manual(0, 0), 0.0f);
}

TEST_F(BalanceTest, RetrievedExperience) {
  struct Case {
    const char* what;
    int32_t lv, mobLv, stage;
    bool boss;
    int64_t xp;
  };
  const Case cases[] = {
      // 1.5 × 95 = 142.5 is cut to 142 before the 1.58 step (225 if it were not).
      {"even fight", 10, 10, 1, false, 224},
      {"boss", 10, 10, 1, true, 1575},
      {"four levels up: 1.8 truncates to 1", 10, 14, 1, false, 224},
      {"five levels up, act 2 base boost", 10, 15, 12, false, 810},
      {"19 levels below the character", 29, 10, 1, false, 450},
      {"20 levels below: factor 0", 30, 10, 1, false, 5},
      {"100 levels below", 110, 10, 1, false, 5},
      // A negative base counts as 1, not 0: a boss then still pays trunc(10.5) × 1.58.
      {"negative base on a boss", 50, 10, 1, true, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    slot.LV = c.lv;
    slot.MobLV = c.mobLv;
    prefs.CURRENT_STAGE_IDX = c.stage;
    EXPECT_EQ(Balance::CharacterRetrievedXP(world, c.boss), c.xp);
  }
}

TEST_F(BalanceTest, RetrievedExperienceBoostsAndLog) {
  slot.LV = 10;
  slot.MobLV = 10;
  slot.DIFF_BUFF_XP_BOOST = 0.65f;
  slot.EQUIP_ATTR_XP_BOOST = 12.5f;
  common.BUFF_SHOP_XP_BOOST = 0.1f;
  common.GoldResearchLv[1] = 10;
  common.RubyResearchLv[1] = 5;
  common.SPECIAL_BUFF_EXP = 0.2f;
  common.CURRENT_SKIN_IDX = 2;
  prefs.CURRENT_STAGE_IDX = 3;
  world.log().ClearRecent();
  EXPECT_EQ(Balance::CharacterRetrievedXP(world, false), 532);
  EXPECT_TRUE(world.log().Contains("CharacterRetrievedXP : 532"));

  // In act 2 the skin adds 0.7 instead of 0.9 and the base boost is 2.2.
  common.GoldResearchLv[1] = common.RubyResearchLv[1] = 0;
  slot.EQUIP_ATTR_XP_BOOST = 0;
  common.BUFF_SHOP_XP_BOOST = 0;
  common.SPECIAL_BUFF_EXP = 0;
  prefs.CURRENT_STAGE_IDX = 12;
  EXPECT_EQ(Balance::CharacterRetrievedXP(world, false), 606);
}

TEST_F(BalanceTest, ShortResearchArraysCountAsLevelZero) {
  // An account stored with fewer research lines than the formulas read.
  common.GoldResearchLv.clear();
  common.RubyResearchLv = {7};
  slot.LV = 10;
  slot.MobLV = 10;
  prefs.CURRENT_STAGE_IDX = 1;
  EXPECT_EQ(Balance::CharacterRetrievedXP(world, false), 224);
  EXPECT_EQ(Balance::MonsterHP(world, 10), 145);
  Script({0});
  EXPECT_EQ(Balance::GetMob_Resist(world, 300, false), 60);
}

TEST_F(BalanceTest, BonusTotalsShownInBattle) {
  slot.DIFF_BUFF_XP_BOOST = 1.2f;
  slot.EQUIP_ATTR_XP_BOOST = 50;
  common.BUFF_SHOP_XP_BOOST = 0.25f;
  common.GoldResearchLv[1] = 100;
  common.RubyResearchLv[1] = 10;
  EXPECT_FLOAT_EQ(Balance::GetTotalBuff_XP(world), 1.2f + 0.5f + 0.25f + 0.3f + 0.1f);

  prefs.CURRENT_CHAR_IDX = 1;
  slot.STRENGTH = 500;
  common.BUFF_SHOP_ATK_BOOST = 0.5f;
  EXPECT_FLOAT_EQ(Balance::GetTotalBuff_ATK(world), 0.5f + 1.0f);
}

}  // namespace
}  // namespace mk
