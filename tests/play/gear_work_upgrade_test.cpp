// Upgrading and levelling up an equipped item: chances, prices, materials and limits.
#include <gtest/gtest.h>

#include "engine/format.h"
#include "engine/world.h"
#include "play/gear_work_fixture.h"
#include "records/balance.h"
#include "stage/play/qm_const_state.h"

namespace mk::playtest {
namespace {

// Drives upgrading and levelling up through the gear work part and checks the worn item, the panel
// labels, the toast key and the sounds. Each test first wears an item, which also selects its
// place, then opens the panel, sets gold and materials and commits. An upgrade runs over time: the
// commit starts the hammer, and the scripted roll takes effect once the swing has ended, so
// results are read after that wait. A level-up has no roll and no wait, and its result can be read
// straight after the commit.
class UpgradeTest : public GearWorkTest {
 protected:
  // Enough of everything for one attempt on `e`.
  void Afford(const EquipInInven& e) {
    // Exactly the price of one attempt at the item's present level, so a test that could pay twice
    // has to raise the gold itself. Call it after the item is worn, and set special gold or
    // material amounts after it, because it overwrites both.
    common().GOLD = Balance::GetGold_Upgrade(e.Extra, e.UpgLv, e.Class);
    SetMaterials({99, 99, 99, 99, 99, 99});
  }
  // The hammer's swing ends and the roll is made.
  void FinishSwing() { harness->Wait(1.2); }
};

TEST_F(UpgradeTest, ThePanelShowsTheChanceThatFallsFivePointsALevel) {
  struct Case {
    float bonus;
    int32_t upgLv;
    const char* shown;
  };
  // The chance is 100 - 5 x level + bonus. With a bonus of 30, +6 gives 100 - 30 + 30 = 100 and +7
  // gives 100 - 35 + 30 = 95. At +10 the panel still shows 50%, although a commit is refused
  // there.
  const Case cases[] = {{0, 0, "Success chance 100%"}, {0, 1, "Success chance 95%"},
                        {0, 9, "Success chance 55%"},  {30, 6, "Success chance 100%"},
                        {30, 7, "Success chance 95%"}, {0, 10, "Success chance 50%"}};
  for (const Case& c : cases) {
    common().SPECIAL_BUFF_UPGRATE = c.bonus;
    Wear(Item("eq35001", 95, c.upgLv));
    // Opening the panel again while it is already open must refresh its labels, since the loop
    // doesn't close it between cases.
    gw().TogglePanelEquipUpgrade(true);
    EXPECT_TRUE(Visible("panelEquipUpgrade"));
    EXPECT_EQ(Label("lblGearUpgrade[6]"), c.shown) << c.bonus << " +" << c.upgLv;
  }
}

TEST_F(UpgradeTest, TheRollDecidesAgainstTheChanceOfTheCurrentLevel) {
  struct Case {
    int32_t roll;
    bool success;
  };
  // At +9 the chance is 100 - 45 = 55, and a roll succeeds when it is below the chance: 54 passes,
  // 55 fails. These two values pin the comparison as strict.
  for (const Case c : {Case{55, false}, Case{54, true}}) {
    // Forget the clips of the previous case, so that the sound checked below must come from this
    // attempt.
    audio().Clear();
    const EquipInInven& e = Wear(Item("eq35001", 95, 9));
    Afford(e);
    gw().TogglePanelEquipUpgrade(true);
    // The roll is queued before the commit. That none is left after the swing shows the attempt
    // really drew it.
    world().random().Script({static_cast<double>(c.roll)});
    gw().UpgradeGearCommit();
    EXPECT_TRUE(gw().upgradeRunning());
    FinishSwing();
    EXPECT_FALSE(gw().upgradeRunning());
    EXPECT_EQ(world().random().ScriptedLeft(), 0u);
    EXPECT_EQ(Worn(3).UpgLv, c.success ? 10 : 9) << c.roll;
    EXPECT_EQ(Worn(3).StatValue, c.success ? 105 : 95) << c.roll;  // 95 gains 10
    EXPECT_EQ(gw().lastToastKey(),
              c.success ? "TogglePanelToast_UpgradeSuccessful" : "TogglePanelToast_Sadly");
    EXPECT_TRUE(Played(c.success ? "sfx_upgrade_success" : "sfx_upgrade_fail"));
    EXPECT_EQ(slot().CloudCheck, 4);
  }
  // After the success the panel shows the next step.
  EXPECT_EQ(Label("lblGearUpgrade[3]"), "+10");
  // The preview starts from the raised value. The gain is about a tenth with halves going up: 95
  // gave 9.5, so 10, and now 105 gives 10.5, so 11.
  EXPECT_EQ(Label("lblGearUpgrade[2]"), "105 > 116");
}

TEST_F(UpgradeTest, ThePriceIsChargedOnlyWhenItCanBePaidWhole) {
  const EquipInInven& e = Wear(Item("eq35001", 95, 4, 60));
  // The arguments are the item's extra (60), its level (4) and its class (5, from the code), the
  // same three that Afford reads from the item.
  const int64_t cost = Balance::GetGold_Upgrade(60, 4, 5);
  gw().TogglePanelEquipUpgrade(true);
  EXPECT_EQ(Label("lblGearUpgrade[7]"), Format("{0:N0}", cost));

  Afford(e);
  // Materials stay plentiful and the gold is one short, so gold is the one thing that can cause
  // the refusal.
  common().GOLD = cost - 1;
  gw().UpgradeGearCommit();
  EXPECT_FALSE(gw().upgradeRunning());
  EXPECT_EQ(gw().lastToastKey(), "TogglePanelToast_NotEnoughGold");
  EXPECT_TRUE(Played("voice_not_enough_gold"));
  // A refusal for lack of gold closes the panel, which is why it is opened again before the next
  // commit.
  EXPECT_FALSE(Visible("panelEquipUpgrade"));

  // Gold equal to the price is enough; nothing has to remain.
  common().GOLD = cost;
  gw().TogglePanelEquipUpgrade(true);
  gw().UpgradeGearCommit();
  EXPECT_TRUE(gw().upgradeRunning());
}

TEST_F(UpgradeTest, MaterialsOfOneKindMustCoverBothQuantities) {
  // A Common item asks for kind 0 twice: 1 (grade and type) and 2 (grade) at +0.
  struct Case {
    std::vector<int32_t> materials;
    bool accepted;
  };
  // The two quantities draw on the same stock, so 1 + 2 = 3 are needed. Two pieces would cover
  // either quantity alone and must still be refused.
  const Case cases[] = {{{2, 0, 0, 0, 0, 0}, false}, {{3, 0, 0, 0, 0, 0}, true}};
  for (const Case& c : cases) {
    const EquipInInven& e = Wear(Item("eq00001", 10));
    Afford(e);
    // Must follow Afford, which fills every kind with 99.
    SetMaterials(c.materials);
    gw().TogglePanelEquipUpgrade(true);
    EXPECT_EQ(Label("lblGearUpgrade[4]"), "x1");
    EXPECT_EQ(Label("lblGearUpgrade[5]"), "x2");
    gw().UpgradeGearCommit();
    EXPECT_EQ(gw().upgradeRunning(), c.accepted) << c.materials[0];
    if (!c.accepted) {
      EXPECT_EQ(gw().lastToastKey(), "TogglePanelToast_NotEnoughtMaterials");
    }
    FinishSwing();
  }
}

TEST_F(UpgradeTest, TheMaterialsShownAreTheOnesAsked) {
  // An Artifact weapon at +3: kind 4 (grade and type) x 3 + 10 + 1, kind 5 (grade) x 2·3 + 2.
  const EquipInInven& e = Wear(Item("eqa5003", 900, 3));
  Afford(e);
  // Kind 4 is covered exactly (3 + 10 + 1 = 14) while kind 5 is one short of 2 x 3 + 2 = 8, so the
  // refusal comes from the second quantity.
  SetMaterials({0, 0, 0, 0, 14, 7});
  gw().TogglePanelEquipUpgrade(true);
  EXPECT_EQ(Label("lblGearUpgrade[4]"), "x14");
  EXPECT_EQ(Label("lblGearUpgrade[5]"), "x8");
  EXPECT_EQ(Label("lblGearUpgradeOwned[1]"), "Owned 7");
  gw().UpgradeGearCommit();
  EXPECT_EQ(gw().lastToastKey(), "TogglePanelToast_NotEnoughtMaterials");
  SetMaterials({0, 0, 0, 0, 14, 8});
  gw().TogglePanelEquipUpgrade(true);
  gw().UpgradeGearCommit();
  EXPECT_TRUE(gw().upgradeRunning());
}

TEST_F(UpgradeTest, PlusTenIsTheEndButThePanelStillOpens) {
  const EquipInInven& e = Wear(Item("eqa5003", 900, 10));
  // Gold and materials are covered, which leaves the level limit as the reason for the refusal.
  Afford(e);
  gw().TogglePanelEquipUpgrade(true);
  EXPECT_EQ(Label("lblGearUpgrade[3]"), "+10");
  gw().UpgradeGearCommit();
  EXPECT_FALSE(gw().upgradeRunning());
  EXPECT_EQ(gw().lastToastKey(), "TogglePanelToast_UpgradeMax");
  EXPECT_TRUE(Played("voice_impossible"));
  // Unlike a shortage of gold, reaching the limit leaves the panel open.
  EXPECT_TRUE(Visible("panelEquipUpgrade"));
}

TEST_F(UpgradeTest, OneAttemptAtATimeAndItsResultGoesToTheItemPaidFor) {
  const EquipInInven& e = Wear(Item("eq35001", 95, 0));
  Afford(e);
  // Gold for three attempts, so the second tap can't be turned away for its price; the running
  // attempt has to block it.
  common().GOLD *= 3;
  gw().TogglePanelEquipUpgrade(true);
  world().random().Script({0});
  gw().UpgradeGearCommit();
  gw().UpgradeGearCommit();  // a second tap while the hammer swings
  gw().TogglePanelEquipUpgrade(false);
  Wear(Item("eq05001", 40));  // another place is opened meanwhile
  FinishSwing();
  // Wearing the second item moved the selection to place 0. The result must still land in place 3,
  // the one selected at the commit, and a roll of 0 succeeds at any chance above zero.
  EXPECT_EQ(Worn(3).UpgLv, 1);
  EXPECT_EQ(Worn(0).UpgLv, 0);
  EXPECT_FALSE(gw().upgradeRunning());
}

TEST_F(UpgradeTest, NothingOpensOnStorageGearOrAnEmptyPlace) {
  world().Get<QmConstState>().IsSharedStorage = true;
  Wear(Item("eq35001"));
  ui->OnClicked("Sprite EQUpgrade");
  EXPECT_FALSE(Visible("panelEquipUpgrade"));
  EXPECT_EQ(gw().lastToastKey(), "TogglePanelToast_CannotUpgradeStorage");
  ui->OnClicked("Sprite EQLevelUp");
  EXPECT_FALSE(Visible("panelEquipLevelUp"));
  EXPECT_EQ(gw().lastToastKey(), "TogglePanelToast_CannotCommitStorage");

  world().Get<QmConstState>().IsSharedStorage = false;
  // Storage mode is off again, so the panels now stay shut because of the empty place alone.
  world().Get<QmConstState>().selectedInvenLIdx = 5;  // nothing worn there
  ui->OnClicked("Sprite EQUpgrade");
  ui->OnClicked("Sprite EQLevelUp");
  EXPECT_FALSE(Visible("panelEquipUpgrade"));
  EXPECT_FALSE(Visible("panelEquipLevelUp"));
}

class LevelUpTest : public GearWorkTest {};

TEST_F(LevelUpTest, EachLevelCostsMoreAndAddsHalfAPercent) {
  struct Case {
    int32_t level;
    int32_t statValue;
    const char* price;
    int32_t gain;
  };
  // The gain is the whole part of half a percent, plus one: 150 gives 0.75, so 0 + 1 = 1; 400
  // gives 2 + 1 = 3; 1000 gives 5 + 1 = 6.
  const Case cases[] = {{1, 150, "560", 1}, {10, 400, "1,552", 3}, {5, 1000, "881", 6}};
  for (const Case& c : cases) {
    EquipInInven item = Item("eq13001", c.statValue);
    // StatType holds two things: the last two digits are the kind of stat and the hundreds are the
    // level less one. Level 10 of kind 1 is 901, and one level-up adds 100.
    item.StatType = 1 + 100 * (c.level - 1);
    Wear(item);
    gw().TogglePanelEquipLevelUp(true);
    EXPECT_EQ(Label("lblGearLevelUp[4]"), Format("Lv.{0}", c.level));
    EXPECT_EQ(Label("lblGearLevelUp[5]"), c.price);
    const int64_t price = Balance::GetGold_LevelUp(c.level);
    common().GOLD = price - 1;
    gw().LevelUpGearCommit();
    EXPECT_EQ(gw().lastToastKey(), "TogglePanelToast_NotEnoughGold");
    EXPECT_FALSE(Visible("panelEquipLevelUp"));
    EXPECT_EQ(Worn(1).StatType, item.StatType);

    common().GOLD = price;
    gw().TogglePanelEquipLevelUp(true);
    gw().LevelUpGearCommit();
    EXPECT_EQ(Worn(1).StatType, item.StatType + 100) << c.level;
    EXPECT_EQ(Worn(1).StatValue, c.statValue + c.gain) << c.level;
    // The panel stays open after a successful level-up and already shows the new level.
    EXPECT_EQ(Label("lblGearLevelUp[4]"), Format("Lv.{0}", c.level + 1));
  }
}

TEST_F(LevelUpTest, EachGradeStopsAtItsLimit) {
  struct Case {
    const char* code;
    int32_t limit;
  };
  // The limit rises by 20 with each grade, from 20 up to 120 at grade 5; grade 6 keeps 120.
  const Case cases[] = {{"eq00001", 20},  {"eq01001", 40},  {"eq02001", 60}, {"eq03001", 80},
                        {"eq04001", 100}, {"eq05001", 120}, {"eqa6001", 120}};
  for (const Case& c : cases) {
    EquipInInven item = Item(c.code, 100);
    // Starts one level below the limit: for 20 the hundreds are 18, which reads as level 19. The
    // first commit reaches the limit and the second must be refused. The kind of stat in the last
    // two digits is kept.
    item.StatType = item.StatType % 100 + 100 * (c.limit - 2);
    Wear(item);
    common().GOLD = 1'000'000'000'000;
    gw().TogglePanelEquipLevelUp(true);
    gw().LevelUpGearCommit();
    const int32_t type = item.Type_;
    EXPECT_EQ(Worn(type).StatType / 100 + 1, c.limit) << c.code;
    gw().LevelUpGearCommit();
    EXPECT_EQ(Worn(type).StatType / 100 + 1, c.limit) << c.code;
    EXPECT_EQ(gw().lastToastKey(), "TogglePanelToast_NoMoreLevelUp") << c.code;
    EXPECT_TRUE(Visible("panelEquipLevelUp"));
  }
}

TEST_F(LevelUpTest, ACommonItemClimbsFromOneToTwentyInNineteenSteps) {
  Wear(Item("eq00001", 10));
  common().GOLD = 1'000'000'000;
  gw().TogglePanelEquipLevelUp(true);
  int32_t steps = 0;
  // More commits than there are levels, so the surplus ones meet the limit. Counting changes of
  // StatType ignores those refused.
  for (int i = 0; i < 25; ++i) {
    const int32_t before = Worn(0).StatType;
    gw().LevelUpGearCommit();
    if (Worn(0).StatType != before) ++steps;
  }
  EXPECT_EQ(steps, 19);
  EXPECT_EQ(Worn(0).StatType % 100, 1);  // still defence
  EXPECT_EQ(Label("lblGearLevelUpLimit"), "Max Lv.20");
}

}  // namespace
}  // namespace mk::playtest
