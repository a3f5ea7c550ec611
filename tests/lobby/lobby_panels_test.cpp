// The back key, the settings and the other buttons of the lobby.
#include <algorithm>

#include "engine/audio/audio.h"
#include "engine/input/url_opener.h"
#include "engine/ui/widgets.h"
#include "lobby/scene_lobby_buttons.h"
#include "lobby/scene_lobby_lang.h"
#include "lobby_fixture.h"
#include "records/qm_player_prefs.h"
#include "stage/sound_players.h"

namespace mk::lobbytest {
namespace {

// One press of Back does one thing: it closes the open panel, or with none open it asks whether to
// quit. In the last case the first press brings up the question and the second takes it away
// again.
TEST_F(LobbyTest, BackClosesAnOpenPanelAndOtherwiseAsksToQuit) {
  struct Case {
    const char* opener;
    const char* panel;
  };
  const Case cases[] = {{"Sprite Setting", "Panel Setting"}, {"Sprite Start", "Panel Character"},
                        {"Sprite Rank", "Panel Rank"},       {"Sprite Postbox", "Panel Postbox"},
                        {"Sprite Coupon", "Panel Coupon"},   {nullptr, "Panel Quit"}};
  // While the prologue is still due, Start leads to its scene and not to the character panel that
  // the second case expects.
  Launch(false, SkipPrologue);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.panel);
    if (c.opener) h().Tap(c.opener);
    if (!c.opener) {
      h().Back();  // nothing open: the quit question
    }
    ASSERT_TRUE(h().IsVisible(c.panel));
    h().Back();
    EXPECT_FALSE(h().IsVisible(c.panel));
    // The press that closed the panel must not bring up the quit question as well.
    EXPECT_FALSE(h().IsVisible("Panel Quit"));
    EXPECT_FALSE(ui().IsPanelOn);
  }
}

TEST_F(LobbyTest, QuitEndsTheGameAndTheUpdateButtonOpensTheStorePage) {
  Launch();
  h().Back();
  h().Tap("Sprite QuitCancel");
  EXPECT_FALSE(h().IsVisible("Panel Quit"));
  EXPECT_FALSE(h().engine().quitRequested());

  ui().TogglePanelForceUpdate(true);
  h().Tap("Sprite Update Now");
  const auto& opened = h().engine().urlOpener().opened();
  ASSERT_EQ(opened.size(), 1u);
  // The address is compared with the button component's own field, so the test holds whatever
  // store page is set there.
  EXPECT_EQ(opened[0], h().scene().FindComponent<SceneLobbyButtons>()->storeUrl);

  h().Back();
  h().Tap("Sprite QuitOK");
  EXPECT_TRUE(h().engine().quitRequested());
}

TEST(UrlOpener, OnlyWebAddressesLeaveTheGame) {
  UrlOpener opener;
  EXPECT_TRUE(opener.Open("https://murkhold.example/store?id=1"));
  EXPECT_TRUE(opener.Open("http://murkhold.example"));
  for (const char* bad : {"", "https://", "file:///etc/passwd", "javascript:alert(1)",
                          "https://a.example/x y", "https://a.example/\n", "HTTPS//x"})
    EXPECT_FALSE(opener.Open(bad)) << bad;
  EXPECT_EQ(opener.opened().size(), 2u);
}

TEST_F(LobbyTest, SettingsShowTheStoredChoicesAndTakeEffectAtOnce) {
  Launch(false, [](World& w) {
    QmPlayerPrefs& prefs = w.Get<QmPlayerPrefs>();
    // Only the joystick is stored as off, so the panel has to show a mix of choices and cannot
    // pass by showing all of them alike.
    prefs.IS_JOYSTICK = false;
    prefs.SavePrefs();
  });
  h().Tap("Sprite Setting");
  EXPECT_TRUE(ui().togBGMOn->value && !ui().togBGMOff->value);
  EXPECT_TRUE(ui().togSoundOn->value && !ui().togSoundOff->value);
  EXPECT_TRUE(!ui().togJoystickOn->value && ui().togJoystickOff->value);
  EXPECT_TRUE(h().IsVisible("GO JoystickOff Check"));
  EXPECT_FALSE(h().IsVisible("GO JoystickOn Check"));

  SceneLobbyAudio& music = SceneLobbyAudio::Of(h().scene());
  ASSERT_TRUE(music.audioSrcDefault && music.audioSrcDefault->isPlaying());
  h().Tap("GO BGMOff");
  EXPECT_FALSE(music.audioSrcDefault->isPlaying());
  // The fallback is the opposite of the expected value, so false can only come from a stored
  // entry.
  EXPECT_FALSE(world().prefs().GetBool("IS_BGM_ON", true));  // stored at once
  h().Tap("GO BGMOn");
  EXPECT_TRUE(music.audioSrcDefault->isPlaying());

  auto& audio = static_cast<SilentAudio&>(h().engine().audio());
  h().Tap("GO SoundOff");
  // The tap that turns the sound off may still make a sound itself. The clips are cleared after
  // it, and the second tap is the one that is measured.
  audio.Clear();
  h().Tap("GO SoundOff");  // no button sound any more
  EXPECT_TRUE(audio.PlayedClips().empty());
  h().Tap("GO SoundOn");
  audio.Clear();
  h().Tap("GO SoundOn");
  EXPECT_FALSE(audio.PlayedClips().empty());

  h().Tap("GO JoystickOn");
  EXPECT_TRUE(world().prefs().GetBool("IS_JOYSTICK", false));
  EXPECT_TRUE(h().IsVisible("GO JoystickOn Check"));
  EXPECT_FALSE(h().IsVisible("GO JoystickOff Check"));
}

TEST_F(LobbyTest, EveryFixedLabelShowsTheTextOfItsKey) {
  Launch();
  for (const SceneLobbyLang::Entry& e : SceneLobbyLang::Labels()) {
    const std::string widget = SceneLobbyLang::WidgetName(e.field);
    const std::string text = Text(std::string(e.key).c_str());
    // A lookup without a text gives the key back, so a result equal to the key means the text is
    // missing.
    EXPECT_NE(text, e.key) << "no text for " << e.key;
    EXPECT_EQ(h().LabelMarkup(widget), text) << widget;
  }
  EXPECT_EQ(h().LabelMarkup("Label SettingTitle"), Text("SceneLobby_lblSetting"));
}

TEST_F(LobbyTest, ThePrologueComesFirstOnlyOnce) {
  // SkipPrologue is left out on purpose: on a fresh data folder the prologue is still due.
  Launch();
  h().Tap("Sprite Start");
  EXPECT_EQ(h().SceneName(), "Scene Prologue");
  // The flag is already stored when the prologue opens, not when it ends, so leaving halfway does
  // not bring it back at the next Start.
  EXPECT_FALSE(world().prefs().GetBool("IS_TO_SHOW_PROLOGUE", true));
  h().Tap("Sprite Next");
  h().Tap("Sprite Start");
  EXPECT_EQ(h().SceneName(), "Scene Lobby");
  EXPECT_TRUE(h().IsVisible("Panel Character"));
  h().Back();
  h().Tap("Sprite Story");  // the story button replays it
  EXPECT_EQ(h().SceneName(), "Scene Prologue");
}

}  // namespace
}  // namespace mk::lobbytest
