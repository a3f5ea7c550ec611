// The stage frame: what a stage shows when it starts, where the character starts, the HUD counters,
// toasts, the skin rental clock, the back, recovery and review panels and the HUD switch.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/format.h"
#include "engine/input/url_opener.h"
#include "engine/scene/engine.h"
#include "engine/ui/widgets.h"
#include "play/play_fixture.h"
#include "records/games_service.h"
#include "records/qm_const.h"
#include "records/qm_social.h"
#include "records/record_rules.h"
#include "stage/play/qm_const_state.h"
#include "stage/play/stage_frame.h"

namespace mk::playtest {
namespace {

// Each test prepares the records, enters a stage through Enter, acts by taps or by calls on
// frame(), and reads labels, widgets and records back. Records that the start-up uses must be set
// before Enter, because it runs the first frame itself. The ScenePlayUI it returns belongs to the
// scene just loaded, so a test that enters a second stage must go on with the new reference.
class FrameTest : public PlayTest {
 protected:
  // The cast is unchecked: it holds only while the engine of the fixture runs on SilentAudio.
  SilentAudio& audio() { return static_cast<SilentAudio&>(engine().audio()); }
  std::string Label(std::string_view name) { return harness->LabelText(name); }
  bool Visible(std::string_view name) { return harness->IsVisible(name); }
  template <class T>
  T& Widget(std::string_view name) {
    // Neither the object nor the component is checked, so `name` must exist in the current scene
    // and carry a T.
    return *scene().Find(name)->GetComponent<T>();
  }

  // Enters a stage as the knight coming from `prev`, with the preferences stored as the scene
  // switcher stores them (the scene reads them back); `randoms` are queued for the start-up alone.
  ScenePlayUI& Enter(int32_t stage, int32_t prev = 0, std::initializer_list<double> randoms = {}) {
    prefs().CURRENT_CHAR_IDX = 1;
    prefs().CURRENT_SLOT = 2;
    prefs().CURRENT_STAGE_IDX = stage;
    prefs().PREV_STAGE_IDX = prev;
    prefs().SavePrefs();
    // The scene name is dereferenced without a check, so `stage` must be one that StageScene
    // knows.
    engine().LoadScene(*SceneNames::StageScene(stage));
    // Queued after the load is requested and before the one frame that runs the start-up, so the
    // start-up's first draws take these values in order.
    world().random().Script(randoms);
    harness->Frames(1);
    return *ScenePlayUI::Of(scene());
  }

