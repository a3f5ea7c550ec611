// The character panel: level and experience labels, the choice written to the preferences, and the
// noble, who waits for an awakening.
#include <string>

#include "engine/ui/widgets.h"
#include "lobby/lobby_scene.h"
#include "lobby_fixture.h"
#include "records/qm_player_prefs.h"
#include "records/qmk_common.h"
#include "stage/play/play_statics.h"

namespace mk::lobbytest {
namespace {

// Checks the lobby's character panel from label text to the start of play. The label functions are
// called directly; the other tests launch the lobby, some with a callback that seeds records or
// preferences, then tap sprites by name and compare widgets with stored values. The chosen index
// in QmPlayerPrefs links them: a tap writes it, the next launch reads it back, and the panel's
// pictures and toggles follow it.
TEST(SceneLobbyUI, LevelsPast99ShowTheRestInYellow) {
  struct Case {
    int32_t level;
    const char* text;
  };
  // 99 is the last plain number; beyond it the label shows the excess over 99, so 150 gives +51.
  // The colour code is part of the returned string.
  const Case cases[] = {{1, "1"}, {99, "99"}, {100, "99[ffff00]+1"}, {150, "99[ffff00]+51"}};
  for (const Case& c : cases) EXPECT_EQ(SceneLobbyUI::CharLevelText(c.level), c.text) << c.level;
  EXPECT_EQ(SceneLobbyUI::CharXPText(0.3f), "30.0%");
  EXPECT_EQ(SceneLobbyUI::CharXPText(0.0f), "0.0%");
  EXPECT_EQ(SceneLobbyUI::CharXPText(1.0f), "100.0%");
}

TEST_F(LobbyTest, TheCardsShowEachCharactersLevelAndExperience) {
  Launch(false, [](World& w) {
    QmkCommon& common = w.Get<QmkCommon>();
    common.CHAR_LV = {99, 100, 7, 250};
    // Entries follow the order of names below: CatLady, Knight, Wizard, Noble.
    common.CHAR_XP = {0.25f, 0.5f, 0.999f, 0};
    common.Save();
  });
  const char* names[] = {"CatLady", "Knight", "Wizard", "Noble"};
  const char* levels[] = {"99", "99[ffff00]+1", "7", "99[ffff00]+151"};
  // The label is the fraction times 100 with one decimal, so 0.999 stays below 100%. The bar's
  // fillAmount takes the fraction itself.
  const char* xp[] = {"25.0%", "50.0%", "99.9%", "0.0%"};
  const float fills[] = {0.25f, 0.5f, 0.999f, 0};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(names[i]);
    EXPECT_EQ(h().LabelMarkup(std::string("Label CharLv ") + names[i]), levels[i]);
    EXPECT_EQ(h().LabelText(std::string("Label CharXP ") + names[i]), xp[i]);
    EXPECT_FLOAT_EQ(ui().sprCharXP[static_cast<size_t>(i)]->fillAmount, fills[i]);
  }
}

TEST_F(LobbyTest, ChoosingACharacterWritesTheThreePreferencesAndShowsItsPicture) {
  struct Case {
    const char* button;
    int32_t idx, slot, statType;
    const char* typeSprite;
  };
  // Slots count from 1, so slot is idx + 1. The stat type does not follow from the index: Wizard
  // and Noble share 2.
  const Case cases[] = {{"Sprite Knight", 1, 2, 0, "type_strength"},
                        {"Sprite Wizard", 2, 3, 2, "type_intelligence"},
                        {"Sprite CatLady", 0, 1, 1, "type_dexterity"},
                        {"Sprite Noble", 3, 4, 2, "type_intelligence"}};
  // Without SkipPrologue the first tap on Start would lead to the prologue instead of this panel.
  Launch(false, SkipPrologue);
  h().Tap("Sprite Start");
  ASSERT_TRUE(h().IsVisible("Panel Character"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    h().Tap(c.button);
    const QmPlayerPrefs& prefs = world().Get<QmPlayerPrefs>();
    EXPECT_EQ(prefs.CURRENT_CHAR_IDX, c.idx);
    EXPECT_EQ(prefs.CURRENT_SLOT, c.slot);
    EXPECT_EQ(prefs.CURRENT_CHAR_STAT_TYPE, c.statType);
    // Checks the four pictures, not just the chosen one, so a picture left on from the previous
    // case fails.
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(ui().sprCharIllust[static_cast<size_t>(i)]->activeSelf(), i == c.idx) << i;
    EXPECT_EQ(ui().sprCharType->spriteName, c.typeSprite);
    EXPECT_EQ(h().LabelText("Label CharStory"),
              Text(("charStory_" + std::to_string(c.idx)).c_str()));
    EXPECT_EQ(h().LabelText("Label CharType"),
              Text(("charTypeTxt_" + std::to_string(c.idx)).c_str()));
    EXPECT_TRUE(ui().togCharSelect[static_cast<size_t>(c.idx)]->value);
  }
}

TEST_F(LobbyTest, TheLastChosenCharacterIsSelectedAtTheNextStartAndABrokenIndexMeansTheFirst) {
  Launch(false, [](World& w) {
    QmPlayerPrefs& prefs = w.Get<QmPlayerPrefs>();
    prefs.CURRENT_CHAR_IDX = 2;
    prefs.SavePrefs();
  });
  EXPECT_TRUE(ui().togCharSelect[2]->value);
  EXPECT_TRUE(ui().sprCharIllust[2]->activeSelf());

  Launch(false, [](World& w) {
    QmPlayerPrefs& prefs = w.Get<QmPlayerPrefs>();
    // There are four characters, so 9 is out of range. The lobby selects index 0 and also writes
    // it back to the preferences.
    prefs.CURRENT_CHAR_IDX = 9;
    prefs.SavePrefs();
  });
  EXPECT_TRUE(ui().togCharSelect[0]->value);
  EXPECT_EQ(world().Get<QmPlayerPrefs>().CURRENT_CHAR_IDX, 0);
}

TEST_F(LobbyTest, TheNobleIsChosenWithAWarningButCannotStartBeforeAnAwakening) {
  Launch(false, SkipPrologue);
  h().Tap("Sprite Start");
  h().Tap("Sprite Noble");
  EXPECT_EQ(Toast(), Text("SceneLobbyButtons_NeedPlayAwaken"));
  // The warning does not refuse the choice; the refusal comes at Sprite CharOK.
  EXPECT_EQ(world().Get<QmPlayerPrefs>().CURRENT_CHAR_IDX, 3);
  EXPECT_TRUE(h().IsVisible("Sprite Noble Lock"));

  // Puts the second toast 2 s after the first. The check at 3.5 s is past the first one's end at 3
  // s, and the one at 5.1 s is past the second one's end at 5 s.
  h().Wait(2);
  h().Tap("Sprite CharOK");
  EXPECT_EQ(Toast(), Text("SceneLobbyButtons_NotAllowed"));
  EXPECT_EQ(h().SceneName(), "Scene Lobby");
  // The second toast keeps its own 3 s: the first one's timer does not cut it short.
  h().Wait(1.5);
  EXPECT_EQ(Toast(), Text("SceneLobbyButtons_NotAllowed"));
  h().Wait(1.6);
  EXPECT_EQ(Toast(), "");

  // Changed in the running world without a relaunch, so the taps below have to see the new value
  // at once.
  world().Get<QmkCommon>().ANY_JOB = 7;
  h().Tap("Sprite Noble");
  EXPECT_EQ(Toast(), "");
  h().Tap("Sprite CharOK");
  EXPECT_EQ(h().SceneName(), "Scene Loading");
}

TEST_F(LobbyTest, StartHandsTheControlModeToTheField) {
  Launch(false, SkipPrologue);
  for (bool joystick : {false, true}) {
    world().Get<QmPlayerPrefs>().IS_JOYSTICK = joystick;
    h().Tap("Sprite Start");
    EXPECT_EQ(world().Get<PlayStatics>().IsJoystick, joystick);
    h().Tap("Sprite CharBack");
    // Lets the panel finish sliding out before the next pass taps Start again.
    h().Wait(0.6);
  }
}

TEST_F(LobbyTest, BackClosesTheCharacterPanelWithItsSlide) {
  Launch(false, SkipPrologue);
  h().Tap("Sprite Start");
  EXPECT_TRUE(h().IsVisible("Panel Shadow"));
  h().Tap("Sprite CharBack");
  EXPECT_TRUE(h().IsVisible("Panel Character"));  // still sliding out
  h().Wait(0.6);
  EXPECT_FALSE(h().IsVisible("Panel Character"));
  EXPECT_FALSE(h().IsVisible("Panel Shadow"));
  EXPECT_FALSE(ui().IsPanelOn);
}

}  // namespace
}  // namespace mk::lobbytest
