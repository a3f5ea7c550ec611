// What the worn gear adds to the slot record, and what wearing set pieces gives.
#include "gear/gear_work_totals.h"

#include <gtest/gtest.h>

#include "engine/format.h"
#include "engine/scene/scene.h"
#include "engine/ui/widgets.h"
#include "gear/inventory_part.h"
#include "gear/set_effects.h"
#include "play/gear_work_fixture.h"
#include "records/qmk_slot.h"

namespace mk::playtest {
namespace {

// Checks how worn items turn into the slot's totals, set counts, critical bonus and tier pictures.
// The plain tests build items with Gear, place them with Wearing and call ComputeEquipmentTotals
// on that record alone, without a stage. SetCriticalBonusOf then reads the SET_COUNT left by that
// call, so the totals have to be computed first. The CharacterStatsTest cases go through the
// running game instead, where UpdateCharacterStats or the inventory panel must pick up the gear.
EquipInInven Gear(std::string_view code, int32_t statValue, int32_t extra = 50,
                  int32_t atkSpd = 0) {
  EquipInInven e;
  const int32_t type = EquipInInven::CodeType(code);
  e.SetItemDetails(code, 0, 0, QmConst::equipCorrectType[static_cast<size_t>(type)], statValue, 0,
                   extra, 0, 0, 0, 0, 0, 0, 0, 0, 0, atkSpd);
  return e;
}

// Builds a record with 12 places in which an item sits at the index of its own Type_. Unfilled
// places get Type_ -1, and two items of one type would overwrite each other, leaving the later
// one.
QmkSlotData Wearing(std::vector<EquipInInven> items) {
  QmkSlotData s;
  s.lstEquipInvenL.resize(12);
  for (EquipInInven& e : s.lstEquipInvenL) e.Type_ = -1;
  for (const EquipInInven& e : items) s.lstEquipInvenL[static_cast<size_t>(e.Type_)] = e;
  return s;
}

TEST(EquipmentTotals, HellWeaponsOfOneTargetAverageTheirRatesAndSumTheirDamages) {
  struct Case {
    const char* what;
    std::vector<EquipInInven> items;
    std::array<int32_t, 6> expected;  // rate boss, trans, general; damage boss, trans, general
  };
  // Extra holds rate x 100 + damage. For the first row 4342 and 3040 give rates 43 and 30, whose
  // mean 36.5 is cut to 36, and damages 42 + 40 = 82. Weapons with different targets are not
  // averaged together, so the third row keeps 49 and 27 whole.
  const Case cases[] = {
      {"two against bosses",
       {Gear("eqa6001", 900, 4342), Gear("eqb6000", 900, 3040)},
       {36, 0, 0, 82, 0, 0}},
      {"one transcendent", {Gear("eqa6000", 900, 4342)}, {0, 43, 0, 0, 42, 0}},
      {"a boss and a monster weapon",
       {Gear("eqa6004", 900, 2738), Gear("eqb6002", 900, 4947)},
       {49, 0, 27, 47, 0, 38}},
      {"a grade-6 code outside the hell table", {Gear("eqa6099", 900, 4342)}, {0, 0, 0, 0, 0, 0}},
      {"an odd sum rounds down",
       {Gear("eqa6001", 900, 4300), Gear("eqb6000", 900, 3000)},
       {36, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    QmkSlotData s = Wearing(c.items);
    ComputeEquipmentTotals(s);
    EXPECT_EQ((std::array<int32_t, 6>{s.HellRateBoss, s.HellRateTrans, s.HellRateGeneral,
                                      s.HellDmgBoss, s.HellDmgTrans, s.HellDmgGeneral}),
              c.expected)
        << c.what;
  }
}

TEST(EquipmentTotals, AttackSpeedIsTheMeanOfTheWornWeaponsAboveOneHundred) {
  struct Case {
    std::vector<int32_t> speeds;  // of a sword and a second weapon
    float expected;
  };
  // The result is the mean minus 100: (150 + 180) / 2 = 165 gives 65. Without a weapon it is 0,
  // not -100.
  const Case cases[] = {{{150}, 50}, {{150, 180}, 65}, {{100}, 0}, {{}, 0}, {{199, 199}, 99}};
  for (const Case& c : cases) {
    std::vector<EquipInInven> items;
    if (c.speeds.size() > 0) items.push_back(Gear("eqa1001", 10, 50, c.speeds[0]));
    if (c.speeds.size() > 1) items.push_back(Gear("eqb1001", 10, 50, c.speeds[1]));
    // Armour with attack speed 0 must stay out of the mean; counted in, a single weapon of 150
    // would average 75.
    items.push_back(Gear("eq01001", 10));
    QmkSlotData s = Wearing(items);
    ComputeEquipmentTotals(s);
    EXPECT_FLOAT_EQ(s.EQUIP_ATK_SPD, c.expected) << c.speeds.size();
  }
}

TEST(EquipmentTotals, CoreStatsAndAttributesAddToTheirFieldsFromZero) {
  EquipInInven sword = Gear("eqa3001", 300, 50, 150);
  sword.AttrType1 = 0, sword.AttrValue1 = 12;     // strength
  sword.AttrType2 = 34, sword.AttrValue2 = 1.5f;  // upgrade rate, declared after CLK
  sword.AttrType3 = 35, sword.AttrValue3 = 2;     // game speed
  sword.AttrType4 = 0, sword.AttrValue4 = 0;      // no attribute
  sword.AttrType5 = 99, sword.AttrValue5 = 7;     // unknown type adds nothing
  EquipInInven helmet = Gear("eq03001", 40);
  helmet.AttrType1 = 0, helmet.AttrValue1 = 3;
  helmet.AttrType2 = 6, helmet.AttrValue2 = -7;  // the monster gauge can be negative
  EquipInInven levelled = Gear("eq13001", 25);
  // The last two digits of StatType are the kind and the hundreds are the gear level minus 1, so
  // 301 is kind 1 at level 4. The kind has to be split off first, or a levelled item would drop
  // out of the defence total.
  levelled.StatType = 301;  // defence at gear level 4
  EquipInInven oddKind = Gear("eq23001", 99);
  oddKind.StatType = 2;  // neither attack nor defence

  QmkSlotData s = Wearing({sword, helmet, levelled, oddKind});
  // Stale values, including a SET_COUNT of the wrong length, must be cleared by the computation
  // and not added to.
  s.EQUIP_ATK = 5000, s.EQUIP_ATTR_LUCK = 9, s.HellRateBoss = 40, s.SET_COUNT = {7};
  ComputeEquipmentTotals(s);
  ComputeEquipmentTotals(s);  // recomputing changes nothing

  EXPECT_EQ(s.EQUIP_ATK, 300);
  // 40 from the helmet and 25 from the levelled item; the 99 of the odd kind is left out.
  EXPECT_EQ(s.EQUIP_DEF, 65);
  EXPECT_FLOAT_EQ(s.EQUIP_ATTR_STRENGTH, 15);
  EXPECT_FLOAT_EQ(s.EQUIP_ATTR_UPGRATE, 1.5f);
  EXPECT_FLOAT_EQ(s.EQUIP_ATTR_CLK, 2);
  EXPECT_FLOAT_EQ(s.EQUIP_ATTR_MONSTER_GAUGE, -7);
  EXPECT_FLOAT_EQ(s.EQUIP_ATTR_LUCK, 0);
  EXPECT_EQ(s.HellRateBoss, 0);
  EXPECT_EQ(s.SET_COUNT, (std::vector<int32_t>{0, 0, 0, 0, 0, 0}));
}

TEST(SetEffects, PiecesCountPerSetAndTheirBonusesAddUp) {
  struct Case {
    const char* what;
    std::vector<std::string_view> codes;
    std::vector<int32_t> counts;
    int32_t bonus;
    QmConst::SKILL_CODE effect;
  };
  using SC = QmConst::SKILL_CODE;
  // A set gives 2 for two pieces, 3 more for three and 4 more for four, so four pieces give 9 and
  // eight give no more than that. Two of set 2 and four of set 5 make 2 + 9 = 11. The effect ends
  // in _1 at two or three pieces and in _2 from four; where two sets qualify, these rows expect
  // that of the higher-numbered set. With no bonus it is CRITICAL.
  const Case cases[] = {
      {"helmet, vest and boots of set 1",
       {"eq05010", "eq15008", "eq75005"},
       {3, 0, 0, 0, 0, 0},
       5,
       SC::SET1_1},
      {"all of set 6",
       {"eq05015", "eq15013", "eq25012", "eq35009", "eq45011", "eq55009", "eq65010", "eq75010"},
       {0, 0, 0, 0, 0, 8},
       9,
       SC::SET6_2},
      {"two of set 2 and four of set 5",
       {"eq05011", "eq15009", "eq25011", "eq35008", "eq45010", "eq55008"},
       {0, 2, 0, 0, 4, 0},
       11,
       SC::SET5_2},
      {"two and two",
       {"eq05010", "eq15008", "eq25008", "eq35005"},
       {2, 2, 0, 0, 0, 0},
       4,
       SC::SET2_1},
      {"a single piece", {"eq05012", "eq85006"}, {0, 0, 1, 0, 0, 0}, 0, SC::CRITICAL},
  };
  for (const Case& c : cases) {
    std::vector<EquipInInven> items;
    // The trailing number alone does not tell the set: eq05010, eq15008 and eq75005 all count for
    // set 1.
    for (std::string_view code : c.codes) items.push_back(Gear(code, 10));
    QmkSlotData s = Wearing(items);
    ComputeEquipmentTotals(s);
    EXPECT_EQ(s.SET_COUNT, c.counts) << c.what;
    EXPECT_EQ(SetCriticalBonusOf(s.SET_COUNT), (SetCriticalBonus{c.bonus, c.effect})) << c.what;
  }
}

// The first argument is the set index from 0 while sprite names count from 1, so index 2 gives
// set3_1. Tiers not yet reached show the padlock.
TEST(SetEffects, TierPicturesOpenWithTwoThreeAndFourPieces) {
  using T = std::array<std::string, 3>;
  EXPECT_EQ(SetTierSprites(0, 1), (T{"padlock_3", "padlock_3", "padlock_3"}));
  EXPECT_EQ(SetTierSprites(2, 2), (T{"set3_1", "padlock_3", "padlock_3"}));
  EXPECT_EQ(SetTierSprites(0, 3), (T{"set1_1", "set1_2", "padlock_3"}));
  EXPECT_EQ(SetTierSprites(5, 8), (T{"set6_1", "set6_2", "set6_3"}));
}

class CharacterStatsTest : public GearWorkTest {};

TEST_F(CharacterStatsTest, UpdateCharacterStatsFollowsTheGearAsItIsNow) {
  EquipInInven helmet = Item("eq05010", 40);
  helmet.AttrType1 = 0, helmet.AttrValue1 = 20;
  Wear(helmet);
  Wear(Item("eq15008", 60));
  Wear(Item("eqa5003", 500));
  gw().UpdateCharacterStats();
  // Kept by value, because the next update changes the record and the two strengths are compared
  // at the end.
  const int32_t strength = slot().STRENGTH_FINAL();
  EXPECT_EQ(slot().EQUIP_ATK, 500);
  EXPECT_EQ(slot().EQUIP_DEF, 100);
  EXPECT_EQ(slot().SET_COUNT[0], 2);

  // The place is emptied directly in the record, so the totals stay old until UpdateCharacterStats
  // runs again.
  Worn(0) = Empty();  // the helmet comes off
  gw().UpdateCharacterStats();
  EXPECT_EQ(slot().EQUIP_DEF, 60);
  EXPECT_EQ(slot().SET_COUNT[0], 1);
  EXPECT_FLOAT_EQ(slot().EQUIP_ATTR_STRENGTH, 0);
  EXPECT_LT(slot().STRENGTH_FINAL(), strength);
}

TEST_F(CharacterStatsTest, EquippedDetailShowsTheSetOfTheShownItemOnly) {
  Wear(Item("eq05010"));
  Wear(Item("eq15008"));
  Wear(Item("eq75005"));
  Wear(Item("eqa5003", 500));
  InventoryPart& inv = ui->inventory();
  inv.TogglePanelInventory(true);
  inv.LoadInvenLGears();
  // Reads the sprites from the scene at each call, so the same helper shows the state before and
  // after the selection moves.
  const auto pictures = [this] {
    std::array<std::string, 3> out;
    for (size_t i = 0; i < out.size(); ++i)
      out[i] =
          scene().Find(Format("sprInvenLGearSetFX[{0}]", i))->GetComponent<Sprite>()->spriteName;
    return out;
  };
  using T = std::array<std::string, 3>;

  inv.CurrentEQItemInvenL(7);  // the boots: three pieces of set 1
  EXPECT_EQ(pictures(), (T{"set1_1", "set1_2", "padlock_3"}));
  EXPECT_TRUE(Visible("goSetEffects"));
  EXPECT_TRUE(Visible("Sprite Set FX 2"));

  inv.CurrentEQItemInvenL(10);  // the weapon belongs to no set
  // The pictures must fall back to padlocks as well as being hidden, or the boots' tiers would
  // linger under another item.
  EXPECT_EQ(pictures(), (T{"padlock_3", "padlock_3", "padlock_3"}));
  EXPECT_FALSE(Visible("goSetEffects"));
}

}  // namespace
}  // namespace mk::playtest
