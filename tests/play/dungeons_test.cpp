// The dungeon keepers and the world boss: prices and refusals in their order, the room kinds of the
// world boss, its victory and defeat, the hunter's purposes and reward, the Murkhold floor locks,
// entries and time records, the assassin's fee and the Armendis weapon rule.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/format.h"
#include "engine/scene/scene.h"
#include "engine/ui/widgets.h"
#include "field/battle_part.h"
#include "field/field_part.h"
#include "localization/localization_helper.h"
#include "play/play_fixture.h"
#include "records/balance.h"
#include "records/games_service.h"
#include "records/qm_const.h"
#include "records/qm_social.h"
#include "stage/play/qm_const_state.h"
#include "town/town_part.h"

namespace mk::playtest {
namespace {

// Drives the town's dungeon panels and the fights they start, then checks the records, toasts and
// sounds left behind. A test enters a stage, writes the level, gold, rubies or floor straight into
// the records, opens a panel and clicks a button by its name. The sound list is shared by
// everything that plays, so it is emptied just before the click that is checked. Fights run on
// harness time until their result shows, with the monster or the character left at one hit point
// to settle the outcome.
class DungeonTest : public PlayTest {
 protected:
  std::string Text(std::string_view key) { return LocalizationHelper::Localize(world(), key); }
  // The object must exist and carry a Label, as neither pointer is checked.
  Label& L(std::string_view name) { return *scene().Find(name)->GetComponent<Label>(); }
  // Also false when the object is active itself but a parent is hidden.
  bool Visible(std::string_view name) { return scene().Find(name)->activeInHierarchy(); }
  bool Enabled(std::string_view name) {
    return scene().Find(name)->GetComponent<Button>()->isEnabled;
  }
  // The toast on screen, empty when none shows (or the stage has been left).
  std::string Toast() {
    SceneObject* toast = scene().Find("goToast");
    return toast && toast->activeSelf() ? L("lblToast").text : std::string();
  }
  // The clips played since the last call, in order (the toast sounds the normal button).
  std::vector<std::string> Sounds() {
    // The harness has to run with SilentAudio; with another audio class the reference cast throws
    // std::bad_cast.
    auto& audio = dynamic_cast<SilentAudio&>(engine().audio());
    // Copied before Clear empties the list, so each clip is reported by one call only.
    std::vector<std::string> clips = audio.PlayedClips();
    audio.Clear();
    return clips;
  }

  // Lets the current fight end in a victory: the monster has a hit point left and the character
  // cannot fall.
  void WinFight(ScenePlayUI& ui) {
    slot().MobHP = 1;
    slot().HP = int64_t{1} << 50;
    // Waits at most 40 * 0.25 = 10 seconds of game time and stops as soon as the result shows.
    for (int i = 0; i < 40 && !ui.battle().panelBattleResult()->activeSelf(); ++i)
      harness->Wait(0.25);
    // A failed ASSERT leaves only this helper; the calling test goes on with its own checks.
    ASSERT_TRUE(ui.battle().panelBattleResult()->activeSelf());
    harness->Wait(1);  // the OK button wakes up
  }

  // A button that refuses answers at once; one that loads a stage is tapped inside a frame, as a
  // player's tap is, so that the scene it leaves ends after the tap.
  void ClickOrEnter(ScenePlayUI& ui, std::string_view name, const char* refusal) {
    if (refusal)
      ui.OnClicked(name);
    else
      harness->Tap(name);
  }

