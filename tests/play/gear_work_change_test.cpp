// Rerolling the attributes of an equipped item, with locks that keep slots as they are.
#include <gtest/gtest.h>

#include <set>

#include "engine/format.h"
#include "engine/ui/widgets.h"
#include "engine/world.h"
#include "play/gear_work_fixture.h"
#include "records/balance.h"
#include "stage/play/qm_const_state.h"

namespace mk::playtest {
namespace {

// The tests wear an item, open the change panel, set locks through the numbered buttons and
// confirm by one of two routes: EquipChangeOK pays with gold and materials, EquipChangeOKRuby with
// rubies. The result is read from the worn item and from the key of the last toast. The lock flags
// and their count live outside the item, so they survive from one change to the next while the
// panel stays open.
class ChangeTest : public GearWorkTest {
 protected:
  // An item of grade `grade` with attribute types 0..grade-1 and values 10, 20, ...
  EquipInInven& WearAttributed(std::string_view code) {
    EquipInInven e = Item(code, 100, 0, 60);
    // The item keeps its slots as separate fields; the two pointer tables let the loop below reach
    // them by index.
    int32_t* types[] = {&e.AttrType1, &e.AttrType2, &e.AttrType3, &e.AttrType4, &e.AttrType5};
    float* values[] = {&e.AttrValue1, &e.AttrValue2, &e.AttrValue3, &e.AttrValue4, &e.AttrValue5};
    // There are five slots at most, whatever the grade. A grade 3 item gets types 0, 1, 2 with
    // values 10, 20, 30, and its other slots stay as Item made them.
    for (int k = 0; k < std::min(e.Class, 5); ++k) {
      *types[k] = k;
      *values[k] = 10.0f * static_cast<float>(k + 1);
    }
    // Returns the worn item itself, not a copy, so tests can go on editing its slots.
    return Wear(e);
  }
  std::string LockPicture(int i) {
    const SceneObject* o = scene().Find(Format("sprEQChangeLock[{0}]", i));
    // A picture under a hidden parent counts as not shown and gives an empty name, the same as a
    // missing one. The index starts at 0, while the buttons start at 1.
    return o && o->activeInHierarchy() ? o->GetComponent<Sprite>()->spriteName : "";
  }
  static std::array<int32_t, 5> Types(const EquipInInven& e) {
    return {e.AttrType1, e.AttrType2, e.AttrType3, e.AttrType4, e.AttrType5};
  }
  static std::array<float, 5> Values(const EquipInInven& e) {
    return {e.AttrValue1, e.AttrValue2, e.AttrValue3, e.AttrValue4, e.AttrValue5};
  }
  // The same button locks and unlocks, depending on the current state of the slot.
  void Lock(int32_t n) { ui->OnClicked(Format("Sprite EQChange {0}", n)); }
  int32_t Locks() { return world().Get<QmConstState>().EQCHANGE_LOCK_COUNT; }
};

TEST_F(ChangeTest, OneLockButtonPerAttributeAndAtMostThreeLocks) {
  WearAttributed("eq03001");
  gw().TogglePanelEquipChange(true);
  ASSERT_TRUE(Visible("panelEquipChange"));
  // Grade 3 has three attributes, so buttons 4 and 5 are hidden.
  for (int n = 1; n <= 5; ++n) EXPECT_EQ(Visible(Format("Sprite EQChange {0}", n)), n <= 3) << n;

  WearAttributed("eq05001");
  gw().TogglePanelEquipChange(true);
  for (int n = 1; n <= 3; ++n) Lock(n);
  EXPECT_EQ(Locks(), 3);
  EXPECT_EQ(LockPicture(0), "ui_icon_lock");
  EXPECT_EQ(LockPicture(3), "ui_icon_unlock");  // an open lock still shows, as a padlock
  // The limit is checked before anything changes: count, flag and picture stay as they were, and
  // the player gets a toast and a voice.
  Lock(4);
  EXPECT_EQ(Locks(), 3);
  EXPECT_FALSE(ui->gearWork().boolEQChangeLock[3]);
  EXPECT_EQ(gw().lastToastKey(), "TogglePanelToast_3Attributes");
  EXPECT_TRUE(Played("voice_impossible"));
  Lock(2);  // unlocking is always allowed
  EXPECT_EQ(Locks(), 2);
  EXPECT_EQ(LockPicture(1), "ui_icon_unlock");

  gw().TogglePanelEquipChange(false);
  gw().TogglePanelEquipChange(true);  // opening again clears every lock
  EXPECT_EQ(Locks(), 0);
  EXPECT_EQ(ui->gearWork().boolEQChangeLock, (std::array<bool, 5>{}));
}

TEST_F(ChangeTest, EachLockRaisesTheGoldPrice) {
  const EquipInInven& e = WearAttributed("eq05001");
  // Plenty of each material, so that gold is the only thing that can be short below.
  SetMaterials({99, 99, 99, 99, 99, 99});
  gw().TogglePanelEquipChange(true);
  std::vector<int64_t> prices;
  for (int n = 0; n <= 3; ++n) {
    // The first round prices a change without locks; each later round adds one, up to three.
    if (n > 0) Lock(n);
    const int64_t price =
        Balance::GetGold_Change(e.Extra, e.Class, world().Get<QmConstState>().EQCHANGE_LOCK_COUNT);
    EXPECT_EQ(Label("lblGearChangePrice"), Format("{0:N0}", price));
    prices.push_back(price);
  }
  EXPECT_LT(prices[0], prices[1]);
  EXPECT_LT(prices[2], prices[3]);

  // What three locks cost is charged: one gold short of it is refused.
  common().GOLD = prices[3] - 1;
  gw().EquipChangeOK();
  EXPECT_EQ(gw().lastToastKey(), "TogglePanelToast_NotEnoughGold");
  // A refused payment also closes the panel, so it must be opened again before another try.
  EXPECT_FALSE(Visible("panelEquipChange"));
  EXPECT_EQ(Types(Worn(0)), (std::array<int32_t, 5>{0, 1, 2, 3, 4}));
}

TEST_F(ChangeTest, TheGoldChangeTakesTwoMaterialKindsByGrade) {
  struct Case {
    const char* code;
    int32_t kind1, kind2;
  };
  // Five pieces of the first kind and two of the next are needed. For eq02001 that is five of kind
  // 1 and two of kind 2; for eq05001, five of kind 4 and two of kind 5.
  const Case cases[] = {{"eq02001", 1, 2}, {"eq05001", 4, 5}, {"eq01001", 0, 1}};
  for (const Case& c : cases) {
    WearAttributed(c.code);
    common().GOLD = 1'000'000'000'000;
    std::vector<int32_t> m(6, 0);
    m[static_cast<size_t>(c.kind1)] = 5;
    // One short of the two required, while the first kind is exactly enough, so the second kind
    // causes the refusal.
    m[static_cast<size_t>(c.kind2)] = 1;
    SetMaterials(m);
    gw().TogglePanelEquipChange(true);
    EXPECT_EQ(Label("lblGearChangeMaterial1"), "x5");
    EXPECT_EQ(Label("lblGearChangeMaterial2"), "x2");
    const auto before = Types(Worn(0));
    gw().EquipChangeOK();
    EXPECT_EQ(gw().lastToastKey(), "TogglePanelToast_NotEnoughtMaterials") << c.code;
    EXPECT_EQ(Types(Worn(0)), before);

    m[static_cast<size_t>(c.kind2)] = 2;
    SetMaterials(m);
    gw().TogglePanelEquipChange(true);
    gw().EquipChangeOK();
    EXPECT_EQ(gw().lastToastKey(), "TogglePanelToast_AttributesChanged") << c.code;
    // A successful change asks for a save at the next upkeep.
    EXPECT_TRUE(ui->timeToAutoSave);
    EXPECT_EQ(slot().CloudCheck, 4);
  }
}

TEST_F(ChangeTest, LockedSlotsStayAndNoTypeIsDrawnTwice) {
  // The test makes 201 changes, 200 in the loop and one after it, so the rubies cover them with
  // one change to spare.
  common().GEMSTONE = 50 * 202;  // 50 a change; the price does not grow with locks
  EquipInInven& e = WearAttributed("eq05001");
  e.AttrType1 = 33;  // life steal: a special type, kept only while locked
  e.AttrType3 = 12;
  gw().TogglePanelEquipChange(true);
  Lock(1);
  Lock(3);
  // A copy, because the rounds below rewrite the worn item in place.
  const EquipInInven before = Worn(0);
  // The draw is random, so it is repeated often enough for a repeated type to turn up.
  for (int round = 0; round < 200; ++round) {
    gw().EquipChangeOKRuby();
    const EquipInInven& now = Worn(0);
    const auto types = Types(now);
    // A set drops duplicates, so five entries mean that new types differ from each other and from
    // the two locked ones.
    ASSERT_EQ(std::set<int32_t>(types.begin(), types.end()).size(), 5u) << round;
    EXPECT_EQ(now.AttrType1, 33);
    EXPECT_EQ(now.AttrValue1, before.AttrValue1);
    EXPECT_EQ(now.AttrType3, 12);
    EXPECT_EQ(now.AttrValue3, before.AttrValue3);
    for (int32_t k : {1, 3, 4}) {
      const int32_t t = types[static_cast<size_t>(k)];
      // Rerolled slots hold ordinary types, 0 to 29. Stopping here on failure also keeps the table
      // lookup below within range.
      ASSERT_TRUE(t >= 0 && t < 30) << t;
      const float v = Values(now)[static_cast<size_t>(k)];
      EXPECT_GE(v, QmConst::ATTR_DROP_BEGIN[static_cast<size_t>(t)][5]) << t;
    }
  }
  EXPECT_EQ(gw().lastToastKey(), "TogglePanelToast_AttributesChanged");

  Lock(1);  // unlocked, life steal gives way to an ordinary attribute
  gw().EquipChangeOKRuby();
  EXPECT_LT(Worn(0).AttrType1, 30);
}

TEST_F(ChangeTest, SlotsAboveTheGradeKeepTypeAndValue) {
  EquipInInven& e = WearAttributed("eq02001");
  // The item is grade 2, so slot 4 lies above its grade. Type 7 is set to show that the change
  // does not reset the slot.
  e.AttrType4 = 7, e.AttrValue4 = 0;  // an unused slot
  common().GEMSTONE = 50;
  gw().TogglePanelEquipChange(true);
  gw().EquipChangeOKRuby();
  EXPECT_EQ(Worn(0).AttrType4, 7);
  EXPECT_EQ(Worn(0).AttrValue4, 0);
  EXPECT_EQ(Worn(0).AttrType5, 0);
  EXPECT_EQ(Worn(0).AttrValue5, 0);
}

TEST_F(ChangeTest, RefusalsPayNothingAndSayWhy) {
  struct Case {
    const char* what;
    const char* code;
    bool ruby;
    int32_t rubies;
    const char* key;
    const char* voice;
  };
  // The price is 50 rubies, so 49 is refused and 50 passes. A Common item is refused by both
  // routes even when it could pay. A null voice marks the case that succeeds.
  const Case cases[] = {
      {"rubies short", "eq05001", true, 49, "TogglePanelToast_NotEnoughRuby",
       "voice_not_enough_ruby"},
      {"enough rubies", "eq05001", true, 50, "TogglePanelToast_AttributesChanged", nullptr},
      {"a Common item with rubies", "eq00001", true, 50, "TogglePanelToast_NoAttributes",
       "voice_negative"},
      {"a Common item with gold", "eq00001", false, 0, "TogglePanelToast_NoAttributes",
       "voice_negative"},
  };
  for (const Case& c : cases) {
    // Cleared so that a voice from an earlier case cannot satisfy this one.
    audio().Clear();
    WearAttributed(c.code);
    const auto before = Types(Worn(0));
    common().GEMSTONE = c.rubies;
    // Gold and materials are always ample, so each refusal has only the reason named in its case.
    common().GOLD = 1'000'000'000'000;
    SetMaterials({99, 99, 99, 99, 99, 99});
    if (c.ruby) {
      gw().EquipChangeOKRuby();
    } else {
      gw().EquipChangeOK();
    }
    EXPECT_EQ(gw().lastToastKey(), c.key) << c.what;
    if (c.voice) {
      EXPECT_TRUE(Played(c.voice)) << c.what;
      EXPECT_EQ(Types(Worn(0)), before) << c.what;
    }
  }
}

TEST_F(ChangeTest, ItemsWithoutAttributesAndHellGearDoNotOpenThePanel) {
  for (const char* code : {"eq00001", "eqa6001"}) {
    WearAttributed(code);
    ui->OnClicked("Sprite EQChange");
    EXPECT_FALSE(Visible("panelEquipChange")) << code;
  }
  // The toast is that of the last item in the loop; the Common item before it was refused too.
  EXPECT_EQ(gw().lastToastKey(), "TogglePanelToast_HellGearIsFinal");
  WearAttributed("eqa6001");
  common().GEMSTONE = 50;
  // Confirming without the panel is refused as well, so the check does not rest on the button
  // alone. Type 0 and value 10 are what WearAttributed wrote.
  gw().EquipChangeOKRuby();
  EXPECT_EQ(Worn(10).AttrType1, 0);
  EXPECT_EQ(Worn(10).AttrValue1, 10);

  // With the shared storage in use, even an item that could normally be changed is turned away.
  world().Get<QmConstState>().IsSharedStorage = true;
  WearAttributed("eq03001");
  ui->OnClicked("Sprite EQChange");
  EXPECT_FALSE(Visible("panelEquipChange"));
  EXPECT_EQ(gw().lastToastKey(), "TogglePanelToast_CannotCommitStorage");
}

TEST_F(ChangeTest, EachSlotStaysOnTheLineOfItsLockButton) {
  EquipInInven& e = WearAttributed("eq04001");
  // A value of 0 marks the slot as empty, while a negative one, as in slot 4 below, still counts
  // as filled.
  e.AttrValue2 = 0;  // slot 2 empty
  e.AttrType3 = 13, e.AttrValue3 = 25;
  e.AttrType4 = 6, e.AttrValue4 = -7;
  gw().TogglePanelEquipChange(true);
  const std::string text = Label("lblGearChangeOption");
  std::vector<std::string> lines;
  size_t from = 0;
  for (size_t at; (at = text.find('\n', from)) != std::string::npos; from = at + 1)
    lines.push_back(text.substr(from, at - from));
  // The last line has no line break after it, so the loop leaves it over.
  lines.push_back(text.substr(from));
  // Five slots with a blank line between them give nine lines, so slot n stands at index 2 * (n -
  // 1). Empty slots keep their line, which holds the later ones beside their buttons.
  ASSERT_EQ(lines.size(), 9u) << text;
  EXPECT_EQ(lines[0], "◆ Strength +10.0");
  EXPECT_EQ(lines[2], "");
  // This type is stored in tenths of a percent, so 25 reads as 2.5%; Strength and Encounter Rate
  // are shown unscaled.
  EXPECT_EQ(lines[4], "◆ Critical Chance +2.5%");
  EXPECT_EQ(lines[6], "◆ Encounter Rate -7.0");
  EXPECT_EQ(lines[8], "");
}

}  // namespace
}  // namespace mk::playtest
