// Research, donation, skins and special masks: prices, caps and refusals, the donation totals, a
// skin rental from paying to expiring, the mask collection, and that every button of these panels
// does something.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/format.h"
#include "engine/scene/scene.h"
#include "engine/ui/widgets.h"
#include "field/battle_part.h"
#include "field/field_components.h"
#include "field/field_part.h"
#include "play/play_fixture.h"
#include "records/games_service.h"
#include "records/qm_social.h"
#include "stage/play/stage_frame.h"
#include "town/town_part.h"

namespace mk::playtest {
namespace {

// Checks the town's research, donation, skin and mask panels against the player's records. The
// common record holds the levels, purse, donation total and rented skin; a test sets it, presses a
// button or calls the town part, and compares record, label, toast key and sound. SetUp pins the
// clock at noon, since a rental stores its end as clock text and later tests move that clock
// forward by hand. The last toast key outlives the toast itself, so tests that expect no refusal
// compare it with its earlier value.
class TownStudyTest : public PlayTest {
 protected:
  void SetUp() override {
    world().clock().SetFixedLocal({2024, 5, 1, 12, 0, 0});
    ui = &EnterStage(0);
    harness->Wait(0.2);  // past the first upkeep
    // Entering the stage and the first upkeep may make sounds, which must not count for the test.
    audio().Clear();
  }

  TownPart& town() { return ui->town(); }
  SilentAudio& audio() { return dynamic_cast<SilentAudio&>(engine().audio()); }
  bool Played(std::string_view clip) {
    const auto clips = audio().PlayedClips();
    return std::find(clips.begin(), clips.end(), clip) != clips.end();
  }
  std::string Label(std::string_view name) { return harness->LabelText(name); }
  bool Visible(std::string_view name) { return harness->IsVisible(name); }
  template <class T>
  T& Widget(std::string_view name) {
    // Both lookups are dereferenced unchecked, so the name must exist and carry a component of
    // that type.
    return *scene().Find(name)->GetComponent<T>();
  }
  // Asks the figure on the field itself, so it shows whether a rental reached the scene and not
  // just the record.
  std::string WalkingLook() {
    return ui->field().character()->GetComponent<PhysicCharBehaviour>()->look();
  }

