// New gear: complete records from rolled codes, boxes on the field, the drop banner and the
// detail panels that show an item.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/random.h"
#include "engine/scene/scene.h"
#include "gear/loot_pickups.h"
#include "play/inventory_fixture.h"
#include "records/balance.h"

namespace mk::playtest {
namespace {

// Makes 300 items from a fixed seed, passing the numbers 0 to 5 to the picker in turn, and checks
// each new record against the drop tables that its type and grade select.
TEST_F(InventoryTest, MadeGearIsACompleteRecordWithinTheDropRanges) {
  Enter(1);
  slot().LV = 40;
  slot().MobLV = 30;  // prices follow the monsters being hunted
  world().random().Seed(11);
  for (int32_t n = 0; n < 300; ++n) {
    // A full bag refuses the new item, and back() would then be an older one, so the list is
    // emptied before it can fill up.
    if (slot().lstEquipInvenR.size() >= 34) {
      slot().lstEquipInvenR.clear();
      Reload();
    }
    const std::string code = Balance::PickGear(world(), n % 6, true);
    inv().AddEquipToInvenR(code, 0, 0);
    const EquipInInven& e = slot().lstEquipInvenR.back();
    const int32_t t = e.Type_, g = e.Class;
    const size_t G = static_cast<size_t>(g);
    SCOPED_TRACE(code);
    EXPECT_EQ(e.EquipCode(), code);
    EXPECT_EQ(e.StatType, QmConst::equipCorrectType[static_cast<size_t>(t)]);
    // Weapons, types 10 and up, share row 0, and the other types are shifted by one: type 0 reads
    // row 1, type 1 row 2.
    const size_t row = t >= 10 ? 0 : static_cast<size_t>(t) + 1;
    // Only the upper bound is stretched for these codes; the lower bound stays the table's.
    const float ult = QmConst::IsUltEqCode(code) ? 1.55f : 1.0f;
    EXPECT_GE(e.StatValue, QmConst::STAT_DROP_BEGIN[row][G]);
    EXPECT_LE(e.StatValue, QmConst::STAT_DROP_END[row][G] * ult);
    EXPECT_TRUE(e.Extra == 40 || (g >= 3 && (e.Extra == 45 || e.Extra == 46))) << e.Extra;
    EXPECT_GT(e.Price, 0);
    if (t >= 10) {
      EXPECT_GE(e.AtkSpd, 100);
      // The exclusive limit is 130, 150 and 170 for grades 0 to 2, and 200 above them.
      EXPECT_LT(e.AtkSpd, g <= 2 ? 130 + 20 * g : 200);
    } else {
      EXPECT_EQ(e.AtkSpd, 0);
    }
    const int32_t types[] = {e.AttrType1, e.AttrType2, e.AttrType3, e.AttrType4, e.AttrType5};
    const float values[] = {e.AttrValue1, e.AttrValue2, e.AttrValue3, e.AttrValue4, e.AttrValue5};
    std::set<int32_t> seen;
    for (int32_t k = 0; k < 5; ++k) {
      // Grade g fills the first g slots: grade 2 uses k = 0 and 1, and the other three must stay
      // zero. Kind 0 is also valid in a filled slot, so the grade tells which slots are empty, not
      // the type.
      if (k >= g) {
        EXPECT_EQ(types[k], 0);
        EXPECT_EQ(values[k], 0);
        continue;
      }
      const int32_t a = types[k];
      // These two checks stop the test because a indexes the attribute tables below.
      ASSERT_GE(a, 0);
      ASSERT_LT(a, 30);  // stage 1 draws from the first 30 kinds only
      EXPECT_TRUE(seen.insert(a).second);
      const float from = QmConst::ATTR_DROP_BEGIN[static_cast<size_t>(a)][G];
      const float to = QmConst::ATTR_DROP_END[static_cast<size_t>(a)][G];
      // Core stats scale with the level (up to 7 % over); the rest span [from, to + 1].
      const float level = static_cast<float>(std::min(e.Extra, 100));
      // The factor applies to the span and not to from. With from 10, to 110 and level 40, a core
      // stat may reach 10 + 100 / 100 * 40 * 1.07 = 52.8, while another kind may reach 111.
      const float top = a <= 3 ? from + (to - from) / 100 * level * 1.07f : to + 1;
      EXPECT_GE(values[k], from) << a;
      EXPECT_LE(values[k], top) << a;
    }
  }
}

TEST_F(InventoryTest, ARequiredLevelAbove100IsKeptButValuesStopAtLevel100) {
  Enter();
  // The last argument sets the required level. With 0 the level follows the character's, as the
  // previous test checks.
  inv().AddEquipToInvenR("eq13001", 0, 120);
  const EquipInInven& e = slot().lstEquipInvenR.back();
  EXPECT_EQ(e.Extra, 120);
  // Type 1 reads row 2, and the last digit group's leading 3 is the grade. From level 100 on the
  // stat sits exactly on the table's end, so 120 adds nothing.
  EXPECT_EQ(e.StatValue, QmConst::STAT_DROP_END[2][3]);
  inv().AddEquipToInvenR("eq00000", 0, 0);
  EXPECT_EQ(slot().lstEquipInvenR.back().AttrValue1, 0);  // Common: no attributes
  // A code no drop table knows makes nothing.
  inv().AddEquipToInvenR("eqa6001", 0, 0);
  inv().AddEquipToInvenR("bogus", 0, 0);
  EXPECT_EQ(slot().lstEquipInvenR.size(), 2u);
}

// The flag makes the next opened box give the sword, whatever the box number, and opening it
// clears the flag.
TEST_F(InventoryTest, TheArmendisBoxGivesTheSwordOnceWithItsBonuses) {
  Enter(81);
  st().Armendis = true;
  inv().CreateEquipBox(6, false);  // even the healing box yields the sword
  // This must come after the box is created where the character stands, and before the frame in
  // which it would be picked up.
  StepAwayFromDrops();
  harness->Frames(1);
  SceneObject* box = scene().Find("BoxRed(Clone)");
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(inv().TouchEquipBox(*box));
  ASSERT_EQ(slot().lstEquipInvenR.size(), 1u);
  const EquipInInven& e = slot().lstEquipInvenR[0];
  EXPECT_EQ(e.EquipCode(), "eqa5004");  // the knight's
  EXPECT_FALSE(st().Armendis);
  EXPECT_GE(e.StatValue, QmConst::STAT_DROP_BEGIN[0][5] + 135);
  // Kinds 30 to 34 lie outside the 0 to 29 that stage 1 draws from, so finding them here shows
  // that the bonuses were added on purpose.
  EXPECT_TRUE((e.AttrType2 >= 30 && e.AttrType2 <= 32) || (e.AttrType3 >= 30 && e.AttrType3 <= 32));
  EXPECT_TRUE(e.AttrType4 == 33 || e.AttrType4 == 34 || e.AttrType5 == 33 || e.AttrType5 == 34);
  EXPECT_TRUE(Visible("goDropItem"));
  // With the flag spent, the same character gets ordinary grade 5 gear.
  inv().DoBoxOpen(5);
  EXPECT_EQ(slot().lstEquipInvenR.back().Class, 5);
  EXPECT_NE(slot().lstEquipInvenR.back().EquipCode(), "eqa5004");
}

TEST_F(InventoryTest, ABoxTouchedWithAFullBagStaysAndOpensOnceThereIsRoom) {
  Enter();
  FillBag(35);
  inv().CreateEquipBox(2, false);
  StepAwayFromDrops();
  harness->Frames(1);
  SceneObject* box = scene().Find("Box3(Clone)");
  ASSERT_NE(box, nullptr);
  // True means that the object is a box, not that it was opened: the bag is full here and nothing
  // is taken.
  EXPECT_TRUE(inv().TouchEquipBox(*box));
  harness->Frames(1);
  EXPECT_TRUE(Played("voice_inventory_is_full"));
  // The same pointer shows that the box stayed, rather than being removed and laid again.
  ASSERT_EQ(scene().Find("Box3(Clone)"), box);
  EXPECT_EQ(slot().lstEquipInvenR.size(), 35u);

  TouchBag(0);
  Click("Sprite Sell");
  ASSERT_EQ(slot().lstEquipInvenR.size(), 34u);
  EXPECT_TRUE(inv().TouchEquipBox(*box));
  harness->Frames(1);
  EXPECT_EQ(scene().Find("Box3(Clone)"), nullptr);
  ASSERT_EQ(slot().lstEquipInvenR.size(), 35u);
  EXPECT_GE(slot().lstEquipInvenR.back().Class, 2);  // the box number is the lowest grade
  // The healing box needs no room and heals a tenth.
  slot().HP = 1;
  inv().CreateEquipBox(6, false);
  StepAwayFromDrops();
  harness->Frames(1);
  EXPECT_TRUE(inv().TouchEquipBox(*scene().Find("BoxRed(Clone)")));
  EXPECT_EQ(slot().HP, 1 + slot().HPMAX_FINAL() / 10);
  EXPECT_EQ(slot().lstEquipInvenR.size(), 35u);
  EXPECT_FALSE(inv().TouchEquipBox(*scene().Find("Character")));
}

TEST_F(InventoryTest, TheHunterRewardLaysSevenBoxesInARow) {
  Enter();
  inv().CreateEquipBox(0, true);
  harness->Frames(1);
  int boxes = 0;
  scene().Visit(Search::All, [&](SceneObject& o) {
    // Matching the clone suffix counts the boxes laid on the field and leaves out other objects
    // with similar names.
    if (o.name().starts_with("Box") && o.name().ends_with("(Clone)")) {
      ++boxes;
      EXPECT_FLOAT_EQ(o.position().y, -9);
      EXPECT_NE(o.name(), "Box1(Clone)");  // templates 1 to 4 only
    }
    return true;
  });
  EXPECT_EQ(boxes, 7);
}

// The banner has one visible item, which later drops replace without extending its time.
TEST_F(InventoryTest, TheDropBannerShowsTheLatestItemAndHidesWithTheFirstTimer) {
  Enter();
  auto frame = [&] { return scene().Find("sprDropItemClass")->GetComponent<Sprite>()->spriteName; };
  auto icon = [&] { return scene().Find("sprDropItemIcon")->GetComponent<Sprite>(); };
  inv().DropAnItem("eqa6001");
  EXPECT_EQ(frame(), "slot_6");
  EXPECT_EQ(icon()->atlas, "GearAtlasII");
  EXPECT_EQ(icon()->spriteName, "eqa6001");
  harness->Wait(1.0);
  inv().DropAnItem("eq05010");
  EXPECT_EQ(frame(), "slot_7");
  EXPECT_EQ(icon()->atlas, "GearAtlasI");
  inv().DropAnItem("eqb5004");
  // This code and the one before it share the grade digit 5 but get frames 8 and 7, so the frame
  // does not follow from the grade alone.
  EXPECT_EQ(frame(), "slot_8");
  EXPECT_TRUE(Visible("goDropItem"));
  // Now 1.6 s have passed since the first drop but only 0.6 s since the last, so it is the first
  // drop's timer that hides the banner.
  harness->Wait(0.6);
  EXPECT_FALSE(Visible("goDropItem"));
}

TEST_F(InventoryTest, DetailPanelsShowTheItemAndTheButtonsItAllows) {
  struct Case {
    const char* code;
    int32_t upg;
    bool hellUp;
  };
  for (const Case c :
       {Case{"eqa5001", 9, false}, Case{"eqa5001", 10, true}, Case{"eq05001", 10, false}}) {
    Enter();
    slot().lstEquipInvenL[static_cast<size_t>(EquipInInven::CodeType(c.code))] =
        Item(c.code, 50, 0, 1, 1, c.upg);
    Reload();
    // Slot buttons count from 1 and types from 0, so type 10 is "Sprite InvenL 11".
    Click(std::string("Sprite InvenL ") + std::to_string(EquipInInven::CodeType(c.code) + 1));
    EXPECT_TRUE(Visible("panelInvenLGear"));
    EXPECT_EQ(scene().Find("Sprite EQHellUp")->GetComponent<Button>()->isEnabled, c.hellUp)
        << c.code << c.upg;
    EXPECT_EQ(harness->LabelText("lblInvenLGearCurrentUpgLv"), "+" + std::to_string(c.upg));
  }
  Enter();
  EquipInInven sword = Item("eqa2003", 321);
  // Replaces the fixture's default of 120 so that the label can be recognised: 137 is shown as
  // 1.37.
  sword.AtkSpd = 137;
  slot().lstEquipInvenL[10] = sword;
  slot().lstEquipInvenR = {Item("eqa0002", 40, 0, 1234), Item("eq90003", 4, 0, 5, 120)};
  Reload();
  TouchBag(0);
  // The bag item and the worn one of its type side by side.
  EXPECT_TRUE(Visible("panelInvenRGear"));
  EXPECT_TRUE(Visible("panelInvenLGear"));
  EXPECT_EQ(st().selectedInvenLIdx, 10);
  EXPECT_NE(harness->LabelText("lblInvenLGearInfoCore").find("1.37"), std::string::npos);
  EXPECT_EQ(harness->LabelText("lblInvenRGearInfoAttrList"),
            harness->LabelText("lblInvenLGearInfoSumEffect"));  // Common: "no special effects"
  EXPECT_EQ(harness->LabelText("lblInvenRGearPrice"), "1,234");
  EXPECT_EQ(harness->LabelText("lblInvenRGearCurrentLevelUp"), "Lv.1");
  TouchBag(1);
  // The record holds 120, but the panel shows at most 99, the level at which the equip rule
  // accepts even higher requirements.
  EXPECT_EQ(harness->LabelText("lblInvenRGearRequiredLv"), "Required Lv. 99");
}

}  // namespace
}  // namespace mk::playtest

namespace mk::playtest {
namespace {

TEST_F(InventoryTest, ACoinThatLandedFliesToItsTargetAndStopsThere) {
  Enter();
  SceneObject& coin = scene().Instantiate(*scene().FindTemplate("goCoin"), Vec3{0, 0, 0});
  harness->Frames(1);
  auto* c = coin.GetComponent<Coin>();
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(Played("sfx_gold_earn"));
  // Starts the flight by hand instead of waiting for the coin to land.
  c->begin = true;
  c->speed = 10;
  harness->Frames(2);
  EXPECT_GT(coin.localPosition().x, -1.6f);  // on its way: 10 units/s, 1.9 units off
  harness->Wait(0.5);
  // The flight takes about 0.19 s, so after half a second an exact match also shows that the coin
  // did not overshoot.
  EXPECT_FLOAT_EQ(coin.localPosition().x, -1.6f);
  EXPECT_FLOAT_EQ(coin.localPosition().y, 0.98f);
}

}  // namespace
}  // namespace mk::playtest
