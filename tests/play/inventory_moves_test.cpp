// The three gear places: capacity rules, equipping, taking off, storage, selling and salvaging.
#include <gtest/gtest.h>

#include "play/inventory_fixture.h"

namespace mk::playtest {
namespace {

// The limit is 35. The item that fills the last place is accepted and still brings the "full"
// voice, while the next one is refused with another voice. The icon count must follow the records
// in each case.
TEST_F(InventoryTest, TheBagTakesA35thItemWithAWarningAndRefusesA36th) {
  struct Case {
    size_t before;
    size_t after;
    const char* voice;
  };
  for (const Case c : {Case{33, 34, nullptr}, Case{34, 35, "voice_inventory_is_full"},
                       Case{35, 35, "voice_no_more_space"}}) {
    Enter();
    FillBag(c.before);
    // Drops the sounds made while entering and filling, so that a voice found later belongs to the
    // add below.
    audio().Clear();
    // The bag counts as full from 35 on; at 34 it still has one place.
    EXPECT_EQ(inv().IsInventoryFull(), c.before >= 35) << c.before;
    inv().AddEquipToInvenR("eq30003", 0, 0);
    EXPECT_EQ(slot().lstEquipInvenR.size(), c.after) << c.before;
    EXPECT_EQ(inv().bagIcons().size(), c.after) << c.before;
    if (c.voice) {
      EXPECT_TRUE(Played(c.voice)) << c.before;
    }
  }
}

// The new helmet leaves the bag as the old one enters it, so the count stays at 35 and no spare
// place is needed.
TEST_F(InventoryTest, EquippingSwapsWithTheWornPieceEvenInAFullBag) {
  Enter();
  slot().lstEquipInvenL[0] = Item("eq00005", 7);
  FillBag(34);
  slot().lstEquipInvenR.push_back(Item("eq01003", 40, 2.5f));
  Reload();
  // Index 34 is the 35th icon, the helmet pushed after the 34 fillers.
  TouchBag(34);
  Click("Sprite Equip");
  EXPECT_EQ(slot().lstEquipInvenL[0].StatValue, 40);
  EXPECT_EQ(slot().lstEquipInvenL[0].EquipCode(), "eq01003");
  ASSERT_EQ(slot().lstEquipInvenR.size(), 35u);
  EXPECT_EQ(slot().lstEquipInvenR.back().StatValue, 7);  // the old helmet went to the bag
  EXPECT_EQ(inv().bagIcons().back()->currentEQCode, "eq00005");
  // The defence total is rebuilt from the worn pieces: 40 from the new helmet, with nothing left
  // of the old one's 7.
  EXPECT_EQ(slot().EQUIP_DEF, 40);
  EXPECT_TRUE(Played("sfx_equip_helmet"));
}

TEST_F(InventoryTest, TakingOffNeedsRoomInTheBag) {
  for (size_t before : {34u, 35u}) {
    Enter();
    slot().lstEquipInvenL[10] = Item("eqa2004", 300);
    FillBag(before);
    // The button number is one above the slot index, so this selects slot 10, the weapon.
    Click("Sprite InvenL 11");
    EXPECT_EQ(st().selectedInvenLIdx, 10);
    audio().Clear();
    Click("Sprite EQTakeOff");
    const bool moved = before == 34;
    // Both cases end at 35, once by 34 + 1 and once by refusal, so the worn slot and the attack
    // total checked next are what tell them apart.
    EXPECT_EQ(slot().lstEquipInvenR.size(), moved ? 35u : 35u) << before;
    EXPECT_EQ(slot().lstEquipInvenL[10].IsEmpty(), moved) << before;
    EXPECT_EQ(slot().EQUIP_ATK, moved ? 0 : 300) << before;
    EXPECT_TRUE(Played(moved ? "voice_inventory_is_full" : "voice_no_more_space")) << before;
  }
}

// Storage holds 25 and follows the bag's pattern: the item that fills it is stored with a warning,
// and one more is refused and stays in the bag.
TEST_F(InventoryTest, StorageTakesA25thItemAndRefusesA26th) {
  for (size_t before : {24u, 25u}) {
    Enter(0);
    FillStorage(before);
    slot().lstEquipInvenR.push_back(Item("eq95001", 9));
    Reload();
    st().IsSharedStorage = true;
    inv().TogglePanelInventoryStorage(true);
    // Cleared first, so that finding it set afterwards shows that this move asked for a save. A
    // refused move must leave it false.
    ui().timeToAutoSave = false;
    TouchBag(0);
    audio().Clear();
    // With shared storage open, this button stores the touched bag item instead of wearing it.
    Click("Sprite Equip");
    const bool moved = before == 24;
    EXPECT_EQ(common().lstEquipSpace.size(), 25u) << before;
    EXPECT_EQ(inv().storageIcons().size(), 25u) << before;
    EXPECT_EQ(slot().lstEquipInvenR.size(), moved ? 0u : 1u) << before;
    EXPECT_EQ(ui().timeToAutoSave, moved) << before;
    EXPECT_TRUE(Played(moved ? "voice_inventory_is_full" : "voice_no_more_space")) << before;
  }
}

// A level 1 character moves an item that requires level 90 into storage and back. Neither move
// wears it, so the level rule does not apply, no equip sound plays and slot 8 stays empty.
TEST_F(InventoryTest, StorageItemsComeBackToTheBagAndEquipFromStorageSkipsTheLevelRule) {
  Enter(0);
  slot().LV = 1;
  slot().lstEquipInvenR.push_back(Item("eq85002", 12, 0, 100, /*extra=*/90));
  Reload();
  st().IsSharedStorage = true;
  inv().TogglePanelInventoryStorage(true);
  TouchBag(0);
  audio().Clear();
  Click("Sprite Equip");
  ASSERT_EQ(common().lstEquipSpace.size(), 1u);
  EXPECT_FALSE(PlayedAnyEquipSound());
  EXPECT_TRUE(slot().lstEquipInvenL[8].IsEmpty());

  TouchStorage(0);
  EXPECT_TRUE(Visible("panelInvenLGear"));
  // For a storage item the take-off button means moving it back to the bag. The item is shown in
  // the panel that otherwise shows worn gear.
  Click("Sprite EQTakeOff");
  EXPECT_TRUE(common().lstEquipSpace.empty());
  ASSERT_EQ(slot().lstEquipInvenR.size(), 1u);
  EXPECT_EQ(slot().lstEquipInvenR[0].Extra, 90);
}

TEST_F(InventoryTest, EquipFollowsTheLevelRuleAndIsRefusedInTheArmendisDungeon) {
  struct Case {
    int32_t lv;
    int32_t extra;
    int32_t stage;
    bool worn;
  };
  // Level 99 is enough for any requirement, even 150; below that the character's level must reach
  // the item's, so 60 fails against 61 and 61 passes. Stage 81 refuses even an item the level
  // allows, while stage 80 does not.
  for (const Case c : {Case{99, 150, 1, true}, Case{60, 61, 1, false}, Case{61, 61, 1, true},
                       Case{99, 50, 81, false}, Case{99, 50, 80, true}}) {
    Enter();
    slot().LV = c.lv;
    // Only the stored stage index changes after stage 1 is entered, and that is enough for the
    // rule to refuse.
    prefs().CURRENT_STAGE_IDX = c.stage;
    slot().lstEquipInvenR.push_back(Item("eq75000", 5, 0, 100, c.extra));
    Reload();
    TouchBag(0);
    Click("Sprite Equip");
    EXPECT_EQ(!slot().lstEquipInvenL[7].IsEmpty(), c.worn)
        << c.lv << " " << c.extra << " " << c.stage;
    EXPECT_EQ(slot().lstEquipInvenR.empty(), c.worn) << c.lv << " " << c.extra;
  }
  // Taking off is refused there too.
  Enter();
  prefs().CURRENT_STAGE_IDX = 81;
  slot().lstEquipInvenL[7] = Item("eq75000", 5);
  Reload();
  Click("Sprite InvenL 8");
  Click("Sprite EQTakeOff");
  EXPECT_FALSE(slot().lstEquipInvenL[7].IsEmpty());
  EXPECT_TRUE(Played("voice_negative"));
}

// Price takes no part in the comparison of items. Touching the third, priced 222, therefore sells
// the first match, priced 111, and leaves the prices 5 and 222 in that order.
TEST_F(InventoryTest, IdenticalItemsAreInterchangeableSoSellingEitherRemovesTheFirst) {
  Enter();
  slot().lstEquipInvenR = {Item("eq90001", 3, 1.5f, 111), Item("eq00001", 3, 1.5f, 5),
                           Item("eq90001", 3, 1.5f, 222)};
  Reload();
  TouchBag(2);
  Click("Sprite Sell");
  ASSERT_EQ(slot().lstEquipInvenR.size(), 2u);
  EXPECT_EQ(slot().lstEquipInvenR[0].Price, 5);
  EXPECT_EQ(slot().lstEquipInvenR[1].Price, 222);
  EXPECT_EQ(inv().lastTakings().gold, 111);
  // The icons followed the records.
  EXPECT_EQ(inv().bagIcons()[0]->item.Price, 5);
  EXPECT_EQ(inv().bagIcons()[1]->item.Price, 222);
}

TEST_F(InventoryTest, SellAllOfAGradeRemovesEveryOneInOrderAndPaysTheirPrices) {
  Enter();
  slot().lstEquipInvenR = {Item("eq00001", 1, 0, 10), Item("eq00002", 2, 0, 20),
                           Item("eq22001", 3, 0, 500), Item("eq00003", 4, 0, 30)};
  Reload();
  // The first two Common items are neighbours, so a loop that stepped on after an erase would skip
  // the second. The expected payment is 10 + 20 + 30 = 60, without the 500 of the grade 2 item.
  Click("Sprite SellAllClassCommon");
  ASSERT_EQ(slot().lstEquipInvenR.size(), 1u);
  EXPECT_EQ(slot().lstEquipInvenR[0].Class, 2);
  EXPECT_EQ(inv().bagIcons().size(), 1u);
  EXPECT_EQ(inv().lastTakings().gold, 60);
  EXPECT_TRUE(Played("sfx_gold_earn"));

  // Nothing of a grade: a toast and nothing changes; an empty bag is refused with a voice.
  Click("Sprite SellAllClassAncient");
  EXPECT_EQ(slot().lstEquipInvenR.size(), 1u);
  slot().lstEquipInvenR.clear();
  Reload();
  audio().Clear();
  Click("Sprite SellAllClassRare");
  EXPECT_TRUE(Played("voice_negative"));
}

TEST_F(InventoryTest, SalvageYieldsMaterialsByUpgradeAndSalvageAllOnePerItem) {
  Enter();
  slot().lstEquipInvenR = {Item("eq31001", 1, 0, 10, 1, /*upgLv=*/3), Item("eq41002", 2),
                           Item("eq51003", 3), Item("eq00001", 4)};
  common().ARTISAN_LV = 1;
  Reload();
  TouchBag(0);
  Click("Sprite Salvage");
  EXPECT_EQ(inv().lastTakings().materials, 7);  // 2 x +3 + 1
  EXPECT_EQ(inv().lastTakings().materialGrade, 1);
  EXPECT_EQ(inv().lastTakings().gold, 0);
  ASSERT_EQ(slot().lstEquipInvenR.size(), 3u);

  // Two grade 1 items are left, both without upgrades, and give one material each. The Common item
  // stays.
  Click("Sprite SalvageAllClassUncommon");
  EXPECT_EQ(inv().lastTakings().materials, 2);
  EXPECT_EQ(inv().lastTakings().materialGrade, 1);
  ASSERT_EQ(slot().lstEquipInvenR.size(), 1u);
  EXPECT_EQ(slot().lstEquipInvenR[0].Class, 0);
}

TEST_F(InventoryTest, SalvagingAboveTheArtisansLevelIsRefusedBeforeAnyConfirmation) {
  struct Case {
    const char* button;
    int32_t artisanLv;
    bool warning;  // the confirmation opens
    bool refused;
  };
  // The item is grade 3, so salvaging needs an artisan of level 3 or more: 2 is refused and 3 goes
  // on to the confirmation. Selling does not look at the artisan, so 0 is enough.
  for (const Case c :
       {Case{"Sprite Salvage", 2, false, true}, Case{"Sprite Salvage", 3, true, false},
        Case{"Sprite Sell", 0, true, false}}) {
    Enter();
    common().ARTISAN_LV = c.artisanLv;
    slot().lstEquipInvenR = {Item("eq03001", 80)};
    Reload();
    TouchBag(0);
    audio().Clear();
    Click(c.button);
    EXPECT_EQ(Visible("panelSellSalvageWarning"), c.warning) << c.button << c.artisanLv;
    EXPECT_EQ(Played("voice_impossible"), c.refused) << c.button << c.artisanLv;
    // Until the confirmation is accepted the item stays in the bag, whether the click was refused
    // or not.
    EXPECT_EQ(slot().lstEquipInvenR.size(), 1u);
    if (!c.warning) continue;
    Click("Sprite SellSalvage Warning OK");
    EXPECT_TRUE(slot().lstEquipInvenR.empty());
    // One OK button serves both actions, and this flag holds which of them was asked for.
    EXPECT_EQ(st().IsToSalvage, std::string_view(c.button) == "Sprite Salvage");
  }
  // Salvage-all of a grade above the artisan's level is refused; Common never is.
  Enter();
  slot().lstEquipInvenR = {Item("eq00001"), Item("eq21001")};
  Reload();
  Click("Sprite SalvageAllClassRare");
  EXPECT_EQ(slot().lstEquipInvenR.size(), 2u);
  Click("Sprite SalvageAllClassCommon");
  EXPECT_EQ(slot().lstEquipInvenR.size(), 1u);
}

TEST_F(InventoryTest, TotalsAverageWeaponSpeedAndHellRates) {
  struct Case {
    std::vector<int32_t> speeds;
    float expected;
  };
  // The bonus is the average weapon speed minus 100: (150 + 180) / 2 - 100 = 65. Without a weapon
  // it is 0, not -100.
  for (const Case& c : {Case{{150}, 50}, Case{{150, 180}, 65}, Case{{100}, 0}, Case{{}, 0}}) {
    Enter();
    for (size_t i = 0; i < c.speeds.size(); ++i) {
      EquipInInven w = Item(i == 0 ? "eqa0001" : "eqb0001", 10);
      w.AtkSpd = c.speeds[i];
      slot().lstEquipInvenL[10 + i] = w;
    }
    inv().LoadInvenLGears();
    EXPECT_FLOAT_EQ(slot().EQUIP_ATK_SPD, c.expected) << c.speeds.size();
  }
  Enter();
  EquipInInven a = Item("eqa6001", 900, 0, 1, 4342);
  EquipInInven b = Item("eqb6000", 800, 0, 1, 3040);
  a.Class = b.Class = 6;
  slot().lstEquipInvenL[10] = a;
  slot().lstEquipInvenL[11] = b;
  slot().lstEquipInvenL[0] = Item("eq05010", 20);  // a set piece
  inv().LoadInvenLGears();
  // The leading digit pairs of 4342 and 3040 average (43 + 30) / 2 = 36.5, kept as 36; the
  // trailing pairs add up to 42 + 40 = 82.
  EXPECT_EQ(slot().HellRateBoss, 36);
  EXPECT_EQ(slot().HellDmgBoss, 82);
  // Attack is summed over both weapons, 900 + 800, unlike their speed, which is averaged.
  EXPECT_EQ(slot().EQUIP_ATK, 1700);
  EXPECT_EQ(slot().EQUIP_DEF, 20);
  EXPECT_EQ(slot().SET_COUNT[0], 1);
  // The set piece wears the set frame in the panel and in the bottom bar.
  for (const char* frame : {"sprInvenLEquipFrames[0]", "sprBottomEquipFrames[0]"})
    EXPECT_EQ(scene().Find(frame)->GetComponent<Sprite>()->spriteName, "slot_7") << frame;
}

TEST_F(InventoryTest, LowerVitalityGearLowersAFullHealthCharactersHp) {
  Enter();
  EquipInInven vit = Item("eq15001", 10);
  vit.AttrType1 = 3;
  vit.AttrValue1 = 400;
  slot().lstEquipInvenL[1] = vit;
  inv().LoadInvenLGears();
  // Must follow the reload above, because the maximum already has to include the worn piece's
  // attribute.
  slot().HP = slot().HPMAX_FINAL();
  const int64_t before = slot().HP;
  slot().lstEquipInvenR = {Item("eq15002", 10)};
  Reload();
  TouchBag(0);
  Click("Sprite Equip");
  EXPECT_LT(slot().HP, before);
  // The swap removes the attribute and lowers the maximum, and the current health is cut down to
  // it.
  EXPECT_EQ(slot().HP, slot().HPMAX_FINAL());
}

}  // namespace
}  // namespace mk::playtest