  ScenePlayUI* ui = nullptr;
};

// ---- research -------------------------------------------------------------------------------

TEST_F(TownStudyTest, ResearchPricesCapsAndRefusalsInTheirOrder) {
  // One upgrade attempt: the line and its level, both purses before, and both purses after, so a
  // charge to the wrong currency is caught.
  struct Case {
    const char* what;
    bool gold;
    int32_t idx, level;
    int64_t goldHeld;
    int32_t rubiesHeld;
    const char* toast;  // "" when accepted
    const char* voice;  // "" for none
    int64_t goldLeft;
    int32_t rubiesLeft;
  };
  // Ruby prices follow 2 x level + 1: 9 at level 4 and 219 at 109. Gold jumps at level 100 to
  // 15,601,840, which leaves 1 of the sum held. The cap rows hold nothing, yet the answer is the
  // maximum and not the purse, so the cap is checked first.
  const Case cases[] = {
      {"first gold level", true, 0, 0, 230, 0, "", "", 0, 0},
      {"gold from 99", true, 2, 99, 1911425, 0, "", "", 0, 0},
      {"gold from 100 is eight times dearer", true, 1, 100, 15601841, 0, "", "", 1, 0},
      {"one gold short", true, 2, 99, 1911424, 0, "TogglePanelToast_NotEnoughGold",
       "voice_not_enough_gold_f", 1911424, 0},
      {"gold 149 is the last", true, 5, 149, 300000000, 0, "", "", 300000000 - 246777225, 0},
      {"gold 150 is the cap, before the purse", true, 0, 150, 0, 0, "TogglePanelToast_UpgradeMax",
       "", 0, 0},
      {"ruby at 4 costs 9", false, 4, 4, 0, 9, "", "voice_fantastic_f", 0, 0},
      {"ruby one short", false, 4, 4, 0, 8, "TogglePanelToast_NotEnoughRuby",
       "voice_not_enough_ruby_f", 0, 8},
      {"ruby 109 is the last", false, 3, 109, 0, 219, "", "voice_fantastic_f", 0, 0},
      {"ruby 110 is the cap, before the purse", false, 0, 110, 0, 0, "TogglePanelToast_UpgradeMax",
       "", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every line goes back to 0 for each row, which is what lets the loop at the end prove that no
    // other line moved.
    common().GoldResearchLv.assign(6, 0);
    common().RubyResearchLv.assign(6, 0);
    // A reference, not a copy, so the reads after the upgrade see the new level.
    auto& levels = c.gold ? common().GoldResearchLv : common().RubyResearchLv;
    levels[static_cast<size_t>(c.idx)] = c.level;
    common().GOLD = c.goldHeld;
    common().GEMSTONE = c.rubiesHeld;
    audio().Clear();
    harness->Wait(2.1);  // the last toast is gone
    // The key stays set after its toast has faded, so an accepted upgrade is recognised by the key
    // being unchanged, not by it being empty.
    const std::string before = town().lastStudyToastKey();

    town().ResearchUpgrade(c.idx, c.gold);

    const bool accepted = *c.toast == 0;
    EXPECT_EQ(levels[static_cast<size_t>(c.idx)], c.level + (accepted ? 1 : 0));
    EXPECT_EQ(common().GOLD, c.goldLeft);
    EXPECT_EQ(common().GEMSTONE, c.rubiesLeft);
    if (accepted) {
      EXPECT_EQ(town().lastStudyToastKey(), before);
    } else {
      EXPECT_EQ(town().lastStudyToastKey(), c.toast);
    }
    // An empty voice means the row makes no claim about voices, not that there must be silence.
    if (*c.voice) {
      EXPECT_TRUE(Played(c.voice));
    }
    if (accepted && c.gold) {
      EXPECT_TRUE(Played("sfx_gold_spend"));
    }
    // The spending sound is asserted for accepted gold rows and ruled out for refused ones; an
    // accepted ruby upgrade is left unchecked.
    if (!accepted) {
      EXPECT_FALSE(Played("sfx_gold_spend"));
    }
    // Every other line keeps its level.
    for (size_t i = 0; i < 6; ++i)
      if (static_cast<int32_t>(i) != c.idx) {
        EXPECT_EQ(levels[i], 0);
      }
  }
}

TEST_F(TownStudyTest, ReachingGoldResearchHundredCountsForTheQuestOnce) {
  common().GoldResearchLv = {0, 0, 99, 0, 0, 0};
  // Covers both steps, 1,911,425 from level 99 and 15,601,840 from level 100, so neither is
  // refused for want of gold.
  common().GOLD = 100000000;
  // Both quest lists start from zero, so the value read below comes from this test's upgrades
  // alone.
  common().QUEST_VALUE.assign(16, 0);
  common().QUEST_LV.assign(16, 0);
  town().ResearchUpgrade(2, true);
  EXPECT_EQ(common().GoldResearchLv[2], 100);
  EXPECT_EQ(common().QUEST_VALUE[10], 3);
  town().ResearchUpgrade(2, true);
  EXPECT_EQ(common().GoldResearchLv[2], 101);
  // Passing on to 101 must leave the value alone; reaching 100 is the event, not being at or above
  // it.
  EXPECT_EQ(common().QUEST_VALUE[10], 3);
  // Ruby research never counts.
  common().RubyResearchLv = {0, 99, 0, 0, 0, 0};
  // The step from 99 costs 199 rubies, so it goes through and the ruby line crosses the same 100
  // without touching the quest.
  common().GEMSTONE = 1000;
  town().ResearchUpgrade(1, false);
  EXPECT_EQ(common().QUEST_VALUE[10], 3);
}

TEST_F(TownStudyTest, TheHudButtonOpensResearchWithEveryLineDrawnAndClosingPutsItAway) {
  common().GoldResearchLv = {3, 0, 0, 12, 0, 150};
  common().RubyResearchLv = {4, 0, 0, 7, 0, 0};
  harness->Press("Sprite Research Frame");
  EXPECT_TRUE(Visible("panelResearch"));
  EXPECT_FALSE(statics().CharacterMayMove());
  EXPECT_TRUE(ui->IsPanelOn);
  EXPECT_TRUE(Visible("panelShadow"));
  EXPECT_EQ(Widget<Panel>("panelShadow").depth, Widget<Panel>("panelResearch").depth - 1);

  struct Row {
    const char* label;
    const char* text;
  };
  const Row rows[] = {
      // Gold levels show their bonus as a float, with no digits it does not have.
      {"lblGoldResearchLv[0]", "Lv.3"},
      {"lblGoldResearchCurrent[0]", "Now +0.9%"},
      {"lblGoldResearchNext[0]", "Next +1.2%"},
      {"lblGoldResearchPrice[0]", "1,985"},
      {"lblGoldResearchCurrent[1]", "Now +0%"},
      {"lblGoldResearchNext[1]", "Next +0.3%"},
      // Line 3 moves in smaller steps.
      {"lblGoldResearchCurrent[3]", "Now +1.2%"},
      {"lblGoldResearchNext[3]", "Next +1.3%"},
      {"lblGoldResearchCurrent[5]", "Now +45%"},
      {"lblGoldResearchPrice[5]", "254,488,340"},
      // Ruby levels count whole points, but for line 3.
      {"lblRubyResearchLv[0]", "Lv.4"},
      {"lblRubyResearchCurrent[0]", "Now +4%"},
      {"lblRubyResearchNext[0]", "Next +5%"},
      {"lblRubyResearchPrice[0]", "9"},
      {"lblRubyResearchCurrent[3]", "Now +2.1%"},
      {"lblRubyResearchNext[3]", "Next +2.4%"},
      {"lblRubyResearchPrice[3]", "15"},
  };
  for (const Row& r : rows) EXPECT_EQ(Label(r.label), r.text) << r.label;

  // An upgrade redraws its line at once.
  common().GOLD = 1985;
  // The buttons count from 1 and the labels from 0. The purse holds exactly the price shown, so
  // the gold label must fall to 0.
  harness->Tap("Sprite Gold Research 1");
  EXPECT_EQ(Label("lblGoldResearchLv[0]"), "Lv.4");
  EXPECT_EQ(Label("lblGoldResearchPrice[0]"), "3,350");
  EXPECT_EQ(Label("lblGold"), "0");

  harness->Tap("Sprite Research Close");
  harness->Wait(1);
  EXPECT_FALSE(Visible("panelResearch"));
  EXPECT_FALSE(Visible("panelShadow"));
  EXPECT_TRUE(statics().CharacterMayMove());
  EXPECT_FALSE(ui->IsPanelOn);
}

// ---- donation -------------------------------------------------------------------------------

TEST_F(TownStudyTest, DonationsTakeTheirShareAddUpAndReachTheBoard) {
  // The test keeps its own share of the service so that it can read the recorded calls after
  // handing it to the social record.
  auto service = std::make_shared<ScriptedGamesService>();
  service->signedIn = true;
  world().Get<QmSocial>().Connect(service);
  harness->Enter("NPC Skill");
  EXPECT_TRUE(Visible("panelDonation"));
  EXPECT_EQ(Label("lblDonationGross"), "Total donated: 0 gold");

  struct Case {
    int64_t gold;
    const char* button;
    int64_t given;  // 0: refused
  };
  // 999 is one below the least purse that may give and 1,000 is accepted. Half of 12,345 is
  // 6,172.5 and the fraction is dropped. In single precision 999,999,999 becomes 1,000,000,000
  // before the tenth is taken.
  const Case cases[] = {
      {999, "Sprite Donation 10", 0},
      {1000, "Sprite Donation 10", 100},
      {12345, "Sprite Donation 50", 6172},
      // The share is taken in single precision: a tenth of 999,999,999 reads 100,000,000.
      {999999999, "Sprite Donation 10", 100000000},
  };
  int64_t total = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button + std::string(" of ") + std::to_string(c.gold));
    common().GOLD = c.gold;
    audio().Clear();
    harness->Tap(c.button);
    total += c.given;
    // A refused case gives 0, so this line and the next also prove that a refusal takes nothing
    // and adds nothing.
    EXPECT_EQ(common().GOLD, c.gold - c.given);
    EXPECT_EQ(common().GOLD_DONATION, total);
    if (c.given == 0) {
      EXPECT_EQ(town().lastStudyToastKey(), "TogglePanelToast_Least_1000_Gold");
      EXPECT_TRUE(Played("voice_negative"));
    } else {
      EXPECT_EQ(town().lastStudyToastKey(), "TogglePanelToast_Donated");
      EXPECT_TRUE(Played("sfx_gold_spend"));
    }
  }
  // The total is written in plain digits, the toast with separators.
  EXPECT_EQ(Label("lblDonationGross"), "Total donated: 100006272 gold");
  EXPECT_EQ(Label("lblToast"), "You donated 100,000,000 gold. Thank you!");
  // The board receives the running total, not the single gift: 100, then 100 + 6,172 = 6,272, then
  // 100,006,272. The refused case sends no score, so there are three calls for four taps.
  EXPECT_EQ(
      service->CallsStartingWith("score board_gold_donator"),
      (std::vector<std::string>{"score board_gold_donator 100", "score board_gold_donator 6272",
                                "score board_gold_donator 100006272"}));

