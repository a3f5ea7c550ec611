// Character, monster and combat formulas.
#include "records/balance.h"

#include <string>

#include "engine/compat.h"
#include "engine/numeric.h"
#include "records/balance_detail.h"
#include "records/stage_numbers.h"

namespace mk {
namespace {

using balance_detail::F;
using balance_detail::Gold;
using balance_detail::Ruby;
using balance_detail::Skin;
using balance_detail::Stage;

// One segment of a level table, worth k * level + c.
struct LinearRow {
  int32_t upTo;  // the row serves levels up to and including this bound
  int32_t k;
  int32_t c;
};

constexpr int32_t kAbove = INT32_MAX;

// Rows must stay in rising order of upTo, because the first match wins. Level 20 falls in the row
// up to 24 and gives 14 * 20 + 220 = 500.
constexpr LinearRow kMonsterHP[] = {
    {4, 5, 32},          {9, 7, 42},          {14, 9, 55},         {19, 11, 169},
    {24, 14, 220},       {29, 16, 340},       {39, 22, 575},       {49, 34, 824},
    {59, 45, 921},       {69, 60, 923},       {79, 88, 2955},      {89, 96, 5220},
    {99, 119, 7720},     {119, 139, 10420},   {139, 145, 22120},   {159, 152, 36120},
    {179, 166, 49120},   {189, 373, 105120},  {219, 481, 208120},  {519, 512, 249258},
    {999, 532, 259258},  {1499, 552, 269258}, {1999, 572, 279258}, {2499, 592, 299258},
    {2999, 612, 319258}, {3499, 632, 339258}, {3999, 652, 359258}, {kAbove, 700, 409258},
};

// Segments do not join smoothly: level 24 gives 11 * 24 + 8 = 272, level 25 gives 16 * 25 + 9 =
// 409.
constexpr LinearRow kMonsterATK[] = {
    {4, 3, 3},        {9, 5, 4},        {14, 7, 6},       {19, 8, 7},         {24, 11, 8},
    {29, 16, 9},      {39, 22, 11},     {49, 36, 24},     {59, 45, 31},       {69, 52, 53},
    {79, 69, 55},     {89, 72, 123},    {99, 88, 172},    {119, 111, 109},    {139, 112, 114},
    {159, 113, 122},  {179, 127, 128},  {189, 145, 192},  {219, 164, 220},    {299, 184, 248},
    {499, 194, 260},  {999, 204, 280},  {1499, 214, 300}, {1999, 224, 320},   {2499, 234, 340},
    {2999, 244, 360}, {3499, 254, 380}, {3999, 274, 400}, {kAbove, 294, 458},
};

// Takes the first row whose bound is not below lv, so levels under 1 use the first row's formula
// as well.
template <size_t N>
int32_t Linear(const LinearRow (&rows)[N], int32_t lv) {
  for (const LinearRow& r : rows)
    if (lv <= r.upTo) return WrapAdd(WrapMul(r.k, lv), r.c);
  return 0;  // unreachable: the last row takes every level
}

}  // namespace

// ---- Character -----------------------------------------------------------------------------

int32_t Balance::PlayerSTR(World& world, int32_t lv) {
  // Types 0, 1 and 2 share out the same total: strength, dexterity and intelligence together grow
  // by 15 a level. Type 0 puts 9 of them here, type 2 spreads them 5, 5, 5. At level 10 this
  // returns 100 for type 0, 57 for type 2 and 37 otherwise.
  switch (world.Get<QmPlayerPrefs>().CURRENT_CHAR_STAT_TYPE) {
    case 0:
      return WrapAdd(WrapMul(9, lv), 10);
    case 2:
      return WrapAdd(WrapMul(5, lv), 7);
    default:
      return WrapAdd(WrapMul(3, lv), 7);
  }
}

int32_t Balance::PlayerDEX(World& world, int32_t lv) {
  switch (world.Get<QmPlayerPrefs>().CURRENT_CHAR_STAT_TYPE) {
    case 1:
      return WrapAdd(WrapMul(9, lv), 10);
    case 2:
      return WrapAdd(WrapMul(5, lv), 7);
    default:
      return WrapAdd(WrapMul(3, lv), 7);
  }
}

int32_t Balance::PlayerINT(World& world, int32_t lv) {
  // Type 2 gains 5 a level here, not 9, because its strength and dexterity also grow by 5.
  if (world.Get<QmPlayerPrefs>().CURRENT_CHAR_STAT_TYPE == 2) return WrapAdd(WrapMul(5, lv), 10);
  return WrapAdd(WrapMul(3, lv), 7);
}

int32_t Balance::PlayerVIT(int32_t lv) { return WrapAdd(WrapMul(3, lv), 10); }

int64_t Balance::CharacterRequiredXP(World& world) {
  return CharacterRequiredXPByLv(world.Get<QmkSlot>().LV);
}

int64_t Balance::ShownRequiredXP(World& world) {
  return CharacterRequiredXPByLv(ShownLevel(world.Get<QmkSlot>().LV));
}

int64_t Balance::CharacterRequiredXPByLv(int32_t lv) {
  // lv·(lv + 1) is never negative; a level from a damaged record that would overflow the
  // requirement takes the largest one.
  int64_t required = 0;
  // Level 10 requires 150 * 10 * 11 = 16,500. Widening to 64 bits before multiplying keeps the
  // first product from overflowing, so one check on the last product is enough.
  if (__builtin_mul_overflow(int64_t{150} * lv, static_cast<int64_t>(lv) + 1, &required))
    return INT64_MAX;
  return required;
}

float Balance::CharacterXP(World& world) {
  return CharacterXP_Manual(world.Get<QmkSlot>().XP, world.Get<QmkSlot>().LV);
}

// The share is not clamped: 4,125 points at level 10 give 0.25, and points beyond the requirement
// give more than 1.
float Balance::CharacterXP_Manual(int64_t xpNow, int32_t requiredXpLv) {
  int64_t required = CharacterRequiredXPByLv(requiredXpLv);
  // Level 0 requires nothing; a share of 0 keeps NaN out of the saved lobby summary.
  if (required == 0) return 0.0f;
  return F(xpNow) / F(required);
}

int64_t Balance::CharacterRetrievedXP(World& world, bool isBossMonster) {
  QmkSlot& slot = world.Get<QmkSlot>();
  QmkCommon& common = world.Get<QmkCommon>();
  const int32_t stage = Stage(world);

  int32_t diff = WrapSub(slot.MobLV, slot.LV);
  // A character ahead of the monster loses one step per full twenty levels, as integer division
  // drops the rest: 19 ahead still gives 1, 30 ahead gives 0. Otherwise the factor grows by 0.2 a
  // level, so a monster 10 levels higher gives 3.
  int64_t factor = slot.LV > slot.MobLV ? diff / 20 + 1 : FloatToInt64(F(diff) * 0.2f + 1.0f);
  int64_t base = WrapMul64(factor, static_cast<int64_t>(WrapAdd(WrapMul(5, slot.LV), 45)));
  // More than 39 levels ahead makes the factor negative. A factor of 0 is left as it is and ends
  // at the minimum of 5 below.
  if (base < 0) base = 1;

  // The boosts are added up and multiplied in once, so they do not compound.
  float boost = stage > 9 ? slot.DIFF_BUFF_XP_BOOST + 2.2f : slot.DIFF_BUFF_XP_BOOST + 1.0f;
  boost = boost + slot.EQUIP_ATTR_XP_BOOST * 0.01f;
  boost = boost + common.BUFF_SHOP_XP_BOOST;
  boost = boost + F(Gold(world, 1)) * 0.003f;
  boost = boost + F(Ruby(world, 1)) * 0.01f;
  boost = boost + 0.5f;
  boost = boost + common.SPECIAL_BUFF_EXP;
  if (Skin(world) == 2) boost = boost + (stage > 9 ? 0.7f : 0.9f);

  float x = boost * F(base);
  if (isBossMonster) x = x * 7.0f;
  // Fractions are dropped before and after the last factor. Character level 10 against monster
  // level 20 has a base of 3 * 95 = 285; with no buffs on stage 5 the boost is 1.5, so 427.5
  // becomes 427 and then 674.
  int64_t result = FloatToInt64(F(FloatToInt64(x)) * 1.58f);
  if (result <= 5) result = 5;
  world.log().Info("CharacterRetrievedXP : " + std::to_string(result));
  return result;
}

// Repeats part of the sum in CharacterRetrievedXP: difficulty, gear, shop and research. The fixed
// amounts, the special buff and the skin share are left out, so a changed research rate has to be
// edited in both.
float Balance::GetTotalBuff_XP(World& world) {
  QmkSlot& slot = world.Get<QmkSlot>();
  float b = slot.DIFF_BUFF_XP_BOOST + slot.EQUIP_ATTR_XP_BOOST * 0.01f;
  b = b + world.Get<QmkCommon>().BUFF_SHOP_XP_BOOST;
  b = b + F(Gold(world, 1)) * 0.003f;
  return b + F(Ruby(world, 1)) * 0.01f;
}

float Balance::GetTotalBuff_ATK(World& world) {
  return world.Get<QmkCommon>().BUFF_SHOP_ATK_BOOST + world.Get<QmkSlot>().MAIN_STAT();
}

// ---- Monsters ------------------------------------------------------------------------------

int32_t Balance::Act2StageOffset(int32_t stage) {
  switch (stage) {
    case 35:
      return 249;
    case 36:
      return 178;
    case 37:
      return 105;
    case 38:
      return 162;
    case 39:
      return 203;
    case 45:
      return 174;
    case 46:
      return 105;
    case 47:
      return 37;
    case 48:
      return 97;
    case 49:
      return 143;
    case 55:
      return 97;
    case 56:
      return 45;
    case 58:
      return 41;
    case 59:
      return 103;
    case 65:
      return 185;
    case 67:
      return 44;
    case 68:
      return 99;
    case 69:
      return 309;
    case 75:
      return 282;
    case 76:
      return 164;
    case 77:
      return 107;
    case 78:
      return 178;
    case 79:
      return 255;
    case 80:
      return 350;
    default:
      return 0;
  }
}

int32_t Balance::MonsterLvByZoneLv(World& world, int32_t zoneLv) {
  QmkSlot& slot = world.Get<QmkSlot>();
  const int32_t stage = Stage(world);
  // Below the second act the base climbs 17 levels a stage, so stage 3 starts at 34 and zone level
  // 4 lifts it to 47. From the second act on it stays at 176, and Act2StageOffset supplies the
  // difference between stages.
  int32_t a = stage >= kAct2Stage ? 176 : WrapSub(WrapMul(17, stage), 17);
  a = WrapAdd(WrapAdd(a, WrapMul(3, zoneLv)), 1);
  // The special stages are tested before the general split at kAct2Stage; put after it, they would
  // be caught by one of the two general branches.
  if ((stage >= kTownStage && stage <= kLastHuntStage) || stage == kCrystalStage) {
    a = WrapAdd(a, WrapMul(4, slot.CURRENT_DIFF_HUNTER));
  } else if (stage == kDevilsStage) {
    a = WrapAdd(a, 20);
  } else if (stage == kArmendisStage) {
    a = WrapAdd(a, WrapAdd(WrapMul(50, slot.ArmendisCount), 500));
  } else if (stage < kAct2Stage) {
    a = WrapAdd(a, WrapMul(3, slot.CURRENT_DIFF_DD));
  } else {
    // For stage 35 at difficulty 1 this adds 249 + 175 = 424 levels.
    a = WrapAdd(a, WrapAdd(Act2StageOffset(stage), WrapMul(175, slot.CURRENT_DIFF_HUNTER)));
  }
  return world.random().RandInt(a, WrapAdd(a, 3));
}

int64_t Balance::MonsterHP(World& world, int32_t monsterLv) {
  int32_t h = Linear(kMonsterHP, monsterLv);
  // The fourth research of each kind thins the monsters out.
  float cut = F(Gold(world, 3)) * 0.001f + F(Ruby(world, 3)) * 0.003f;
  // Ten levels of both researches cut 0.01 + 0.03, so a base of 500 drops to about 480; the
  // fraction is cut off.
  return FloatToInt64((1.0f - cut) * F(h));
}

int64_t Balance::MonsterATK(int32_t monsterLv) { return Linear(kMonsterATK, monsterLv); }

int32_t Balance::GetMob_Target(World& world, int32_t mobLv, bool isBossMonster) {
  // The level counts for an eighth: a boss of level 80 starts from 1060 before the random part.
  int32_t v = WrapAdd(isBossMonster ? 1050 : 1000, mobLv / 8);
  return WrapAdd(v, world.random().RandInt(0, 10));
}

int32_t Balance::GetMob_Dodge(World& world, int32_t mobLv, bool isBossMonster) {
  const int32_t b = isBossMonster ? 50 : 0;
  // The level's share shrinks from band to band, so dodge falls at the edges: level 99 adds 33,
  // level 100 adds 20. From level 300 both the level and the random part are gone, and no random
  // number is drawn.
  if (mobLv < 100) return WrapAdd(WrapAdd(1000 + world.random().RandInt(0, 25), mobLv / 3), b);
  if (mobLv < 200) return WrapAdd(WrapAdd(1000 + mobLv / 5, world.random().RandInt(0, 30)), b);
  if (mobLv < 300) return WrapAdd(WrapAdd(1000 + mobLv / 7, world.random().RandInt(0, 30)), b);
  return 1000 + b;
}

int32_t Balance::GetMob_Resist(World& world, int32_t mobLv, bool isBossMonster) {
  int32_t a = WrapAdd(world.random().RandInt(0, 10), mobLv / 5);
  if (isBossMonster) {
    const float L = F(mobLv);
    float e;
    // The boss extra is steeper in higher bands: about 1.3, 2.16 and 2.6 a level, on top of 30. It
    // jumps at the edges, from 72 at level 33 to 103 at level 34.
    if (mobLv < 34) {
      e = 1.3f * L + 30.0f;
    } else if (mobLv < 67) {
      e = 2.6f * L + (-0.442f * L + 30.0f);
    } else {
      // One float step below 3.9: the tables were balanced with this factor.
      constexpr float kFactor = BitCast<float>(0x40799999u);
      e = kFactor * L + (-1.3f * L + 30.0f);
    }
    a = WrapAdd(a, FloatToInt32(e));
  }
  float cut = F(Gold(world, 5)) * 0.003f + F(Ruby(world, 5)) * 0.01f;
  int32_t r = FloatToInt32((1.0f - cut) * F(a));
  // Enough research can push the cut above 1, which would turn the resistance negative.
  return r >= 0 ? r : 0;
}

int32_t Balance::WorldBossLV(int32_t floor) {
  // Floors come in groups of five, 10 levels apart inside a group: floor 4 gives 140, floor 5
  // gives 200 and floor 7 gives 220.
  return WrapAdd(WrapAdd(100, WrapMul(10, floor % 5)), WrapMul(100, floor / 5));
}

// ---- Combat --------------------------------------------------------------------------------

int64_t Balance::GetDamage(World& world, int64_t ATKofAttacker, int64_t DEFofDefender) {
  float r = world.random().RandFloat(0.97f, 1.03f);
  // Defence divides instead of subtracting, so more of it helps less and less. An attack of 200
  // against a defence of 100 gives 20,000 / 203, which is 98 before the random 3 percent either
  // way.
  float d = r * F(ATKofAttacker) * 100.0f / (F(DEFofDefender) * 1.03f + 100.0f);
  int64_t v = FloatToInt64(d);
  // A hit costs at least 1, however high the defence.
  return v > 1 ? v : 1;
}

int64_t Balance::GetDamageMagic(World& world, int64_t inputDmg, int32_t MagicResist) {
  float r = world.random().RandFloat(0.97f, 1.03f);
  // A resistance of 100 halves the damage. It must stay above -100, or the divisor becomes zero or
  // negative.
  float d = r * F(inputDmg) * 100.0f / F(WrapAdd(MagicResist, 100));
  int64_t v = FloatToInt64(d);
  return v > 1 ? v : 1;
}

float Balance::Get_BattlePlayerAPMAX(World& world) {
  float v = 40.0f / world.Get<QmkSlot>().ATTACK_SPEED_FINAL();
  // The floor of 1.3 is reached at an attack speed of about 30.8; more speed changes nothing.
  return v < 1.3f ? 1.3f : v;
}

float Balance::Get_BattleMonsterAPMAX(int32_t mobLv) {
  float v = 30.0f - 0.25f * F(mobLv);
  // The value falls by one every four levels and can go below zero: level 40 gives 20, and from
  // level 140 it stays at -5.
  return v < -5.0f ? -5.0f : v;
}

int32_t Balance::DDScore(int32_t tier, int32_t time) {
  // Tier 3 with a time of 200 scores 30,400. One tier outweighs a time difference of less than
  // 10,000.
  return WrapAdd(WrapSub(WrapMul(10000, tier), time), 600);
}

}  // namespace mk