  // A town whose world-boss panel is open, for a character of `lv`.
  ScenePlayUI& WorldBossPanel(int32_t lv) {
    ScenePlayUI& ui = EnterStage(0, 1);
    slot().LV = lv;
    // Callers set tier, gold and rubies after this, so the Try buttons have to read the records at
    // the click and not at the opening.
    ui.town().TogglePanelWorldBoss(true);
    return ui;
  }
};

// The price is the gold divided by 27 and rounded down, but at least 100,000. For example,
// 5,400,026 / 27 is 200,000.96, which gives 200,000. The last row needs 64-bit gold.
TEST(WorldBossPrice, IsATenthOfAMillionUntilGoldReaches27Times) {
  const struct {
    int64_t gold, price;
  } cases[] = {{0, 100'000},
               {50'000, 100'000},
               {2'699'999, 100'000},
               {2'700'000, 100'000},
               {5'400'000, 200'000},
               {5'400'026, 200'000},
               {27'000'000'000, 1'000'000'000}};
  for (const auto& c : cases) EXPECT_EQ(TownPart::WorldBossGoldPrice(c.gold), c.price) << c.gold;
}

TEST_F(DungeonTest, WorldBossTryRefusesInOrderAndChangesNothing) {
  struct Case {
    int32_t lv, tier;
    int64_t gold;
    int32_t rubies;
    bool ruby;
    const char* toast;  // nullptr: the fight starts
    int64_t goldAfter;
    int32_t rubiesAfter;
    const char* sound;  // the refusal's voice or sound, or the payment's
  };
  // The first row fails on level, floor and rubies at once and must name the level; the second
  // passes the level and must name the floor. The ruby and gold rows then fall short of the price
  // alone: 9 rubies of 10, and 50,000 gold of 100,000. In the last row 5,400,000 / 27 = 200,000 is
  // paid.
  const Case cases[] = {
      {149, 395, 0, 0, true, "TogglePanelToast_LvLBelow150", 0, 0, "voice_impossible_f"},
      {150, 395, 0, 0, true, "TogglePanelToast_NextFloorLocked", 0, 0, "sfx_upgrade_fail"},
      {150, 394, 0, 9, true, "TogglePanelToast_NotEnoughRuby", 0, 9, "voice_not_enough_ruby_f"},
      {150, 0, 50'000, 10, false, "TogglePanelToast_NotEnoughGold", 50'000, 10,
       "voice_not_enough_gold_f"},
      {150, 394, 50'000, 10, true, nullptr, 50'000, 0, "sfx_gold_spend"},
      {150, 0, 2'700'000, 0, false, nullptr, 2'600'000, 0, "sfx_gold_spend"},
      {150, 7, 5'400'000, 0, false, nullptr, 5'200'000, 0, "sfx_gold_spend"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "lv " << c.lv << " tier " << c.tier << " gold " << c.gold);
    ScenePlayUI& ui = WorldBossPanel(c.lv);
    common().WORLDRANK_TIER = c.tier;
    common().GOLD = c.gold;
    common().GEMSTONE = c.rubies;
    // Drops what entering the stage and opening the panel played, so sounds[0] belongs to the
    // click.
    Sounds();
    ui.OnClicked(c.ruby ? "Sprite WorldBoss Try Ruby" : "Sprite WorldBoss Try Gold");
    EXPECT_EQ(Toast(), c.toast ? Text(c.toast) : "");
    const std::vector<std::string> sounds = Sounds();
    // Stops here when nothing was played, because sounds[0] would read past the end.
    ASSERT_FALSE(sounds.empty());
    EXPECT_EQ(sounds[0], c.sound);
    // A refusal must play these two clips and nothing else. A fight that starts may play more, so
    // for it only the first clip is checked.
    if (c.toast) {
      EXPECT_EQ(sounds, (std::vector<std::string>{c.sound, "sfx_button_normal"}));
    }
    EXPECT_EQ(common().GOLD, c.goldAfter);
    EXPECT_EQ(common().GEMSTONE, c.rubiesAfter);
    // Starting a fight does not move the tier; a victory does that.
    EXPECT_EQ(common().WORLDRANK_TIER, c.tier);
    EXPECT_EQ(ui.battle().panelBattle()->activeSelf(), c.toast == nullptr);
    EXPECT_EQ(ui.town().IsWorldBossFight(), c.toast == nullptr);
    if (!c.toast) {
      // The price shown under the fight is already the one the gold left will pay.
      EXPECT_EQ(L("lblWorldBossTryGold").text,
                Format(Text("lblWorldBossTryGold"), TownPart::WorldBossGoldPrice(c.goldAfter)));
      EXPECT_EQ(slot().MobLV, Balance::WorldBossLV(c.tier));
      // The tier counts rooms from 0, five to a floor: tier 394 is floor 394 / 5 + 1 = 79, room
      // 394 % 5 + 1 = 5.
      EXPECT_EQ(L("lblBossName").text,
                Format(Text("lblBossName_WorldBoss"), c.tier / 5 + 1, c.tier % 5 + 1));
    }
  }
}

TEST_F(DungeonTest, RoomKindsSetArmourResistanceRhythmAndPicture) {
  struct Case {
    int32_t tier;
    float armour;
    bool resists;
    float apMax;
    const char* classKey;
  };
  // The room kind follows tier % 5: 0 general, 1 transcendence, 2 boss monster, 3 immune to
  // physical damage, 4 immune to magic. The armour and apMax grow with the level instead: tiers 13
  // and 48 are both room kind 3, but have 140 and 350 armour.
  const Case cases[] = {
      {0, 0, false, -5, "lblBattleClass_General"},         // level 100
      {9, 0, true, -5, "lblBattleClass_MagicImmune"},      // 240
      {11, 0, false, -7, "lblBattleClass_Transcendence"},  // 310
      {13, 140, false, -7, "lblBattleClass_PhysImmune"},   // 330
      {22, 0, false, -9, "lblBattleBossMonster"},          // 520
      {30, 0, false, -11, "lblBattleClass_General"},       // 700
      {48, 350, false, -13, "lblBattleClass_PhysImmune"},  // 1030
      {70, 0, false, -15, "lblBattleClass_General"},       // 1500
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "tier " << c.tier);
    ScenePlayUI& ui = WorldBossPanel(150);
    common().WORLDRANK_TIER = c.tier;
    common().GEMSTONE = 10;
    ui.OnClicked("Sprite WorldBoss Try Ruby");
    const int32_t lv = Balance::WorldBossLV(c.tier);
    EXPECT_FLOAT_EQ(ui.mobDEF, c.armour);
    // The resistance is drawn; a magic-immune room always has some.
    if (c.resists)
      EXPECT_GT(slot().MobResist, 0);
    else
      EXPECT_EQ(slot().MobResist, 0);
    EXPECT_FLOAT_EQ(world().Get<QmConstState>().BattleMonsterAPMax, c.apMax);
    // The boss has 25 times the health of an ordinary monster of its level, although the level
    // label hides that level.
    EXPECT_EQ(slot().MobHPMAX, 25 * Balance::MonsterHP(world(), lv));
    EXPECT_EQ(L("lblBattleLv").text, "Lv.???");
    EXPECT_EQ(L("lblBattleClass").text, Text(c.classKey));
    // The fatal form is needed, since the next check dereferences the pointer.
    ASSERT_NE(ui.battle().currentGOBoss, nullptr);
    // The picture follows the room as well: tier 13 shows goBoss[12 + 3], number 15.
    EXPECT_EQ(ui.battle().currentGOBoss->name(),
              "goBoss[" + std::to_string(12 + c.tier % 5) + "](Clone)");
  }
}

TEST_F(DungeonTest, AVictoryClimbsARoomSendsTheScoreAndShowsTheNextRoom) {
  auto service = std::make_shared<ScriptedGamesService>();
  service->signedIn = true;
  // Connected before the fight, so the score sent at the victory lands in the scripted service's
  // call list.
  world().Get<QmSocial>().Connect(service);
  ScenePlayUI& ui = WorldBossPanel(150);
  common().WORLDRANK_TIER = 11;
  common().GEMSTONE = 10;
  ui.OnClicked("Sprite WorldBoss Try Ruby");
  ui.ddTime = 37;  // the stage clock counted the fight's seconds
  // Far below zero, the counter keeps the stage clock from moving on, so the fight ends with 37 as
  // its time.
  ui.field().ddTimeCount = -100000;
  WinFight(ui);
  EXPECT_EQ(common().WORLDRANK_TIER, 12);
  EXPECT_EQ(common().WORLDRANK_TIME, 37);
  const auto scores =
      service->CallsStartingWith("score " + world().Get<QmSocial>().ids().boardWorldBoss);
  // One victory sends one score; the check also guards scores[0] below.
  ASSERT_EQ(scores.size(), 1u);
  // 120563 is 12 * 10,000 + 600 - 37, built from the room reached and the time just recorded. The
  // leading space keeps a longer number with the same ending from matching.
  EXPECT_NE(scores[0].find(" 120563"), std::string::npos) << scores[0];
  EXPECT_EQ(L("lblWorldBossCurrentFloor").text, Balance::FloorFormat(world(), 12));
  EXPECT_EQ(ui.battle().currentGOBoss, nullptr);

  ui.OnClicked("Sprite BattleResult OK");
  harness->Wait(1);
  EXPECT_FALSE(ui.battle().panelBattle()->activeSelf());
  EXPECT_TRUE(Visible("panelWorldBoss"));
  EXPECT_FALSE(statics().CharacterMayMove());  // still on the panel
  // The town follows no streak: the count went with the fight.
  EXPECT_FALSE(scene().Find("lblCombo")->activeInHierarchy());
  // Closing the panel ends the visit but not world-boss mode; only the slide-out closer does.
  ui.OnClicked("Sprite Rank Close");
  EXPECT_FALSE(Visible("panelWorldBoss"));
  EXPECT_TRUE(statics().CharacterMayMove());
  EXPECT_FALSE(ui.IsBattleOn);
  EXPECT_TRUE(ui.town().IsWorldBossFight());
  ui.town().TogglePanelWorldBossDO();
  EXPECT_FALSE(ui.town().IsWorldBossFight());
}

TEST_F(DungeonTest, TheMagicImmuneRoomDropsASetPieceAndEndsTheFloorWithItsRank) {
  ScenePlayUI& ui = WorldBossPanel(150);
  // Tier 4 is the fifth room of the first floor, so one victory both drops the piece and starts
  // floor 2.
  common().WORLDRANK_TIER = 4;
  common().GEMSTONE = 10;
  // Emptied, so the one item found after the fight must be the drop.
  slot().lstEquipInvenR.clear();
  ui.OnClicked("Sprite WorldBoss Try Ruby");
  WinFight(ui);
  ASSERT_EQ(slot().lstEquipInvenR.size(), 1u);
  const std::string code = slot().lstEquipInvenR[0].EquipCode();
  bool isSetPiece = false;
  // The piece may come from any of the sets, so its code is looked up in all of them.
  for (const auto& set : QmConst::SET_EQCODE)
    for (std::string_view piece : set) isSetPiece |= piece == code;
  EXPECT_TRUE(isSetPiece) << code;
  EXPECT_EQ(L("lblWorldBossCurrentFloor").text, Balance::FloorFormat(world(), 5));
  // The floor-up shows the rank of the floor reached, once the result is closed.
  const auto rankShown = [this] {
    bool shown = false;
    // Searches active objects only, so a rank picture that exists but is hidden does not count.
    scene().Visit(Search::ActiveOnly, [&shown](SceneObject& o) {
      if (const Sprite* s = o.GetComponent<Sprite>(); s && o.name() == "Sprite Rank")
        shown |= s->spriteName == "rank_001";
      return true;
    });
    return shown;
  };
  // The floor label has already moved on here, but the rank waits for the OK button.
  EXPECT_FALSE(rankShown());
  ui.OnClicked("Sprite BattleResult OK");
  EXPECT_TRUE(rankShown());
}

TEST_F(DungeonTest, ADefeatCostsNoGoldAndTheLastRoomLocksTheNextFloor) {
  ScenePlayUI& ui = WorldBossPanel(150);
  common().WORLDRANK_TIER = 394;
  // 200,000 / 27 is below the minimum price, so the try costs 100,000 and leaves 100,000.
  common().GOLD = 200'000;
  common().combo = 12;
  ui.OnClicked("Sprite WorldBoss Try Gold");
  EXPECT_EQ(common().GOLD, 100'000);
  // One hit point left, so the monster's next hit ends the fight.
  slot().HP = 1;
  for (int i = 0; i < 40 && ui.battle().panelBattle()->activeSelf(); ++i) harness->Wait(0.25);
  EXPECT_FALSE(ui.battle().panelBattle()->activeSelf());
  // A world-boss defeat skips the usual game-over panel and goes back to the town panel.
  EXPECT_FALSE(ui.battle().panelGameOver()->activeSelf());
  EXPECT_EQ(Toast(), Text("TogglePanelToast_WorldBossDefeat"));  // not just back on the panel
  // The price of the try is not given back, and the defeat takes nothing more.
  EXPECT_EQ(common().GOLD, 100'000);
  EXPECT_EQ(common().combo, 0);
  EXPECT_EQ(slot().HP, slot().HPMAX_FINAL());
  EXPECT_EQ(common().WORLDRANK_TIER, 394);

  // Floor 79, room 5 can still be fought; past it every try is refused.
  common().GEMSTONE = 10;
  ui.OnClicked("Sprite WorldBoss Try Ruby");
  WinFight(ui);
  EXPECT_EQ(common().WORLDRANK_TIER, 395);
  // The result has to be closed first, because the panel ignores its buttons while the fight lies
  // over it.
  ui.OnClicked("Sprite BattleResult OK");
  harness->Wait(1);
  // Enough for another try, so the refusal can only come from the locked floor.
  common().GEMSTONE = 10;
  ui.OnClicked("Sprite WorldBoss Try Ruby");
  EXPECT_EQ(Toast(), Text("TogglePanelToast_NextFloorLocked"));
  EXPECT_EQ(common().GEMSTONE, 10);
}

TEST_F(DungeonTest, TheWorldBossPanelTakesNoTapsWhileTheFightLiesOverIt) {
  ScenePlayUI& ui = WorldBossPanel(150);
  // Enough for three tries: a second click that got through would leave 10 rubies instead of 20.
  common().GEMSTONE = 30;
  ui.OnClicked("Sprite WorldBoss Try Ruby");
  ui.OnClicked("Sprite WorldBoss Try Ruby");
  EXPECT_EQ(common().GEMSTONE, 20);
  ui.OnClicked("Sprite Rank Close");
  EXPECT_TRUE(Visible("panelWorldBoss"));
  EXPECT_TRUE(ui.IsBattleOn);
}

TEST_F(DungeonTest, HunterNoteAndButtonFollowThePurpose) {
  struct Case {
    int32_t purpose, hunted;
    const char* note;
    const char* button;
  };
  // Only purpose 0 looks at the number hunted: four bosses keep the OK button, five bring the
  // reward. The other purposes show the Town button whatever the count, as purpose 3 with all five
  // does.
  const Case cases[] = {
      {0, 4, "lblNPCHunterNote", "Sprite NPC Hunter OK"},
      {0, 5, "lblNPCHunterNote_Brilliant", "Sprite NPC Hunter Reward"},
      {2, 3, "lblNPCHunterNote_WelDone", "Sprite NPC Hunter Town"},
      {3, 5, "lblNPCHunterNote_Unbelievable", "Sprite NPC Hunter Town"},
      {4, 0, "lblNPCHunterNote_Ohmygod", "Sprite NPC Hunter Town"},
      {5, 0, "lblNPCHunterNote_Holygod", "Sprite NPC Hunter Town"},
      {6, 0, "lblNPCHunterNote_Congratulations", "Sprite NPC Hunter Town"},
  };
  const char* buttons[] = {"Sprite NPC Hunter OK", "Sprite NPC Hunter Town",
                           "Sprite NPC Hunter Reward"};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "purpose " << c.purpose << " with " << c.hunted);
    ScenePlayUI& ui = EnterStage(0, 1);
    slot().BOSS_HUNTER_QUEST = {0, 0, 0, 0, 0};
    // Closed again for each case, so an open floor at the end comes from this talk.
    common().MURKHOLD_OPEN[0] = false;
    for (int32_t i = 0; i < c.hunted; ++i) slot().BOSS_HUNTER_QUEST[static_cast<size_t>(i)] = 1;
    ui.town().TogglePanelNPCHunter(true, c.purpose);
    EXPECT_EQ(L("lblNPCHunterNote").text, Text(c.note));
    // Exactly one of the three buttons may show; the other two must be hidden.
    for (const char* b : buttons) EXPECT_EQ(Visible(b), std::string_view(b) == c.button) << b;
    EXPECT_FALSE(statics().CharacterMayMove());
    EXPECT_TRUE(ui.IsPanelOn);
    // Only the talk that offers the reward opens the first Murkhold floor.
    EXPECT_EQ(bool(common().MURKHOLD_OPEN[0]), c.purpose == 0 && c.hunted == 5);
  }
}

TEST_F(DungeonTest, TheRewardPaysOnceForFiveBosses) {
  ScenePlayUI& ui = EnterStage(0, 1);
  slot().BOSS_HUNTER_QUEST = {1, 1, 1, 1, 1};
  slot().DEEP_DUNGEON_TICKET = 1;
  common().GOLD = 0;
  ui.town().TogglePanelNPCHunter(true, 0);
  // Taken before the click; as the gold starts at 0, the gold afterwards is the reward itself.
  const int64_t gold = Balance::GetGold_Hunt(world(), true);
  const auto boxes = [this] {
    int n = 0;
    scene().Visit(Search::ActiveOnly, [&n](SceneObject& o) {
      // The bool adds 1 for each active object named as a cloned box.
      n += o.name().starts_with("Box") && o.name().ends_with("(Clone)");
      return true;
    });
    return n;
  };
  ui.OnClicked("Sprite NPC Hunter Reward");
  ui.OnClicked("Sprite NPC Hunter Reward");  // the panel is still sliding away
  EXPECT_EQ(slot().BOSS_HUNTER_QUEST, (std::vector<int32_t>{0, 0, 0, 0, 0}));
  // The reward adds three tickets to the one held; a second payment would make it 7.
  EXPECT_EQ(slot().DEEP_DUNGEON_TICKET, 4);
  EXPECT_EQ(common().GOLD, gold);
  EXPECT_EQ(boxes(), 7);
  EXPECT_EQ(L("lblQuestBar").text, Format(Text("lblQuestBar"), 0));
  harness->Wait(1);
  EXPECT_FALSE(Visible("panelNPCHunter"));
  EXPECT_TRUE(statics().CharacterMayMove());
}

TEST_F(DungeonTest, MurkholdLocksFollowTheOpenFloorsAndGateTheEntry) {
  ScenePlayUI& ui = EnterStage(0, 1);
  common().MURKHOLD_OPEN.assign(50, false);
  // The index is the floor counted from 0, so the first two floors are open and locks 2 to 49 must
  // show.
  common().MURKHOLD_OPEN[0] = common().MURKHOLD_OPEN[1] = true;
  slot().CURRENT_DIFF_DD = 1;
  ui.town().TogglePanelNPCMurkhold(true);
  for (int32_t i = 0; i < 50; ++i)
    EXPECT_EQ(Visible("sprNPCMurkholdLock[" + std::to_string(i) + "]"), i > 1) << i;
  // The frames are numbered from 1 and the difficulty from 0, so the stored 1 selects frame 2.
  EXPECT_TRUE(scene().Find("Sprite Murkhold Frame 2")->GetComponent<Toggle>()->value);
  EXPECT_EQ(L("lblNPCMurkholdStage").text, Format(Text("RankBossItem_LableRankTier"), 2));
  EXPECT_TRUE(Enabled("Sprite NPC Murkhold OK"));
  ui.OnClicked("Sprite Murkhold Frame 3");
  // A locked floor can be chosen and is stored; only the two entry buttons are held back.
  EXPECT_EQ(slot().CURRENT_DIFF_DD, 2);
  EXPECT_FALSE(Enabled("Sprite NPC Murkhold OK"));
  EXPECT_FALSE(Enabled("Sprite NPC Murkhold OK Ruby"));
}

TEST_F(DungeonTest, MurkholdTimeRecordsAboveNineSecondsShowAsMinutesAndSeconds) {
  const struct {
    int32_t record;
    const char* shown;  // nullptr: the "no record" text
  } cases[] = {{0, nullptr}, {9, nullptr}, {10, "00:10"}, {125, "02:05"}, {600, "10:00"}};
  ScenePlayUI& ui = EnterStage(0, 1);
  for (const auto& c : cases) {
    common().MURKHOLD_TIMERECORD[4] = c.record;
    // Selecting the floor writes the label anew, so each record is set before the call.
    ui.town().NPCMurkholdSelect(4);
    // Up to 9 seconds counts as no record; 125 seconds is 2 * 60 + 5, shown as 02:05.
    EXPECT_EQ(L("lblNPCMurkholdTimeRecord").text,
              c.shown ? c.shown : Text("lblNPCMurkholdTimeRecord"))
        << c.record;
  }
  EXPECT_EQ(ui.town().NPCMurkholdTimeRecordFormat(59), Balance::TimeRecordFormat(world(), 59));
}

TEST_F(DungeonTest, MurkholdEntryRefusesInOrderThenSetsTheFloorsDifficulty) {
  struct Case {
    bool open;
    int32_t tickets, rubies;
    bool ticket;
    const char* toast;
    int32_t ticketsAfter, rubiesAfter;
    const char* voice = nullptr;  // the refusal's
  };
  // The closed floor is refused with a ticket and 10 rubies in hand, so the price cannot be the
  // cause. In the fourth row 9 rubies are one short, and the ticket held does not stand in for
  // them. Each way of paying leaves the other currency alone: the ticket entry works with no
  // rubies, and the ruby entry with no ticket.
  const Case cases[] = {
      {false, 1, 10, true, "TogglePanelToast_YouShouldFinishAll5", 1, 10, "voice_negative"},
      {false, 1, 10, false, "TogglePanelToast_YouShouldFinishAll5", 1, 10, "voice_negative"},
      {true, 0, 10, true, "TogglePanelToast_NotEnoughtDarkStone", 0, 10, "voice_negative"},
      {true, 1, 9, false, "TogglePanelToast_NotEnoughRuby", 1, 9, "voice_not_enough_ruby"},
      {true, 1, 0, true, nullptr, 0, 0},
      {true, 0, 12, false, nullptr, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "open " << c.open << " ticket " << c.ticket);
    ScenePlayUI& ui = EnterStage(0, 1);
    common().MURKHOLD_OPEN[10] = c.open;
    slot().DEEP_DUNGEON_TICKET = c.tickets;
    common().GEMSTONE = c.rubies;
    // A known start value, so the check after a refusal can tell that the difficulty was not
    // touched.
    slot().DIFF_STAT_MOB_ATK = 1;
    slot().CURRENT_DIFF_DD = 10;
    ui.town().TogglePanelNPCMurkhold(true);
    Sounds();
    // A closed floor also disables both buttons, but the refusing cases call the click handler
    // directly, so its own check is what answers.
    ClickOrEnter(ui, c.ticket ? "Sprite NPC Murkhold OK" : "Sprite NPC Murkhold OK Ruby", c.toast);
    EXPECT_EQ(Toast(), c.toast ? Text(c.toast) : "");
    if (c.voice) {
      EXPECT_EQ(Sounds(), (std::vector<std::string>{c.voice, "sfx_button_normal"}));
    }
    EXPECT_EQ(slot().DEEP_DUNGEON_TICKET, c.ticketsAfter);
    EXPECT_EQ(common().GEMSTONE, c.rubiesAfter);
    EXPECT_EQ(prefs().CURRENT_STAGE_IDX, c.toast ? 0 : 6);
    if (!c.toast) {
      EXPECT_FLOAT_EQ(slot().DIFF_STAT_MOB_ATK, std::pow(1.15f, 10.0f));  // about 4.05
      EXPECT_FLOAT_EQ(slot().DIFF_STAT_MOB_HP, std::pow(1.23f, 10.0f));   // about 7.93
      EXPECT_FLOAT_EQ(slot().DIFF_BUFF_XP_BOOST, 2);
      EXPECT_FLOAT_EQ(slot().DIFF_BUFF_GOLD_BOOST, 0);
    } else {
      EXPECT_FLOAT_EQ(slot().DIFF_STAT_MOB_ATK, 1);
    }
  }
}

TEST_F(DungeonTest, AClearedFloorRecordsItsTimeAndOpensTheNext) {
  struct Case {
    int32_t floor, rankTier, rankTime, record, time;
    int32_t recordAfter, rankTierAfter, rankTimeAfter;
  };
  // A floor is new when it equals the rank tier. In the second row the 400 seconds lose to the
  // best time of 200, so 200 goes into the record and the tier rises to 2. In the fourth row floor
  // 0 lies below tier 2: its own record drops to 150, while the rank's tier and time stay.
  const Case cases[] = {
      {0, 0, 600, 0, 200, 200, 1, 200},    // the first floor
      {1, 1, 200, 0, 400, 200, 2, 200},    // a new floor, slower: it records the best so far
      {1, 1, 200, 0, 150, 150, 2, 150},    // a new floor, faster: a new best
      {0, 2, 200, 200, 150, 150, 2, 200},  // an old floor, faster
      {0, 2, 200, 200, 300, 200, 2, 200},  // an old floor, slower
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "floor " << c.floor << " in " << c.time);
    // Chosen before the stage is entered, as in the town, where the floor is picked first.
    slot().CURRENT_DIFF_DD = c.floor;
    ScenePlayUI& ui = EnterStage(6, 0);
    common().RANK_TIER = c.rankTier;
    common().RANK_TIME = c.rankTime;
    common().MURKHOLD_TIMERECORD[static_cast<size_t>(c.floor)] = c.record;
    // Closed again, so each victory has to open it, even one on an old floor.
    common().MURKHOLD_OPEN[static_cast<size_t>(c.floor) + 1] = false;
    ui.field().StartBossBattle(5);
    // Set after the fight has started and before it is won, so this is the time the victory
    // records.
    ui.ddTime = c.time;
    ui.field().ddTimeCount = -100000;  // the clock stands still for the check
    WinFight(ui);
    EXPECT_EQ(common().MURKHOLD_TIMERECORD[static_cast<size_t>(c.floor)], c.recordAfter);
    EXPECT_EQ(common().RANK_TIER, c.rankTierAfter);
    EXPECT_EQ(common().RANK_TIME, c.rankTimeAfter);
    EXPECT_TRUE(common().MURKHOLD_OPEN[static_cast<size_t>(c.floor) + 1]);
    EXPECT_TRUE(Visible("Sprite NPC Hunter Town"));
    // The note and button match the hunter's purpose 4, so the victory brings up his panel inside
    // the dungeon.
    EXPECT_EQ(L("lblNPCHunterNote").text, Text("lblNPCHunterNote_Ohmygod"));
  }
}

TEST_F(DungeonTest, TheAssassinTakesMoreThanHisFee) {
  const struct {
    int32_t lv;
    int64_t gold;
    const char* toast;
    int64_t goldAfter;
    // The fee is 45,000,000 and the purse must hold more than that: exactly the fee is refused,
    // and one coin more gets in with 1 left.
    const char* voice;  // heard after the toast's own sound
  } cases[] = {
      {119, 90'000'000, "TogglePanelToast_LvL120", 90'000'000, "voice_negative"},
      {120, 45'000'000, "TogglePanelToast_NotEnoughGold", 45'000'000, "voice_not_enough_gold"},
      {120, 45'000'001, nullptr, 1, nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lv << " with " << c.gold);
    ScenePlayUI& ui = EnterStage(0, 1);
    slot().LV = c.lv;
    common().GOLD = c.gold;
    ui.town().TogglePanelNPCAssassin(true, "");
    EXPECT_EQ(L("lblNPCAssassinNote").text, Text("msg_1"));
    Sounds();
    ClickOrEnter(ui, "Sprite NPC Assassin Enter Gold", c.toast);
    EXPECT_EQ(Toast(), c.toast ? Text(c.toast) : "");
    if (c.voice) {
      EXPECT_EQ(Sounds(), (std::vector<std::string>{"sfx_button_normal", c.voice}));
    }
    EXPECT_EQ(common().GOLD, c.goldAfter);
    EXPECT_EQ(prefs().CURRENT_STAGE_IDX, c.toast ? 0 : 8);
    if (!c.toast) {
      // These are fixed values for this stage, unlike the Murkhold ones, which grow with the
      // floor.
      EXPECT_FLOAT_EQ(slot().DIFF_STAT_MOB_HP, 5.5f);
      EXPECT_FLOAT_EQ(slot().DIFF_STAT_MOB_ATK, 6.5f);
      EXPECT_FLOAT_EQ(slot().DIFF_BUFF_XP_BOOST, 0.5f);
      EXPECT_FLOAT_EQ(slot().DIFF_BUFF_LUCK_BOOST, 0.15f);
    }
  }
}

TEST_F(DungeonTest, ArmendisLetsInOnlyOneWeakMainWeapon) {
  struct Case {
    int32_t lv;
    int32_t mainGrade;  // -1: no main weapon
    bool second;
    const char* toast;
  };
  // The level comes first, then the grade of the main weapon, then the second weapon. Grade 4 is
  // the highest let in and 5 is refused. An empty main slot passes the grade check, but a second
  // weapon is refused even then.
  const Case cases[] = {
      {199, -1, false, "TogglePanelToast_RequiredLVL200"},
      {200, 5, false, "TogglePanelToast_YouCanOnlyEquip"},
      {200, 6, true, "TogglePanelToast_YouCanOnlyEquip"},  // the grade is asked first
      {200, 4, true, "TogglePanelToast_YouCannotCarry"},
      {200, -1, true, "TogglePanelToast_YouCannotCarry"},
      {200, 4, false, nullptr},
      {200, -1, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lv << " grade " << c.mainGrade << " second " << c.second);
    ScenePlayUI& ui = EnterStage(0, 1);
    slot().LV = c.lv;
    // Slot 10 holds the main weapon and slot 11 the second, so the list needs at least 12 entries.
    slot().lstEquipInvenL.resize(12);
    // Type_ -1 marks a slot as empty, so weapons from the start-up equipment cannot affect the
    // case.
    for (EquipInInven& e : slot().lstEquipInvenL) e.Type_ = -1;
    if (c.mainGrade >= 0) slot().lstEquipInvenL[10] = {.Type_ = 10, .Class = c.mainGrade};
    if (c.second) slot().lstEquipInvenL[11] = {.Type_ = 11, .Class = 1};
    ui.town().TogglePanelArmendis(true);
    Sounds();
    ClickOrEnter(ui, "Sprite Armendis Enter", c.toast);
    EXPECT_EQ(Toast(), c.toast ? Text(c.toast) : "");
    if (c.toast) {  // the button's own sound, then the refusal's voice and the toast's
      // The whole list is compared, so the order counts as well as the clips.
      EXPECT_EQ(Sounds(), (std::vector<std::string>{"sfx_button_light", "voice_negative_f",
                                                    "sfx_button_normal"}));
    }
    EXPECT_EQ(prefs().CURRENT_STAGE_IDX, c.toast ? 0 : 81);
    // The world map's selection moves along with the stored stage, and a refusal leaves both at
    // the town's 0.
    EXPECT_EQ(world().Get<QmConstState>().selectedWorldMapStage, c.toast ? 0 : 81);
  }
}

}  // namespace
}  // namespace mk::playtest
