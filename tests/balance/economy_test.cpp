// Prices, gold income, bonus totals, upgrade and level-up steps, materials and skills.
#include <string>

#include "balance_fixture.h"

namespace mk {
namespace {

// Each case streams its level into the failure message, because the loop shares one assertion for
// every row. Level -1 must cost the same 230 as level 0, so a negative level is not an error. The
// 99/100 pair catches a jump of about eight times in price, from 1911425 to 15601840, whereas 149
// to 150 adds only about 3 %.
TEST_F(BalanceTest, ResearchPrices) {
  struct Case {
    int32_t lv;
    int64_t gold;
  };
  const Case cases[] = {{-1, 230},       {0, 230},         {1, 425},        {99, 1911425},
                        {100, 15601840}, {149, 246777225}, {150, 254488340}};
  for (const Case& c : cases) EXPECT_EQ(Balance::GetGold_Research(c.lv), c.gold) << c.lv;
  EXPECT_EQ(Balance::GetRuby_Research(0), 1);
  EXPECT_EQ(Balance::GetRuby_Research(4), 9);
}

TEST_F(BalanceTest, NpcPrices) {
  struct Potion {
    int32_t max;
    int64_t price;
  };
  // The price takes no level argument: it is read from the world's common record, so the field has
  // to be written before each call.
  for (Potion p : {Potion{2, 780}, Potion{3, 1435}, Potion{4, 6020}, Potion{15, 1439815}}) {
    common.POTION_MAX = p.max;
    EXPECT_EQ(Balance::GetGold_PotionMaxUpgrade(world), p.price) << p.max;
  }
  // trunc(3.7^n) first, then × 3940: 3.7 → 3, 13.69 → 13, 693.44 → 693.
  struct Artisan {
    int32_t lv;
    int64_t price;
  };
  for (Artisan a : {Artisan{0, 3940}, Artisan{1, 11820}, Artisan{2, 51220}, Artisan{5, 2730420}}) {
    common.ARTISAN_LV = a.lv;
    EXPECT_EQ(Balance::GetGold_ArtisanUpgrade(world), a.price) << a.lv;
  }

  // The standard price follows slot.LV, and the two prices below build on it: a potion costs 735 ×
  // 0.7 and an exchange costs a multiple of 735.
  slot.LV = 10;
  EXPECT_EQ(Balance::GetGold_Standard(world), 735);
  EXPECT_EQ(Balance::GetGold_Potion(world), 514);  // 514.5 truncates
  EXPECT_EQ(Balance::GetGold_Exchange(world, 999), 735 * 77);
  slot.LV = 200;
  EXPECT_EQ(Balance::GetGold_Exchange(world, 1), 41300 * 30);
}

TEST_F(BalanceTest, GearPrices) {
  // The arguments are required level, upgrade level and grade. The second case is written as 2835
  // × 68 to show that upgrade level and grade only multiply the base price of the required level.
  EXPECT_EQ(Balance::GetGold_Upgrade(10, 0, 0), 2835);
  EXPECT_EQ(Balance::GetGold_Upgrade(10, 4, 3), 2835 * 68);
  EXPECT_EQ(Balance::GetGold_Upgrade(99, 10, 5), 9645216);
  // From required level 100 on (hell gear) the level counts as 1500, and grade 6 pays
  // upgLv + 56 times the base.
  EXPECT_EQ(Balance::GetGold_Upgrade(100, 3, 6), 381125250);

  // Unlike GetGold_Upgrade, this takes a single number, and 0 is valid input that already costs
  // 500.
  EXPECT_EQ(Balance::GetGold_LevelUp(0), 500);
  EXPECT_EQ(Balance::GetGold_LevelUp(10), 1552);
  EXPECT_EQ(Balance::GetGold_LevelUp(120), 402840352);

  // The third argument is the number of locked lines, and the price grows by 9 / (9 - locks).
  // Three locks give 290493 × 9 / 6 = 435739.5, truncated to 435739. With nine locks the divisor
  // counts as 1, so the price is 290493 × 9 = 2614437.
  EXPECT_EQ(Balance::GetGold_Change(10, 3, 0), 290493);
  EXPECT_EQ(Balance::GetGold_Change(10, 3, 3), 435739);
  EXPECT_EQ(Balance::GetGold_Change(10, 6, 0), 312417);
  // Nine locks would divide by zero; the price stays positive.
  EXPECT_EQ(Balance::GetGold_Change(10, 3, 9), 2614437);
}

TEST_F(BalanceTest, SellPriceDependsOnGradeAndTheMonster) {
  slot.MobLV = 10;  // 735 gold without bonuses
  struct Case {
    float roll;
    int32_t eClass;
    int64_t price;
  };
  // The prices fit 735 × grade factor × roll, truncated, with factors 2, 10 and 21 for grades 0, 3
  // and 5. For grade 3 at 1.05 that is 7717.5, paid as 7717; for grade 5 at 1.1 it is 16978.5,
  // paid as 16978.
  const Case cases[] = {{1.0f, 0, 1470}, {1.05f, 3, 7717}, {1.1f, 3, 8085}, {1.1f, 5, 16978}};
  for (const Case& c : cases) {
    Script({c.roll});
    EXPECT_EQ(Balance::GetGold_Sell(world, 99, 10, c.eClass), c.price) << c.eClass;
  }
  // An empty queue shows that the sale consumed its scripted roll instead of pricing without one.
  EXPECT_TRUE(world.random().ScriptedLeft() == 0);
}

TEST_F(BalanceTest, HuntGoldAndTheGoldBonusTotal) {
  slot.MobLV = 10;
  slot.DIFF_BUFF_GOLD_BOOST = 0.65f;
  slot.EQUIP_ATTR_GOLD_BOOST = 20;
  common.BUFF_SHOP_GOLD_BOOST = 0.1f;
  common.GoldResearchLv[0] = 10;
  common.RubyResearchLv[0] = 5;
  common.CURRENT_SKIN_IDX = 3;
  prefs.CURRENT_STAGE_IDX = 1;
  // 735 × 2.73 = 2006.55, truncated. The 2.73 is 1, plus the 1.03 total checked below, plus 0.7
  // that GetTotalBuff_Gold does not report.
  EXPECT_EQ(Balance::GetGold_Hunt(world, false), 2006);
  // The flag multiplies by five before truncation: 2006.55 × 5 = 10032.75 gives 10032, while five
  // times the truncated 2006 would be 10030.
  EXPECT_EQ(Balance::GetGold_Hunt(world, true), 10032);
  EXPECT_FLOAT_EQ(Balance::GetTotalBuff_Gold(world), 1.03f);
  // Act 2: a flat 2 replaces the difficulty bonus, and the gold skin does not count.
  prefs.CURRENT_STAGE_IDX = 12;
  // 735 × (2 + 0.38) = 1749.3, truncated. The 0.38 is the earlier 1.03 total without the 0.65
  // difficulty bonus.
  EXPECT_EQ(Balance::GetGold_Hunt(world, false), 1749);
  EXPECT_FLOAT_EQ(Balance::GetTotalBuff_Gold(world), 0.38f);
  EXPECT_EQ(Balance::GetGold_HuntWithoutBuff(world), 735);
}

TEST_F(BalanceTest, SpeedMaterialAndUpgradeBonusTotals) {
  common.SPECIAL_BUFF_CLK = 10;
  slot.EQUIP_ATTR_CLK = 2.5f;
  common.SPECIAL_BUFF_MATRATE = 1;
  slot.EQUIP_ATTR_MATRATE = 0.5f;
  common.SPECIAL_BUFF_UPGRATE = 3.5f;
  slot.EQUIP_ATTR_UPGRATE = 4.4f;
  // Each total is the plain sum of the special buff and the gear attribute, here 10 + 2.5, with no
  // scaling between them.
  EXPECT_FLOAT_EQ(Balance::GetTotalBuff_CLK(world), 12.5f);
  EXPECT_FLOAT_EQ(Balance::GetTotalBuff_MATRATE(world), 1.5f);
  EXPECT_FLOAT_EQ(Balance::GetTotalBuff_UPGRATE(world), 7.9f);
  // trunc(7.9) = 7; the rate is capped at 100 but has no floor.
  EXPECT_EQ(Balance::EquipUpgSuccessRate(world, 0), 100);
  // Each upgrade level costs five points: 100 - 3 × 5 + 7 = 92.
  EXPECT_EQ(Balance::EquipUpgSuccessRate(world, 3), 92);
  common.SPECIAL_BUFF_UPGRATE = slot.EQUIP_ATTR_UPGRATE = 0;
  EXPECT_EQ(Balance::EquipUpgSuccessRate(world, 0), 100);
  // 100 - 21 × 5 = -5, so code that uses the rate must cope with negative values.
  EXPECT_EQ(Balance::EquipUpgSuccessRate(world, 21), -5);
}

TEST_F(BalanceTest, UpgradeAndLevelUpSteps) {
  // The step fits 1 + n / 10 in integer division: 99 gives 1 + 9 = 10 and 100 gives 11.
  EXPECT_EQ(Balance::EquipUpgStep(0), 1);
  EXPECT_EQ(Balance::EquipUpgStep(99), 10);
  EXPECT_EQ(Balance::EquipUpgStep(100), 11);
  EXPECT_EQ(Balance::EquipLevelUpStep(199), 1);
  EXPECT_EQ(Balance::EquipLevelUpStep(200), 2);
  struct Limit {
    int32_t gearClass, limit;
  };
  // The limit is 20 × (class + 1) up to class 5, and class 6 shares its 120. Classes outside 0..6
  // fall back to 20 instead of failing.
  for (Limit l : {Limit{-1, 20}, Limit{0, 20}, Limit{1, 40}, Limit{4, 100}, Limit{5, 120},
                  Limit{6, 120}, Limit{7, 20}})
    EXPECT_EQ(Balance::GetLevelUpLimitByClass(l.gearClass), l.limit) << l.gearClass;
}

TEST_F(BalanceTest, Materials) {
  EXPECT_EQ(Balance::EquipUpg_Material1_Type(3), 3);
  // Grade 6 has no material of its own and uses that of grade 5.
  EXPECT_EQ(Balance::EquipUpg_Material1_Type(6), 5);
  EXPECT_EQ(Balance::EquipUpg_Material1_Quantity(3), 8);
  struct Case {
    int32_t gearClass, gearType, kind;
  };
  // The kind depends on grade and type together: in grade 2 it changes between types 5 and 6.
  // Unknown grades such as 7 and types outside 0..11 give 0, the same value as a valid pair such
  // as 2/5.
  const Case cases[] = {
      {2, 5, 0},  {2, 6, 1},  {3, 4, 1}, {3, 8, 2},  {4, 3, 1},  {4, 9, 3},  {5, 8, 3},
      {5, 11, 4}, {6, 10, 4}, {6, 2, 0}, {1, 10, 0}, {7, 10, 0}, {5, 12, 0}, {5, -1, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Balance::EquipUpg_Material2_Type(c.gearClass, c.gearType), c.kind)
        << c.gearClass << "/" << c.gearType;
  EXPECT_EQ(Balance::EquipUpg_Material2_Quantity(4, 5), 15);
  EXPECT_EQ(Balance::EquipUpg_Material2_Quantity(4, 6), 23);
  // Changing gear uses the material one grade down, with 0 as the floor. Grade 6 counts as 5
  // first, hence 4.
  EXPECT_EQ(Balance::EquipChange_Material1Type(0), 0);
  EXPECT_EQ(Balance::EquipChange_Material1Type(3), 2);
  EXPECT_EQ(Balance::EquipChange_Material1Type(6), 4);
  EXPECT_EQ(Balance::EquipChange_Material2Type(6), 5);
}

TEST_F(BalanceTest, SkillDamageManaAndPassives) {
  prefs.CURRENT_CHAR_IDX = 0;
  slot.EQUIP_ATK = 993;  // ATK_FINAL 1000 at level 0 with no dexterity
  // Every damage figure below assumes exactly 1000 attack, so the test stops here if the stat
  // formula shifts instead of reporting a row of misleading failures.
  ASSERT_EQ(slot.ATK_FINAL(), 1000);
  slot.EQUIP_ATTR_SKILL_GREEN2 = 100;
  slot.EQUIP_ATTR_SKILL_RED4 = 50;
  slot.EQUIP_ATTR_SKILL_BLUE2 = 1000;  // must not leak into tier 1
  EXPECT_EQ(Balance::Get_BlueSkill(world, 1), 1589);
  EXPECT_EQ(Balance::Get_GreenSkill(world, 2), 2979);
  EXPECT_EQ(Balance::Get_PurpleSkill(world, 3), 1310);
  EXPECT_EQ(Balance::Get_RedSkill(world, 4), 3652);
  // Tiers run from 1 to 4; anything outside gives 0 damage.
  EXPECT_EQ(Balance::Get_BlueSkill(world, 0), 0);
  EXPECT_EQ(Balance::Get_RedSkill(world, 5), 0);

  struct Mana {
    int32_t idx, lv, mana;
  };
  // Cost is a base by tier plus 5 per level: index 4 at level 3 is 40 + 15 = 55. Index 5 starts
  // the next colour, so its base drops back to 25. Indices outside 1..16 cost nothing.
  for (Mana m : {Mana{1, 0, 25}, Mana{4, 3, 55}, Mana{5, 0, 25}, Mana{16, 2, 50}, Mana{0, 3, 0},
                 Mana{17, 3, 0}})
    EXPECT_EQ(Balance::Get_SkillMana(world, m.idx, m.lv), m.mana) << m.idx;
  slot.PASSIVE_MANA_REDUCE = 6;
  // 35 + 5 × 4 - 6 = 49: the passive takes off flat points, not a percentage.
  EXPECT_EQ(Balance::Get_SkillMana(world, 3, 4), 49);

  // At level 3 these fit 2 points per level for passives 1 and 2, and 3 per level for 3 and 4. An
  // unknown passive gives 0.
  EXPECT_EQ(Balance::Get_PassiveSkill(1, 3), 6);
  EXPECT_EQ(Balance::Get_PassiveSkill(2, 3), 6);
  EXPECT_EQ(Balance::Get_PassiveSkill(3, 3), 9);
  EXPECT_EQ(Balance::Get_PassiveSkill(4, 3), 9);
  EXPECT_EQ(Balance::Get_PassiveSkill(5, 3), 0);
}

TEST_F(BalanceTest, SkillsByColourGroupReadTheirOwnLevel) {
  slot.EQUIP_ATK = 993;
  // All 20 entries must exist before single levels are set. This list has its own numbering: red
  // tier 4 sits at 19, beyond the 1..16 that Get_SkillMana accepts.
  slot.SKILL_LV.assign(20, 0);
  slot.SKILL_LV[6] = 2;   // blue tier 3
  slot.SKILL_LV[19] = 4;  // red tier 4
  // Both sides read the same world, so these lines check only which colour a group number selects;
  // the damage figures are pinned in the test above.
  EXPECT_EQ(Balance::Get_GroupSkill(world, 1, 3), Balance::Get_BlueSkill(world, 3));
  EXPECT_EQ(Balance::Get_GroupSkill(world, 2, 1), Balance::Get_GreenSkill(world, 1));
  EXPECT_EQ(Balance::Get_GroupSkill(world, 3, 2), Balance::Get_PurpleSkill(world, 2));
  EXPECT_EQ(Balance::Get_GroupSkill(world, 4, 4), Balance::Get_RedSkill(world, 4));
  EXPECT_EQ(Balance::Get_GroupSkill(world, 0, 1), 0);
  EXPECT_EQ(Balance::Get_GroupSkill(world, 5, 1), 0);

  EXPECT_EQ(Balance::Get_GroupSkillMana(world, 1, 3), 45);  // 35 + 5 x level 2
  EXPECT_EQ(Balance::Get_GroupSkillMana(world, 4, 4), 60);
  EXPECT_EQ(Balance::Get_GroupSkillMana(world, 2, 3), 35);  // not learnt: the base cost
  slot.SKILL_LV.resize(8);                                  // a short list reads as level 0
  // Entry 19 is gone after the resize, so the cost falls from 60 to the tier 4 base of 40.
  EXPECT_EQ(Balance::Get_GroupSkillMana(world, 4, 4), 40);
}

}  // namespace
}  // namespace mk