  std::shared_ptr<ScriptedGamesService> SignIn() {
    auto service = std::make_shared<ScriptedGamesService>();
    service->signedIn = true;
    // The service is shared, not handed over. Through the returned pointer a test can later sign
    // out, add files or make opening or reading fail, and QmSocial sees the change.
    world().Get<QmSocial>().Connect(service);
    return service;
  }
};

TEST_F(FrameTest, TheTownStartsWithFullHealthAndManaItsLabelsAndTheHealVoice) {
  // Health and mana start below their maximum, so the refill on entering the town is visible.
  slot().HP = 1;
  slot().MP = 0;
  slot().KNIGHT_JOB = 7;
  // Each kind is added to the account's own count and then cleared here: 1 + 3 = 4 for the second
  // kind and 1 + 2 = 3 for the last, while the other four stay at 1.
  slot().Material = {0, 3, 0, 0, 0, 2};
  common().Material = {1, 1, 1, 1, 1, 1};
  common().QUEST_VALUE.assign(20, 0);
  // A negative quest value is the bad one that the start-up must reset to 0.
  common().QUEST_VALUE[10] = -4;
  common().combo = 1234;
  ScenePlayUI& ui = Enter(0);

  EXPECT_EQ(slot().HP, slot().HPMAX_FINAL());
  EXPECT_EQ(slot().MP, static_cast<float>(slot().MPMAX_FINAL()));
  // Current and maximum are equal after the refill, so one argument fills both places.
  const std::string hp = Format("{0:N0} / {0:N0}", slot().HPMAX_FINAL());
  const std::string mp = Format("{0:N0} / {0:N0}", slot().MPMAX_FINAL());
  EXPECT_EQ(Label("lblCharHP"), hp);
  EXPECT_EQ(Label("lblCharMP"), mp);
  EXPECT_FLOAT_EQ(Widget<Sprite>("sprCharHP").fillAmount, 1);
  EXPECT_FALSE(Visible("goBloodSplatter"));
  EXPECT_FALSE(Visible("goWarning"));
  const auto clips = audio().PlayedClips();
  // Other clips may play during the start-up too, so the voice is looked for anywhere in the list.
  EXPECT_NE(std::find(clips.begin(), clips.end(), "voice_fantastic_f"), clips.end());

  EXPECT_EQ(Label("lblStageGameMode"), "Adventure Mode");
  EXPECT_EQ(Label("lblStageName"), "Lanternford");
  EXPECT_EQ(Label("lblCharName"), "Nameless Adventurer");
  EXPECT_EQ(Label("lblCharOccupation"), "Knight");
  // Read with its colour tags, unlike the plain text that Label returns.
  EXPECT_EQ(harness->LabelMarkup("lblCombo"), "[ff6a00]1,234 [ffffff]COMBO");
  EXPECT_EQ(Widget<Picture>("ui2dCharacter").textureName, "Knight2_down_0");  // awakened

  // Account upkeep: materials move to the account, the awakening counts, a bad quest value heals.
  EXPECT_EQ(common().Material, (std::vector<int32_t>{1, 4, 1, 1, 1, 3}));
  EXPECT_EQ(slot().Material, (std::vector<int32_t>{0, 0, 0, 0, 0, 0}));
  // The slot's job 7 is noted on the account as well.
  EXPECT_EQ(common().ANY_JOB, 7);
  EXPECT_EQ(common().QUEST_VALUE[10], 0);
  EXPECT_EQ(ui.skillGauge, (std::array<float, 4>{1, 1, 1, 1}));
  for (const auto* list :
       {&ui.sprClassA, &ui.sprClassAA, &ui.sprClassB, &ui.sprClassC, &ui.sprClassS})
    EXPECT_EQ(list->size(), 50u);
  // Names count from 00 with two digits, so entry 7 ends in 07.
  EXPECT_EQ(ui.sprClassAA[7], "mob_aa_07");
}

TEST_F(FrameTest, StageLabelsFollowTheKindOfStage) {
  ScenePlayUI& ui = Enter(0);
  struct Case {
    int32_t stage, hunterDiff, ddDiff, armendis;
    const char* mode;
    const char* markup;
  };
  // The bracket comes from a different counter for each kind of stage. Stage 6 shows ddDiff + 1,
  // so 2 reads Floor 3. Stage 81 shows armendis + 1, so 39 reads Tier 40, but 40 reads Ultimate
  // instead of Tier 41. Stages 0, 8 and 9 show no bracket even with a difficulty set.
  const Case cases[] = {
      {0, 3, 0, 0, "Adventure Mode", "Lanternford"},
      {1, 1, 0, 0, "Adventure Mode", "Whispering Woods[ff8400] [Adept]"},
      {6, 0, 2, 0, "Ranked Mode", "Murkhold Depths[ff8400] [Floor 3]"},
      {7, 6, 0, 0, "Hidden Stage", "Crystal Hollow[ff8400] [Abyss]"},
      {8, 1, 0, 0, "Awakening Quest", "Trial of the Three Devils"},
      {9, 1, 0, 0, "Dreadful Stage", "Labyrinth of Pain"},
      {47, 2, 0, 0, "Explorer Mode", "Skull Pass[ff8400] [Veteran]"},
      {81, 0, 0, 39, "Strange Dungeon", "Armendis Dungeon[ff8400] [Tier 40]"},
      {81, 0, 0, 40, "Strange Dungeon", "Armendis Dungeon[ff8400] [Ultimate]"},
  };
  for (const Case& c : cases) {
    // The inputs are written straight into the live scene, so the labels can be checked for many
    // stages without loading each one.
    ui.current_stage_idx = c.stage;
    slot().CURRENT_DIFF_HUNTER = c.hunterDiff;
    slot().CURRENT_DIFF_DD = c.ddDiff;
    slot().ArmendisCount = c.armendis;
    ui.frame().UpdateStageLabels();
    EXPECT_EQ(Label("lblStageGameMode"), c.mode) << c.stage;
    EXPECT_EQ(harness->LabelMarkup("lblStageName"), c.markup) << c.stage << " " << c.armendis;
  }
}

TEST_F(FrameTest, ACornerStartNeverSharesTheBossCornerAndNamesTheBossCorner) {
  // Character in corner 2; the boss draws 2 twice more before it lands in corner 1.
  ScenePlayUI& ui = Enter(3, 0, {2, 2, 2, 1});
  EXPECT_EQ(ui.characterPos, 2);
  // The repeated 2s were rejected because the character already stands there; corner 1 is the
  // first draw that differs, and it is the one the toast names.
  EXPECT_EQ(ui.lastBossPos, 1);
  EXPECT_EQ(ui.frame().startPoint(), ui.vtStartPos[2]);
  EXPECT_TRUE(Visible("goToast"));
  EXPECT_EQ(Label("lblToast"), "The boss lurks in the bottom-right corner!");

  // Unscripted, over many draws, the two corners always differ.
  for (int i = 0; i < 40; ++i) {
    ui.frame().SetCharacter_StartPosition();
    EXPECT_NE(ui.characterPos, ui.lastBossPos);
  }
}

TEST_F(FrameTest, TheArmendisDungeonAfterFortyClearsStartsInACornerWithoutACornerToast) {
  // Set before entering, because the start-up picks the position. At 40 the dungeon switches from
  // its tiers to the Ultimate form.
  slot().ArmendisCount = 40;
  ScenePlayUI& ui = Enter(81, 0, {3, 0});
  EXPECT_EQ(ui.characterPos, 3);
  EXPECT_EQ(ui.frame().startPoint(), ui.vtStartPos[3]);
  EXPECT_EQ(ui.lastBossPos, 0);  // untouched
  EXPECT_FALSE(Visible("goToast"));
  EXPECT_EQ(harness->LabelMarkup("lblStageName"), "Armendis Dungeon[ff8400] [Ultimate]");
}

TEST_F(FrameTest, FixedStartsFollowTheStageAndTheStageCameFrom) {
  ScenePlayUI& ui = Enter(0);
  struct Case {
    int32_t stage, prev;
    // True when the stage sets no start point at all; x and y are then unused.
    bool keep;
    float x, y;
  };
  // The stage left can matter as much as the stage entered. Stage 10 starts at (17.57, -9.62) from
  // 58 but at (8.8, -8) from 0 or 35. Stages 36 and 80 have a point only for one of the two
  // origins tried. Stage 20 gets the general fallback.
  const Case cases[] = {
      {0, 47, false, 8.8f, -8},        {10, 58, false, 17.57f, -9.62f},
      {10, 0, false, 8.8f, -8},        {10, 35, false, 8.8f, -8},
      {36, 46, false, 1.36f, -17.9f},  {36, 10, true, 0, 0},
      {80, 49, false, 1.29f, -4.49f},  {80, 0, true, 0, 0},
      {59, 0, false, 17.72f, -15.83f}, {9, 3, false, 0.95f, -1.75f},
      {20, 0, false, 3, -2.2f},  // a stage with no line of its own
  };
  for (const Case& c : cases) {
    ui.current_stage_idx = c.stage;
    prefs().PREV_STAGE_IDX = c.prev;
    ui.frame().SetCharacter_StartPosition();
    const auto& at = ui.frame().startPoint();
    if (c.keep) {
      // The case just before has set a point for the same stage, so this also shows that the call
      // clears an old one.
      EXPECT_FALSE(at.has_value()) << c.stage << " from " << c.prev;
    } else {
      // An assertion rather than an expectation, because the next line dereferences the optional.
      ASSERT_TRUE(at.has_value()) << c.stage << " from " << c.prev;
      EXPECT_EQ(*at, (Vec3{c.x, c.y, 0})) << c.stage << " from " << c.prev;
    }
  }
}

TEST_F(FrameTest, LabelsFollowTheCountersAndTheNinthSkinSometimesGivesFiveRubies) {
  ScenePlayUI& ui = Enter(1);
  RecordRules& rules = ui.rules();
  common().GOLD = 1234567;
  common().GEMSTONE = 40;
  // Adding zero leaves the amount alone but redraws the label, which brings it in line with the
  // counts written directly above.
  rules.AddGold(0);
  rules.AddRuby(0);
  EXPECT_EQ(common().GOLD, 1234567);
  EXPECT_EQ(Label("lblGold"), "1,234,567");
  EXPECT_EQ(Label("lblRuby"), "40");

  // 1,234,567 - 234,567 = 1,000,000: spending goes through the same call with a negative amount.
  rules.AddGold(-234567);
  EXPECT_EQ(Label("lblGold"), "1,000,000");
  rules.AddBone(3);
  rules.AddKey(-1);
  EXPECT_EQ(Label("lblBone"), "3");
  EXPECT_EQ(Label("lblKey"), "-1");  // callers check affordability first

  // No skin: one ruby, and no draw.
  Random& random = world().random();
  // The queued value serves as a probe: if it is still there after the call, no random number was
  // drawn. It is then cleared so that later draws cannot pick it up.
  random.Script({5});
  rules.AddRuby(1);
  EXPECT_EQ(common().GEMSTONE, 41);
  EXPECT_EQ(random.ScriptedLeft(), 1u);
  random.ClearScript();

  common().CURRENT_SKIN_IDX = 9;
  // One draw for each single ruby: 5 gives five, 4 and 12 give one each, so 41 becomes 48.
  random.Script({5, 4, 12});
  for (int i = 0; i < 3; ++i) rules.AddRuby(1);
  EXPECT_EQ(common().GEMSTONE, 41 + 5 + 1 + 1);
  EXPECT_EQ(Label("lblRuby"), "48");
  rules.AddRuby(2);  // only a single ruby is ever multiplied
  EXPECT_EQ(common().GEMSTONE, 50);

  common().Material = {0, 0, 0, 0, 0, 0};
  // The amount comes first and the kind second: four pieces of kind 2.
  rules.AddMaterial(4, 2);
  EXPECT_EQ(common().Material[2], 4);
}

TEST_F(FrameTest, AnEarlierToastsTimerHidesALaterToastEarly) {
  ScenePlayUI& ui = Enter(0);
  // The timeline: the first toast is due to go at 2 s. The second appears at 1 s and would by
  // itself last until 3 s. It is still there at 1.9 s and gone at 2.1 s.
  ui.frame().TogglePanelToast(true, "first", 2);
  harness->Wait(1);
  ui.frame().TogglePanelToast(true, "second", 2);
  EXPECT_EQ(Label("lblToast"), "second");
  harness->Wait(0.9);
  EXPECT_TRUE(Visible("goToast"));
  harness->Wait(0.2);  // the first toast's time is up: the second goes with it
  EXPECT_FALSE(Visible("goToast"));
}

TEST_F(FrameTest, TheSkinClockRemovesAnExpiredSkinAtItsFirstCheck) {
  world().clock().SetFixedLocal({2024, 5, 1, 12, 0, 0});
  common().CURRENT_SKIN_IDX = 4;
  // One minute before the fixed clock, so the rental is over before the stage is entered.
  common().SKIN_FINISH_TIME = "2024-5-1 11:59";
  slot().KNIGHT_JOB = 7;
  Enter(1);
  // Until the first check runs, the rented look still wins over the look of job 7.
  EXPECT_EQ(Widget<Picture>("ui2dCharacter").textureName, "Skin4_down_0");
  EXPECT_EQ(Widget<Sprite>("sprSkins").spriteName, "walk_skin4_02");

  harness->Wait(0.1);
  EXPECT_EQ(common().CURRENT_SKIN_IDX, 0);
  // -1 stands for no rental running, as opposed to 0 minutes left.
  EXPECT_EQ(common().CURRENT_SKIN_TIME, -1);
  EXPECT_FALSE(Visible("goSkins"));
  // With the skin gone, the picture falls back to the one for the job.
  EXPECT_EQ(Widget<Picture>("ui2dCharacter").textureName, "Knight2_down_0");
}

TEST_F(FrameTest, GearMovedToTheStorageIsSavedAtTheNextUpkeep) {
  ScenePlayUI& ui = Enter(1);
  // The upkeep runs shortly after entering and then at intervals. Letting the first one pass means
  // the 30 s wait below covers the next one.
  harness->Wait(0.2);  // past the first upkeep
  common().GOLD = 777;
  slot().LV = 9;
  // Stands in for the request that a move to the storage makes; the upkeep clears it once it has
  // saved.
  ui.timeToAutoSave = true;
  harness->Wait(30);
  EXPECT_FALSE(ui.timeToAutoSave);
  // The values in memory are wiped before loading, so 777 and 9 can only come back from what was
  // stored.
  common().GOLD = 0;
  slot().LV = 0;
  common().Load();
  // Character 1 is the one Enter selects, so this is the slot the upkeep wrote.
  slot().Load(QmkSlot::KeyForCharIdx(1));
  EXPECT_EQ(common().GOLD, 777);
  EXPECT_EQ(slot().LV, 9);
}

TEST_F(FrameTest, TheSkinClockShowsTheWholeMinutesLeft) {
  world().clock().SetFixedLocal({2024, 12, 31, 23, 30, 30});
  common().CURRENT_SKIN_IDX = 2;
  // The span crosses midnight and the year: 29 min 30 s to midnight plus 60 min. Seconds are cut
  // off, not rounded, giving 89. Single digits are accepted in the stored text.
  common().SKIN_FINISH_TIME = "2025-1-1 1:0";  // 89 min 30 s away
  ScenePlayUI& ui = Enter(0);
  harness->Wait(0.1);
  EXPECT_EQ(common().CURRENT_SKIN_TIME, 89);
  EXPECT_TRUE(Visible("goSkins"));
  EXPECT_EQ(Label("lblSkinsTime"), "89 min left");

  // A finish time that cannot be read ends the rental rather than keeping it forever.
  common().SKIN_FINISH_TIME = "soon";
  // Called directly, so the test need not wait for the next interval.
  ui.frame().CheckEvery30Sec();
  EXPECT_EQ(common().CURRENT_SKIN_IDX, 0);
  EXPECT_FALSE(Visible("goSkins"));
}

TEST_F(FrameTest, TheBackPanelKeepsOutOfBattlesAndOffersOnlyWhatTheStageAllows) {
  ScenePlayUI& town = Enter(0);
  harness->Press("Sprite Quit");
  EXPECT_TRUE(Visible("Panel Back"));
  EXPECT_FALSE(statics().CharacterMayMove());
  EXPECT_FALSE(Widget<Button>("Sprite BackToTown").isEnabled);  // no way back to the town here
  EXPECT_FALSE(Visible("Sprite CloudSave"));                    // signed out
  EXPECT_FALSE(Visible("Sprite CloudRestore"));
  EXPECT_FALSE(Visible("Sprite CloudLink"));
  harness->Tap("Sprite BackCancel");
  EXPECT_FALSE(Visible("Panel Back"));
  EXPECT_TRUE(statics().CharacterMayMove());

  // Closing while another panel is open leaves the radar locked.
  town.IsPanelOn = true;
  town.frame().TogglePanelBack(true);
  town.frame().TogglePanelBack(false);
  EXPECT_FALSE(statics().CharacterMayMove());

  // Signed in before the next stage is entered; the cloud buttons appear when the panel opens.
  SignIn();
  ScenePlayUI& stage = Enter(2);
  // During a battle the request to open is ignored; the same stage allows it as soon as the flag
  // drops.
  stage.IsBattleOn = true;
  stage.frame().TogglePanelBack(true);
  EXPECT_FALSE(Visible("Panel Back"));
  stage.IsBattleOn = false;
  // Written before the panel opens, since that is when the label is filled.
  common().SAVE_LAST_TIME = "2024-05-01 12:00";
  harness->Back();
  EXPECT_TRUE(Visible("Panel Back"));
  EXPECT_TRUE(Widget<Button>("Sprite BackToTown").isEnabled);
  EXPECT_TRUE(Visible("Sprite CloudSave"));
  EXPECT_TRUE(Visible("Sprite CloudRestore"));
  EXPECT_FALSE(Visible("Sprite CloudLink"));
  EXPECT_EQ(Label("lblLastSave"), "2024-05-01 12:00");
  harness->Back();  // the key closes what it opened
  EXPECT_FALSE(Visible("Panel Back"));
  EXPECT_TRUE(statics().CharacterMayMove());
}

// Signed out, the cloud row is hidden: the rest closes up around it inside a shorter frame, and
// signing in brings the row back in its own place.
TEST_F(FrameTest, TheBackPanelLeavesNoEmptyBandWhereTheCloudButtonsWere) {
  const auto rect = [this](const char* name) {
    // The namespace is needed because the fixture has a member template of the same name, which
    // would hide the type here.
    return scene().Find(name)->GetComponent<mk::Widget>()->DesignRect();
  };
  const auto service = SignIn();
  // Enters the stage afresh, opens the panel and returns two measures: the gap under the big
  // buttons and the height of the frame. On the way it checks that each visible widget lies inside
  // the frame.
  const auto layout = [&](bool signedIn) {
    ScenePlayUI& ui = Enter(2);
    service->signedIn = signedIn;
    ui.frame().TogglePanelBack(true);
    const Rect frame = rect("Sprite Back Frame");
    for (const char* name : {"lblBackNote", "Sprite BackOK", "Sprite BackToTown",
                             "Sprite CloudSave", "Sprite CloudRestore", "Sprite BackCancel"}) {
      // Hidden widgets have no place in the layout, so their rectangles are not compared.
      if (!Visible(name)) continue;
      const Rect r = rect(name);
      EXPECT_TRUE(r.left >= frame.left && r.right <= frame.right && r.bottom >= frame.bottom &&
                  r.top <= frame.top)
          << name << (signedIn ? " signed in" : " signed out");
    }
    // The empty band below the big buttons, down to the next widget shown.
    const float next = signedIn ? rect("Sprite CloudSave").top : rect("Sprite BackCancel").top;
    // The vertical axis points up, so the lower edge of the button minus the upper edge of the
    // next widget is a positive gap.
    return std::pair{rect("Sprite BackOK").bottom - next, frame.top - frame.bottom};
  };
  const auto [bandIn, heightIn] = layout(true);
  const auto [bandOut, heightOut] = layout(false);
  EXPECT_TRUE(Visible("lblLastSave"));
  // The margins leave room for small layout changes: the gap may grow by up to 120, while the
  // frame must shrink by more than 80.
  EXPECT_LE(bandOut, bandIn + 120);  // no room left for a missing row of buttons
  EXPECT_LT(heightOut, heightIn - 80);
  // A third pass, signed in again, shows that the shortened layout is undone and does not add up
  // over repeated openings.
  const auto [bandAgain, heightAgain] = layout(true);
  EXPECT_FLOAT_EQ(bandAgain, bandIn);
  EXPECT_FLOAT_EQ(heightAgain, heightIn);
}

TEST_F(FrameTest, TheHudSwitchIsRememberedAcrossStages) {
  Enter(0);
  harness->Tap("Sprite Hide");
  EXPECT_TRUE(common().HUD_BUTTONS_HIDDEN);
  // The hide button goes away with the rest; only the show button is left to bring them back.
  for (const char* b : {"goBtnHide", "goBtnQuest", "goBtnItem", "goBtnResearch", "goBtnInventory",
                        "goBtnSkill", "goBtnSkins"})
    EXPECT_FALSE(Visible(b)) << b;
  EXPECT_TRUE(Visible("goBtnShow"));

  // A new scene builds its buttons from the stored flag, so they start hidden without another tap.
  Enter(1);
  EXPECT_FALSE(Visible("goBtnSkill"));
  harness->Tap("Sprite Show");
  EXPECT_FALSE(common().HUD_BUTTONS_HIDDEN);
  EXPECT_TRUE(Visible("goBtnSkill"));
  EXPECT_FALSE(Visible("goBtnShow"));
}

TEST_F(FrameTest, ACloudRestoreThatCannotFinishLiftsTheCover) {
  Enter(0);
  common().GOLD = 77;

  // Signed out: nothing is loaded and the cover comes down at once.
  ScenePlayUI::Of(scene())->frame().TogglePanelRecovery(true);
  harness->Tap("Sprite RecoveryConfirm");
  EXPECT_FALSE(Visible("panelCover"));
  // The restore gave up before touching the record.
  EXPECT_EQ(common().GOLD, 77);

  // A cloud file that does not open.
  auto service = SignIn();
  // Failing to open is reported, so the toast appears and the cover is lifted without any waiting.
  service->failOpen = {"QmkCommon"};
  harness->Press("Sprite Quit");
  harness->Tap("Sprite CloudRestore");
  EXPECT_TRUE(Visible("panelRecovery"));
  harness->Tap("Sprite RecoveryConfirm");
  EXPECT_FALSE(Visible("panelCover"));
  EXPECT_EQ(Label("lblToast"), "Couldn't reach the cloud save.");

  // A file that cannot be read stops the chain silently: the wait gives up.
  service->failOpen.clear();
  service->failRead = {"QmkCommon"};
  harness->Tap("Sprite CloudRestore");
  harness->Tap("Sprite RecoveryConfirm");
  EXPECT_TRUE(Visible("panelCover"));
  // Checked one second before the limit and 0.1 s after it, so both a cover lifted too soon and
  // one that stays are caught.
  harness->Wait(StageFrame::kRestoreTimeoutSeconds - 1);
  EXPECT_TRUE(Visible("panelCover"));
  harness->Wait(1.1);
  EXPECT_FALSE(Visible("panelCover"));
  // Giving up leaves the player in the scene he was in; only a finished restore restarts.
  EXPECT_EQ(harness->SceneName(), "Scene Stage Town");
}

TEST_F(FrameTest, ACompleteCloudRestoreRestartsInTheTown) {
  ScenePlayUI& ui = Enter(1);
  auto service = SignIn();
  // Only the common record gets a file here, and it holds a single field; that is enough for the
  // restore to complete.
  service->files["QmkCommon"] = R"({"GOLD":9000})";
  ui.frame().TogglePanelRecovery(true);
  harness->Tap("Sprite RecoveryConfirm");
  EXPECT_EQ(common().GOLD, 9000);
  // Entered in stage 1 on purpose, so that the restart is visible as a change of scene.
  EXPECT_NE(harness->SceneName(), "Scene Stage 1");
  // Nothing may stay registered for the end of the load once the scene has been left.
  EXPECT_EQ(world().Get<QmSocial>().LoadEndedCount(), 0u);
}

TEST_F(FrameTest, TheReviewRequestOpensTheStorePageAndGameSpeedFollowsTheBuff) {
  // Set before entering, because the speed is expected right after the first frame.
  common().SPECIAL_BUFF_CLK = 50;
  ScenePlayUI& ui = Enter(0);
  EXPECT_FLOAT_EQ(engine().timeScale(), 1.5f);

  ui.frame().TogglePanelAskReview(true);
  EXPECT_TRUE(ui.IsPanelOn);
  harness->Tap("Sprite AskReview Now");
  // The whole list is compared, so the page must be opened exactly once. The same tap also closes
  // the panel and clears IsPanelOn.
  EXPECT_EQ(engine().urlOpener().opened(),
            (std::vector<std::string>{world().Get<QmConstState>().StorePage}));
  EXPECT_FALSE(Visible("panelAskReview"));
  EXPECT_FALSE(ui.IsPanelOn);
}

TEST_F(FrameTest, TheGuideOpensOverAShadowAndSlidesAway) {
  ScenePlayUI& ui = Enter(0);
  harness->Press("Sprite Guide");
  EXPECT_TRUE(Visible("panelGuide"));
  EXPECT_TRUE(Visible("panelShadow"));
  // One step below the guide, so the shadow covers the stage but not the guide itself.
  EXPECT_EQ(Widget<Panel>("panelShadow").depth, Widget<Panel>("panelGuide").depth - 1);
  EXPECT_TRUE(ui.IsPanelOn);
  EXPECT_FALSE(statics().CharacterMayMove());
  EXPECT_FALSE(Visible("goJoystick"));
  EXPECT_EQ(Label("lblGuideNPCName[0]"), "Artisan");

  // Gives the guide time to slide in before it is asked to close.
  harness->Wait(1);
  harness->Tap("Sprite Guide Close");
  // Closing works in two stages: the joystick returns at once, while the panel and its shadow stay
  // until the slide ends, within 0.6 s. By then movement and IsPanelOn are released too.
  EXPECT_TRUE(Visible("goJoystick"));
  EXPECT_TRUE(Visible("panelGuide"));  // still sliding out
  harness->Wait(0.6);
  EXPECT_FALSE(Visible("panelGuide"));
  EXPECT_FALSE(Visible("panelShadow"));
  EXPECT_FALSE(ui.IsPanelOn);
  EXPECT_TRUE(statics().CharacterMayMove());
}

}  // namespace
}  // namespace mk::playtest
