// Awakening Artifact weapons into hell gear: the recipes, the checks in their order, the result.
#include <gtest/gtest.h>

#include "engine/world.h"
#include "play/gear_work_fixture.h"

namespace mk::playtest {
namespace {

// Awakens worn grade-5 weapons into grade-6 ones and checks the panel's recipes, the shortage that
// gets reported and the rolled result. WearWeapon fills and selects the weapon's place, Afford
// sets exact prices, and tests then lower single amounts. The panel must be opened before
// HellUpFirst or HellUpSecond, since opening it sets hellNo and ties the commit to the weapon
// selected then.
class HellUpTest : public GearWorkTest {
 protected:
  // Exactly what any recipe asks for.
  void Afford() {
    common().GOLD = 990'000'000;
    common().KEY = 30;
    common().MASK = 150;
    common().BONE = 100;
    common().SPECIALMASK.assign(16, 25);
  }
  // Starts at +10 with Extra 120, and awakening must replace both: the result is checked for +0
  // and a newly rolled Extra.
  EquipInInven& WearWeapon(std::string_view code, int32_t statValue = 1000) {
    return Wear(Item(code, statValue, 10, 120));
  }
};

TEST_F(HellUpTest, ThePanelShowsBothRecipesOfTheWeapon) {
  WearWeapon("eqa5003");
  gw().TogglePanelEquipHellUp(true);
  EXPECT_TRUE(Visible("panelHellUp"));
  EXPECT_EQ(gw().hellNo, 1);
  EXPECT_EQ(harness->LabelMarkup("lblHellUpName1").substr(0, 8), "[FF00ED]");  // Artifact colour
  EXPECT_EQ(Label("lblHellUpType1"), "Target: Bosses");
  EXPECT_EQ(Label("lblHellUpType2"), "Target: Transcendents");
  EXPECT_EQ(Label("lblHellUpMaterialOne2"), "30");
  EXPECT_EQ(Label("lblHellUpMaterialTwo2"), "100");
  EXPECT_EQ(Label("lblHellUpGold[0]"), "990,000,000");

  // The panel is still open here, so toggling it on again has to reload the recipe for the newly
  // selected weapon.
  WearWeapon("eqb5000");
  gw().TogglePanelEquipHellUp(true);
  EXPECT_EQ(gw().hellNo, 8);
  EXPECT_EQ(Label("lblHellUpType1"), "Target: Monsters");
  EXPECT_EQ(Label("lblHellUpMaterialOne2"), "150");
}

TEST_F(HellUpTest, AWeaponWithoutARecipeCannotBeAwakened) {
  EquipInInven& ult = WearWeapon("eqa5006");
  const EquipInInven before = ult;
  // With every price covered, hellNo 0 is what stops both commits, and they stop without a toast.
  Afford();
  gw().TogglePanelEquipHellUp(true);
  EXPECT_EQ(gw().hellNo, 0);
  gw().HellUpFirst();
  gw().HellUpSecond();
  EXPECT_EQ(Worn(10), before);
  EXPECT_TRUE(gw().lastToastKey().empty());
}

TEST_F(HellUpTest, TheFirstMissingPriceIsTheOneReported) {
  struct Case {
    const char* what;
    int64_t gold;
    int32_t keys;
    int32_t masks;  // of special mask 11
    const char* key;
    const char* voice;
  };
  // Prices are checked in the order gold, keys, special mask. Each row is short of everything from
  // its reported price onwards, so a changed order would show up as a different toast.
  const Case cases[] = {
      {"short of everything", 989'999'999, 29, 24, "TogglePanelToast_NotEnoughGold",
       "voice_not_enough_gold"},
      {"short of keys and masks", 990'000'000, 29, 24, "TogglePanelToast_NotEnoughtKeys",
       "voice_negative"},
      {"short of special masks", 990'000'000, 30, 24, "TogglePanelToast_NotEnoughtGhostMasks",
       "voice_negative"},
      {"never found the mask", 990'000'000, 30, -1, "TogglePanelToast_NotEnoughtGhostMasks",
       "voice_negative"},
  };
  for (const Case& c : cases) {
    // The last two rows expect the same toast key, so only a cleared clip list proves that the
    // last one was refused anew.
    audio().Clear();
    const EquipInInven before = WearWeapon("eqa5003");
    Afford();
    common().GOLD = c.gold;
    common().KEY = c.keys;
    common().SPECIALMASK[11] = c.masks;
    gw().TogglePanelEquipHellUp(true);
    gw().HellUpFirst();
    EXPECT_EQ(gw().lastToastKey(), c.key) << c.what;
    EXPECT_TRUE(Played(c.voice)) << c.what;
    EXPECT_EQ(Worn(10), before) << c.what;
    EXPECT_TRUE(Visible("panelHellUp"));
  }
}

TEST_F(HellUpTest, EachTotemIsCheckedForItsOwnRecipe) {
  struct Case {
    const char* weapon;
    bool second;
    const char* key;
  };
  const Case cases[] = {{"eqa5003", true, "TogglePanelToast_NotEnoughtBones"},
                        {"eqa5002", false, "TogglePanelToast_NotEnoughtMasks"},
                        {"eqa5002", true, "TogglePanelToast_NotEnoughtKeys"}};
  for (const Case& c : cases) {
    WearWeapon(c.weapon);
    Afford();
    // All three totems are one short, so the toast reveals which one the chosen recipe asks for.
    common().KEY = 29, common().MASK = 149, common().BONE = 99;
    gw().TogglePanelEquipHellUp(true);
    c.second ? gw().HellUpSecond() : gw().HellUpFirst();
    EXPECT_EQ(gw().lastToastKey(), c.key) << c.weapon << c.second;
  }
}

TEST_F(HellUpTest, TheAwakenedWeaponIsHellGearOfItsTarget) {
  WearWeapon("eqb5001", 1000);
  Afford();
  gw().TogglePanelEquipHellUp(true);
  // The draws come in this order: stat factor, rate, damage. 1000 x 1.24 gives 1240, and the other
  // two pack into Extra as 49 x 100 + 47 = 4947.
  world().random().Script({1.24, 49, 47});
  gw().HellUpSecond();
  const EquipInInven& e = Worn(11);
  EXPECT_EQ(e.EquipCode(), "eqb6003");
  EXPECT_EQ(e.Class, 6);
  EXPECT_EQ(e.UpgLv, 0);
  EXPECT_EQ(e.StatValue, 1240);
  EXPECT_EQ(e.Extra, 4947);
  EXPECT_EQ(e.AtkSpd, 150);
  EXPECT_EQ(slot().HellRateTrans, 49);
  EXPECT_EQ(slot().HellDmgTrans, 47);
  EXPECT_EQ(slot().CloudCheck, 4);
  EXPECT_FALSE(Visible("panelHellUp"));
  EXPECT_TRUE(Played("sfx_upgrade_success"));
  EXPECT_EQ(world().random().ScriptedLeft(), 0u);
}

TEST_F(HellUpTest, TheRollsStayWithinTheirRanges) {
  for (int i = 0; i < 50; ++i) {
    WearWeapon("eqa5003", 777);
    Afford();
    gw().TogglePanelEquipHellUp(true);
    gw().HellUpFirst();
    const EquipInInven& e = Worn(10);
    // A failed awakening would leave Extra at 120, which makes the range checks below meaningless,
    // so the test stops here.
    ASSERT_EQ(e.EquipCode(), "eqa6001");
    EXPECT_GE(e.Extra / 100, 27);
    EXPECT_LE(e.Extra / 100, 49);
    EXPECT_GE(e.Extra % 100, 38);
    EXPECT_LE(e.Extra % 100, 47);
    EXPECT_GE(e.StatValue, 909);  // 777 x 1.17
    EXPECT_LE(e.StatValue, 963);  // 777 x 1.24
  }
}

TEST_F(HellUpTest, OnlyTheWeaponThePanelWasOpenedForIsAwakened) {
  WearWeapon("eqa5003");
  Afford();
  gw().TogglePanelEquipHellUp(true);
  const EquipInInven other = WearWeapon("eqb5001");  // the selection moves to the second weapon
  gw().HellUpFirst();
  // The commit is dropped altogether: the newly selected weapon stays as it was, and the first one
  // stays at grade 5.
  EXPECT_EQ(Worn(11), other);
  EXPECT_EQ(Worn(10).Class, 5);
}

}  // namespace
}  // namespace mk::playtest