  harness->Tap("Sprite Donation Rank");
  EXPECT_EQ(service->CallsStartingWith("leaderboard"),
            std::vector<std::string>{"leaderboard board_gold_donator"});

  // Signed out, a donation still counts; only the board hears nothing.
  world().Get<QmSocial>().Disconnect();
  common().GOLD = 1000;
  harness->Tap("Sprite Donation 10");
  // The signed-out gift adds its 100 to the earlier 100,006,272.
  EXPECT_EQ(common().GOLD_DONATION, 100006372);

  EXPECT_FALSE(Visible("goJoystick"));
  harness->Tap("Sprite Donation Close");
  harness->Wait(1);
  EXPECT_FALSE(Visible("panelDonation"));
  EXPECT_TRUE(statics().CharacterMayMove());
  EXPECT_TRUE(Visible("goJoystick"));  // the player can walk away again
}

// ---- skins ----------------------------------------------------------------------------------

TEST_F(TownStudyTest, SkinRentalsRefuseRubiesBeforeLevelAndPayExactlyThirty) {
  struct Case {
    int32_t rubies, level, button;
    const char* toast;  // "" when rented
    const char* text;
  };
  // The first row fails on both counts and the rubies are named, so they are checked before the
  // level. The others stand one level below the gates of 50, 75 and 99, and the last meets price
  // and level exactly.
  const Case cases[] = {
      {29, 10, 9, "TogglePanelToast_NotEnoughRuby", "Not enough rubies."},
      {30, 49, 1, "TogglePanelToast_YouNeedLvL", "You need level 50 to rent this."},
      {100, 98, 7, "TogglePanelToast_YouNeedLvL", "You need level 99 to rent this."},
      {100, 74, 4, "TogglePanelToast_YouNeedLvL", "You need level 75 to rent this."},
      {30, 50, 1, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    common().GEMSTONE = c.rubies;
    // A skin left from an earlier row would blur the check that a refusal rents nothing.
    common().CURRENT_SKIN_IDX = 0;
    slot().LV = c.level;
    harness->Press("Sprite Skins Frame");
    EXPECT_TRUE(Visible("panelSkins"));
    harness->Tap("Sprite Skins Rent " + std::to_string(c.button));
    if (*c.toast) {
      EXPECT_EQ(town().lastStudyToastKey(), c.toast);
      EXPECT_EQ(Label("lblToast"), c.text);
      EXPECT_EQ(common().GEMSTONE, c.rubies);
      EXPECT_EQ(common().CURRENT_SKIN_IDX, 0);
      // A refusal leaves the panel open, so it is closed by hand; a rental closes it on its own,
      // and both paths meet at the wait below.
      harness->Tap("Sprite Skins Close");
    } else {
      EXPECT_EQ(common().GEMSTONE, 0);
      EXPECT_EQ(common().CURRENT_SKIN_IDX, 1);
    }
    harness->Wait(1);
    EXPECT_FALSE(Visible("panelSkins"));
  }
}

TEST_F(TownStudyTest, ARentedSkinChangesTheWalkingLookAndExpiresWithTheClock) {
  EXPECT_EQ(WalkingLook(), "Knight");
  slot().LV = 99;
  common().GEMSTONE = 100;
  harness->Press("Sprite Skins Frame");
  harness->Tap("Sprite Skins Rent 5");
  EXPECT_EQ(common().GEMSTONE, 70);
  EXPECT_TRUE(Played("sfx_achievement"));
  EXPECT_EQ(common().CURRENT_SKIN_IDX, 5);
  // Three hours after noon. The parts are written without leading zeros, so the full hour ends in
  // a single 0.
  EXPECT_EQ(common().SKIN_FINISH_TIME, "2024-5-1 15:0");
  // The time left is kept in minutes: three hours are 180.
  EXPECT_EQ(common().CURRENT_SKIN_TIME, 180);
  EXPECT_TRUE(Visible("goSkins"));
  EXPECT_EQ(Widget<Sprite>("sprSkins").spriteName, "walk_skin5_02");
  EXPECT_EQ(Label("lblSkinsTime"), "180 min left");
  EXPECT_EQ(WalkingLook(), "Skin5");
  EXPECT_EQ(Widget<Picture>("ui2dCharacter").textureName, "Skin5_down_0");
  harness->Wait(1);
  EXPECT_FALSE(Visible("panelSkins"));  // a rental closes the panel

  // Two hours later skin 3 replaces it: the full price again, and three hours from now.
  world().clock().Advance(std::chrono::hours(2) + std::chrono::minutes(7));
  harness->Press("Sprite Skins Frame");
  harness->Tap("Sprite Skins Rent 3");
  EXPECT_EQ(common().GEMSTONE, 40);
  EXPECT_EQ(common().CURRENT_SKIN_IDX, 3);
  EXPECT_EQ(common().SKIN_FINISH_TIME, "2024-5-1 17:7");
  EXPECT_EQ(Widget<Sprite>("sprSkins").spriteName, "walk_skin3_02");
  EXPECT_EQ(WalkingLook(), "Skin3");

  // One minute before the end the 30 s clock still shows it...
  world().clock().Advance(std::chrono::hours(2) + std::chrono::minutes(59));
  // Moving the clock does not redraw anything by itself; the wait lets the periodic check run, now
  // at 17:06 with one minute left.
  harness->Wait(30);
  EXPECT_EQ(common().CURRENT_SKIN_TIME, 1);
  EXPECT_EQ(Label("lblSkinsTime"), "1 min left");
  EXPECT_EQ(WalkingLook(), "Skin3");
  // ...and at its next check after the end the skin is gone and the knight walks again.
  world().clock().Advance(std::chrono::minutes(1));
  harness->Wait(30);
  // The index falls back to 0, which is what makes the figure a knight again.
  EXPECT_EQ(common().CURRENT_SKIN_IDX, 0);
  EXPECT_FALSE(Visible("goSkins"));
  EXPECT_EQ(WalkingLook(), "Knight");
}

// The hit-point skin's bonus shows on the HUD the moment it is rented, and a fight shows the
// figure in the skin that walks.
TEST_F(TownStudyTest, ARentedSkinShowsOnTheHudAndInTheFightAtOnce) {
  slot().LV = 99;
  common().GEMSTONE = 100;
  // Read before renting, so the check measures what the skin adds whatever the slot's own hit
  // points are.
  const int64_t before = slot().HPMAX_FINAL();
  harness->Press("Sprite Skins Frame");
  harness->Tap("Sprite Skins Rent 8");
  ASSERT_EQ(common().CURRENT_SKIN_IDX, 8);
  EXPECT_EQ(slot().HPMAX_FINAL(), before + 13000);
  // Built from the live record, so the label must have been redrawn by the rental itself; nothing
  // here refreshes it.
  EXPECT_EQ(Label("lblCharHP"), Format("{0:N0} / {1:N0}", slot().HP, slot().HPMAX_FINAL()));
  // Hides the fixture's pointer of the same name and takes the play screen from the scene that is
  // running now.
  ScenePlayUI& ui = *ScenePlayUI::Of(scene());
  ui.battle().UpdateBattleUI(false, 0);
  ui.battle().TogglePanelBattle(true, false);
  // The battle sprite's name starts with the walking look, so a fight that kept the knight would
  // fail here.
  EXPECT_EQ(Widget<Sprite>("Sprite Battle Character").spriteName, WalkingLook() + "_right_0");
}

TEST_F(TownStudyTest, SkinsCannotBeBoughtOutright) {
  // Rubies and level are both ample, so the refusal cannot be put down to either.
  common().GEMSTONE = 1000;
  slot().LV = 99;
  harness->Press("Sprite Skins Frame");
  harness->Tap("Sprite Skins Buy 8");
  EXPECT_TRUE(Played("voice_negative"));
  EXPECT_EQ(town().lastStudyToastKey(), "TogglePanelToast_Mushrooms");
  EXPECT_EQ(common().GEMSTONE, 1000);
  EXPECT_EQ(common().CURRENT_SKIN_IDX, 0);
  // Unlike a rental, the refused purchase leaves the panel open.
  EXPECT_TRUE(Visible("panelSkins"));
}

// ---- special masks --------------------------------------------------------------------------

TEST_F(TownStudyTest, TheItemsButtonShowsTheMaskCollection) {
  // Three states are told apart: -1 is a mask not yet found, 0 one that was found but of which
  // none is held, and a positive number the count held.
  common().SPECIALMASK.assign(16, -1);
  common().SPECIALMASK[1] = 0;
  common().SPECIALMASK[2] = 25;
  // Read before the panel is opened, because a mask not found must keep the tint the scene gave
  // it.
  const Color designTint = Widget<Sprite>("sprSpecialMask[0]").color;
  // The tint has to differ from white; otherwise the comparison below could not tell a missing
  // mask from a found one.
  ASSERT_NE(designTint, (Color{1, 1, 1, 1}));
  harness->Press("Sprite SpecialMask");
  EXPECT_TRUE(Visible("panelSpecialMask"));
  EXPECT_FALSE(statics().CharacterMayMove());
  EXPECT_EQ(Label("lblSpecialMask[0]"), "None");
  EXPECT_EQ(Widget<Sprite>("sprSpecialMask[0]").color, designTint);
  EXPECT_EQ(Label("lblSpecialMask[1]"), "Found");
  EXPECT_EQ(Widget<Sprite>("sprSpecialMask[1]").color, (Color{1, 1, 1, 1}));
  EXPECT_EQ(Label("lblSpecialMask[2]"), "25");
  EXPECT_EQ(Widget<Sprite>("sprSpecialMask[2]").color, (Color{1, 1, 1, 1}));
  EXPECT_EQ(Label("lblSpecialMask[15]"), "None");

  harness->Tap("Sprite SpecialMask OK");
  harness->Wait(1);
  EXPECT_FALSE(Visible("panelSpecialMask"));
  EXPECT_TRUE(statics().CharacterMayMove());

  // Spent down to none, a mask still reads as found.
  common().SPECIALMASK[2] = 0;
  // The panel is opened again because that is when its labels are drawn from the record.
  harness->Press("Sprite SpecialMask");
  EXPECT_EQ(Label("lblSpecialMask[2]"), "Found");
}

// ---- the buttons ----------------------------------------------------------------------------

TEST_F(TownStudyTest, EveryButtonOfThesePanelsHasARow) {
  std::vector<std::string> buttons;
  for (const char* panel : {"panelResearch", "panelDonation", "panelSkins", "panelSpecialMask"}) {
    // Walks the tree with its own stack in place of recursion. The panels are never opened here,
    // so their objects must be found while hidden.
    std::vector<SceneObject*> todo{scene().Find(panel)};
    while (!todo.empty()) {
      SceneObject* o = todo.back();
      todo.pop_back();
      // Names are gathered before any button is pressed, so an action that alters the scene cannot
      // disturb the walk.
      if (o->GetComponent<Button>()) buttons.push_back(o->name());
      for (size_t i = 0; i < o->childCount(); ++i) todo.push_back(&o->child(i));
    }
  }
  // The counts guard the check below: had the walk found too few buttons, that loop would pass
  // without having tried them all.
  EXPECT_EQ(buttons.size(), 13u + 4u + 19u + 1u);
  // Each call carries out its action as well as answering whether the name is known.
  for (const std::string& name : buttons) EXPECT_TRUE(town().OnClick(name)) << name;
  // Outside the numbered ranges nothing answers.
  for (const char* name : {"Sprite Gold Research 7", "Sprite Skins Rent 0", "Sprite Ruby Research"})
    EXPECT_FALSE(town().OnClick(name)) << name;
}

}  // namespace
}  // namespace mk::playtest
