// Economy and skill formulas: prices, gold income, bonus totals, upgrade steps, skills.
#include <algorithm>
#include <cmath>

#include "engine/numeric.h"
#include "records/balance.h"
#include "records/balance_detail.h"
#include "records/qm_const.h"

namespace mk {
namespace {

using balance_detail::F;
using balance_detail::Gold;
using balance_detail::Ruby;
using balance_detail::Skin;
using balance_detail::Stage;

// base^exponent rounded once to single precision.
float PowF(float base, int32_t exponent) {
  return static_cast<float>(std::pow(static_cast<double>(base), static_cast<double>(exponent)));
}

// r·(r + 95)·2.7 with r = 1500 for hell gear (required level 100 and above).
int64_t GearPriceBase(int32_t requiredLv) {
  // The switch to 1500 makes the price base jump: level 99 gives 99 · 194 · 2.7, about 51,856,
  // while level 100 gives 1500 · 1595 · 2.7 = 6,459,750. Upgrade and option-change prices both
  // scale from this value.
  int32_t r = requiredLv >= 100 ? 1500 : requiredLv;
  return FloatToInt64(F(WrapMul(r, WrapAdd(r, 95))) * 2.7f);
}

// lv·(lv + 95)·0.7, the curve behind both character-level and monster-level gold: level 10 gives
// 1050 · 0.7 = 735, level 0 gives 0.
int64_t LevelGold(int32_t lv) { return FloatToInt64(F(WrapMul(lv, WrapAdd(lv, 95))) * 0.7f); }

// Each bonus point adds 0.009 to the tier's multiplier before attack and the colour factor apply.
// With bonus 10, tier 1 and attack 1000, the blue factor 0.7 gives (0.09 + 2.27) · 1000 · 0.7,
// about 1652.
int32_t SkillDamage(World& world, int32_t skillIdx, const float (&bonus)[4], float factor) {
  static constexpr float kTier[4] = {2.27f, 2.41f, 2.62f, 2.87f};
  // Must come before the subtraction below, since i indexes two four-element arrays without
  // another check.
  if (skillIdx < 1 || skillIdx > 4) return 0;
  const size_t i = static_cast<size_t>(skillIdx - 1);
  float f = bonus[i] * 0.009f + kTier[i];
  f = f * F(world.Get<QmkSlot>().ATK_FINAL());
  return FloatToInt32(f * factor);
}

}  // namespace

// ---- Bonus totals --------------------------------------------------------------------------

float Balance::GetTotalBuff_Gold(World& world) {
  QmkSlot& slot = world.Get<QmkSlot>();
  // From stage 10 on, the difficulty bonus drops out. The sum is a bare bonus share, without the
  // base 1.0 or 2.0 and the skin bonus that GetGold_Hunt adds, so the two are not interchangeable.
  float b = Stage(world) > 9 ? slot.EQUIP_ATTR_GOLD_BOOST * 0.01f
                             : slot.DIFF_BUFF_GOLD_BOOST + slot.EQUIP_ATTR_GOLD_BOOST * 0.01f;
  b = b + world.Get<QmkCommon>().BUFF_SHOP_GOLD_BOOST;
  b = b + F(Gold(world, 0)) * 0.003f;
  return b + F(Ruby(world, 0)) * 0.01f;
}

float Balance::GetTotalBuff_CLK(World& world) {
  return world.Get<QmkCommon>().SPECIAL_BUFF_CLK + world.Get<QmkSlot>().EQUIP_ATTR_CLK;
}

float Balance::GetTotalBuff_MATRATE(World& world) {
  return world.Get<QmkCommon>().SPECIAL_BUFF_MATRATE + world.Get<QmkSlot>().EQUIP_ATTR_MATRATE;
}

float Balance::GetTotalBuff_UPGRATE(World& world) {
  return world.Get<QmkCommon>().SPECIAL_BUFF_UPGRATE + world.Get<QmkSlot>().EQUIP_ATTR_UPGRATE;
}

// ---- Gold and rubies -----------------------------------------------------------------------

int64_t Balance::GetGold_Standard(World& world) { return LevelGold(world.Get<QmkSlot>().LV); }

// Follows the monster's level, not the character's; GetGold_Sell builds on it.
int64_t Balance::GetGold_HuntWithoutBuff(World& world) {
  return LevelGold(world.Get<QmkSlot>().MobLV);
}

int64_t Balance::GetGold_Hunt(World& world, bool isBossMonster) {
  QmkSlot& slot = world.Get<QmkSlot>();
  QmkCommon& common = world.Get<QmkCommon>();
  int64_t base = LevelGold(slot.MobLV);
  float a;
  if (Stage(world) < 10) {
    a = slot.DIFF_BUFF_GOLD_BOOST + 1.0f;
    a = a + slot.EQUIP_ATTR_GOLD_BOOST * 0.01f;
    a = a + common.BUFF_SHOP_GOLD_BOOST;
    // This skin bonus counts in stages below 10; the act 2 branch leaves it out.
    if (Skin(world) == 3) a = a + 0.7f;
  } else {
    // Act 2 pays a flat double instead of the difficulty bonus.
    a = slot.EQUIP_ATTR_GOLD_BOOST * 0.01f + 2.0f;
    a = a + common.BUFF_SHOP_GOLD_BOOST;
  }
  // Bonuses add up into one multiplier instead of compounding. In act 2 with no bonuses, monster
  // level 10 pays 735 · 2 = 1470, and a boss five times that, 7350.
  float c = a + F(Gold(world, 0)) * 0.003f;
  c = c + F(Ruby(world, 0)) * 0.01f;
  float gold = F(base) * c;
  if (isBossMonster) gold = gold * 5.0f;
  return FloatToInt64(gold);
}

int64_t Balance::GetGold_Potion(World& world) {
  return FloatToInt64(F(GetGold_Standard(world)) * 0.7f);
}

int64_t Balance::GetGold_PotionMaxUpgrade(World& world) {
  // Widened before subtracting, so a very small POTION_MAX cannot overflow. The price grows with
  // the cube of a: a maximum of 3 costs 655 + 780 = 1435, a maximum of 5 costs 655 · 27 + 780 =
  // 18465.
  int64_t a = static_cast<int64_t>(world.Get<QmkCommon>().POTION_MAX) - 2;
  if (a < 1) return 780;
  return WrapAdd64(WrapMul64(655, WrapMul64(a, WrapMul64(a, a))), 780);
}

int64_t Balance::GetGold_ArtisanUpgrade(World& world) {
  // The power becomes an integer before the multiplication, so the price is a whole multiple of
  // 3940; level 0 costs exactly 3940.
  float p = PowF(3.7f, world.Get<QmkCommon>().ARTISAN_LV);
  return WrapMul64(FloatToInt64(p), 3940);
}

int64_t Balance::GetGold_Exchange(World& world, int32_t /*charLv*/) {
  const int32_t lv = world.Get<QmkSlot>().LV;
  // The multiplier loses 1 every three levels and meets the flat part without a jump: level 152
  // gives 80 - 50 = 30, the same as level 153.
  int32_t m = lv < 153 ? 80 - lv / 3 : 30;
  return WrapMul64(GetGold_Standard(world), m);
}

int64_t Balance::GetGold_Research(int32_t researchLv) {
  if (researchLv <= 0) return 230;
  const int64_t lv = researchLv;
  int64_t g = 195 * lv * lv + 230;
  // Level 99 costs 1,911,425; at level 100 the extra factor is 8, so the price leaps to 1,950,230
  // · 8 = 15,601,840.
  if (researchLv >= 100) g = g * (lv - 92);
  return g;
}

int32_t Balance::GetRuby_Research(int32_t researchLv) { return WrapAdd(WrapMul(2, researchLv), 1); }

int64_t Balance::GetGold_Upgrade(int32_t requiredLv, int32_t upgLv, int32_t eClass) {
  // Below grade 6 the upgrade level counts squared: grade 5 at +9 gives 85 + 81 + 1 = 167. From
  // grade 6 on it counts linearly, so +9 gives 65, but hell gear's much larger price base
  // outweighs that.
  int32_t m = eClass < 6 ? WrapAdd(WrapAdd(WrapMul(17, eClass), WrapMul(upgLv, upgLv)), 1)
                         : WrapAdd(upgLv, 56);
  return WrapMul64(GearPriceBase(requiredLv), m);
}

int64_t Balance::GetGold_LevelUp(int32_t gearLv) {
  return FloatToInt64(PowF(1.12f, gearLv) * 500.0f);
}

int64_t Balance::GetGold_Change(int32_t requiredLv, int32_t eClass, int32_t lockCount) {
  int32_t m = eClass <= 5 ? WrapAdd(WrapMul(17, eClass), 2) : 57;
  int64_t bm = WrapMul64(GearPriceBase(requiredLv), m);
  // At most three options can be locked; a count of nine or more would divide by zero or
  // turn the price negative, so the divisor never drops below 1.
  int32_t divisor = std::max(WrapSub(9, lockCount), 1);
  // Each lock shrinks the divisor: none divides by 9 and three divide by 6, so three locks cost
  // one and a half times the unlocked price.
  return FloatToInt64(F(bm) * 17.4f / F(divisor));
}

int64_t Balance::GetGold_Sell(World& world, int32_t /*requiredLv*/, int32_t /*upgLv*/,
                              int32_t eClass) {
  // Every call takes a draw from the world's random service, so asking twice can give two prices
  // and shifts later rolls.
  float r = world.random().RandFloat(1.0f, 1.1f);
  // The halving is an integer division, so the factor climbs unevenly: grade 1 gives 3 · 1 = 3,
  // grade 2 gives 4 · 2 = 8, grade 3 gives 5 · 2 = 10.
  int32_t k = WrapMul(WrapAdd(eClass, 2), WrapAdd(eClass, 2) / 2);
  return FloatToInt64(r * F(GetGold_HuntWithoutBuff(world)) * F(k));
}

// ---- Gear upgrade, level-up and materials --------------------------------------------------

int32_t Balance::EquipUpgSuccessRate(World& world, int32_t currentUpgLv) {
  // The bonus counts in percentage points, and each upgrade level costs 5: at +3 a bonus of 10
  // gives 95. Just the top is capped, so high levels can return a negative rate.
  int32_t rate =
      WrapAdd(WrapSub(FloatToInt32(GetTotalBuff_UPGRATE(world)), WrapMul(5, currentUpgLv)), 100);
  return std::min(rate, 100);
}

int32_t Balance::EquipUpgStep(int32_t statValue) {
  // The added 1 keeps small stats moving: a value of 0 steps by 1, a value of 50 by 6.
  return FloatToInt32(F(statValue) * 0.1f + 1.0f);
}

int32_t Balance::EquipLevelUpStep(int32_t statValue) {
  return FloatToInt32(F(statValue) * 0.005f + 1.0f);
}

int32_t Balance::GetLevelUpLimitByClass(int32_t gearClass) {
  switch (gearClass) {
    case 1:
      return 40;
    case 2:
      return 60;
    case 3:
      return 80;
    case 4:
      return 100;
    case 5:
    case 6:
      return 120;
    // Grade 0 and any unlisted grade land here.
    default:
      return 20;
  }
}

int32_t Balance::EquipUpg_Material1_Type(int32_t gearClass) { return std::min(gearClass, 5); }

int32_t Balance::EquipUpg_Material1_Quantity(int32_t upgLv) {
  return WrapAdd(WrapMul(2, upgLv), 2);
}

int32_t Balance::EquipUpg_Material2_Type(int32_t gearClass, int32_t gearType) {
  // Columns: types 0-2, 3, 4-5, 6-7, 8, 9, 10-11.
  static constexpr int32_t kByGrade[4][7] = {
      {0, 0, 0, 1, 1, 1, 1},  // grade 2
      {0, 0, 1, 1, 2, 2, 2},  // grade 3
      {0, 1, 1, 2, 2, 3, 3},  // grade 4
      {0, 1, 1, 2, 3, 3, 4},  // grades 5 and 6
  };
  int row;
  switch (gearClass) {
    case 2:
      row = 0;
      break;
    case 3:
      row = 1;
      break;
    case 4:
      row = 2;
      break;
    case 5:
    case 6:
      row = 3;
      break;
    default:
      // 0 is also a regular material type in the table, so a caller cannot tell an unlisted grade
      // or gear type from a real entry.
      return 0;
  }
  int col;
  if (gearType >= 0 && gearType <= 2)
    col = 0;
  else if (gearType == 3)
    col = 1;
  else if (gearType <= 5 && gearType >= 4)
    col = 2;
  else if (gearType == 6 || gearType == 7)
    col = 3;
  else if (gearType == 8)
    col = 4;
  else if (gearType == 9)
    col = 5;
  else if (gearType == 10 || gearType == 11)
    col = 6;
  else
    return 0;
  // Grade 4 with type 9 reads row 2, column 5, which is material 3.
  return kByGrade[row][col];
}

int32_t Balance::EquipUpg_Material2_Quantity(int32_t upgLv, int32_t gearClass) {
  // At +3, grade 5 needs 3 + 10 + 1 = 14, grade 6 needs 3 + 18 + 1 = 22.
  return WrapAdd(WrapAdd(upgLv, WrapMul(gearClass, gearClass < 6 ? 2 : 3)), 1);
}

int32_t Balance::EquipChange_Material1Type(int32_t gearClass) {
  // One grade below the gear's own, held to 0..4: grade 1 gives 0, and grade 6 gives 4 like grade
  // 5.
  return std::clamp(WrapSub(gearClass, 1), 0, 4);
}

int32_t Balance::EquipChange_Material2Type(int32_t gearClass) { return std::min(gearClass, 5); }

// ---- Skills --------------------------------------------------------------------------------

int32_t Balance::Get_BlueSkill(World& world, int32_t skillIdx) {
  QmkSlot& s = world.Get<QmkSlot>();
  // The order matters: SkillDamage reads element skillIdx - 1, so tier 1 must come first.
  const float b[4] = {s.EQUIP_ATTR_SKILL_BLUE1, s.EQUIP_ATTR_SKILL_BLUE2, s.EQUIP_ATTR_SKILL_BLUE3,
                      s.EQUIP_ATTR_SKILL_BLUE4};
  return SkillDamage(world, skillIdx, b, 0.7f);
}

int32_t Balance::Get_GreenSkill(World& world, int32_t skillIdx) {
  QmkSlot& s = world.Get<QmkSlot>();
  const float b[4] = {s.EQUIP_ATTR_SKILL_GREEN1, s.EQUIP_ATTR_SKILL_GREEN2,
                      s.EQUIP_ATTR_SKILL_GREEN3, s.EQUIP_ATTR_SKILL_GREEN4};
  return SkillDamage(world, skillIdx, b, 0.9f);
}

int32_t Balance::Get_PurpleSkill(World& world, int32_t skillIdx) {
  QmkSlot& s = world.Get<QmkSlot>();
  const float b[4] = {s.EQUIP_ATTR_SKILL_PURPLE1, s.EQUIP_ATTR_SKILL_PURPLE2,
                      s.EQUIP_ATTR_SKILL_PURPLE3, s.EQUIP_ATTR_SKILL_PURPLE4};
  return SkillDamage(world, skillIdx, b, 0.5f);
}

int32_t Balance::Get_RedSkill(World& world, int32_t skillIdx) {
  QmkSlot& s = world.Get<QmkSlot>();
  const float b[4] = {s.EQUIP_ATTR_SKILL_RED1, s.EQUIP_ATTR_SKILL_RED2, s.EQUIP_ATTR_SKILL_RED3,
                      s.EQUIP_ATTR_SKILL_RED4};
  return SkillDamage(world, skillIdx, b, 1.1f);
}

int32_t Balance::Get_SkillMana(World& world, int32_t skillIdx, int32_t skillLv) {
  if (skillIdx < 1 || skillIdx > 16) return 0;
  // The base repeats 25, 30, 35, 40 every four skills, so a bare tier 1..4 gives the same cost as
  // the full index. Index 6 at level 3 costs 30 + 15 = 45 before the passive reduction.
  int32_t base = 25 + 5 * ((skillIdx - 1) % 4);
  return WrapSub(WrapAdd(base, WrapMul(5, skillLv)), world.Get<QmkSlot>().PASSIVE_MANA_REDUCE);
}

int32_t Balance::Get_GroupSkill(World& world, int32_t group, int32_t tier) {
  switch (group) {
    case 1:
      return Get_BlueSkill(world, tier);
    case 2:
      return Get_GreenSkill(world, tier);
    case 3:
      return Get_PurpleSkill(world, tier);
    case 4:
      return Get_RedSkill(world, tier);
    default:
      return 0;
  }
}

int32_t Balance::Get_GroupSkillMana(World& world, int32_t group, int32_t tier) {
  // SKILL_LV holds the four passives first, then four tiers per colour group.
  const std::vector<int32_t>& levels = world.Get<QmkSlot>().SKILL_LV;
  // Blue tier 1 lands on index 4, just past the passives, and red tier 4 on index 19.
  const int64_t at = 4 * static_cast<int64_t>(group) + tier - 1;  // no overflow for any index
  // An index outside the stored array counts as level 0; a valid tier then still costs its base
  // mana, whatever the group.
  const int32_t lv =
      at >= 0 && static_cast<uint64_t>(at) < levels.size() ? levels[static_cast<size_t>(at)] : 0;
  return Get_SkillMana(world, tier, lv);
}

int32_t Balance::Get_PassiveSkill(int32_t skillIdx, int32_t skillLv) {
  if (skillIdx == 1 || skillIdx == 2) return WrapMul(2, skillLv);
  if (skillIdx == 3 || skillIdx == 4) return WrapMul(3, skillLv);
  return 0;
}

}  // namespace mk
