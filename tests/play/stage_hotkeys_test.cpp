// The keyboard in a battle: the options' keys drink the potion as its button does, follow a key
// moved on the options screen, do nothing where a finger could not tap (out of the fight, under the
// pause screen), and the pause key stops the fight's time until it is pressed again or the screen
// is tapped. The effects volume scales every sound.
#include "stage/play/stage_hotkeys.h"

#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "field/battle_part.h"
#include "play/battle_fixture.h"
#include "stage/game_options.h"

namespace mk::playtest {
namespace {

class StageHotkeysTest : public BattleTest {
 protected:
  ScenePlayUI& Wounded() {
    ScenePlayUI& ui = Fight(1);
    common().POTION = 5;
    slot().HP = 1;
    return ui;
  }
  SilentAudio& audio() { return dynamic_cast<SilentAudio&>(engine().audio()); }
};

TEST_F(StageHotkeysTest, ThePotionKeyDrinksAsTheButtonDoesAndFollowsTheOptions) {
  ScenePlayUI& ui = Wounded();
  harness->Key("q");
  EXPECT_EQ(common().POTION, 4);

  world().Get<GameOptions>().Bind(KeyAction::Potion, "e");
  slot().HP = 1;
  harness->Key("q");
  EXPECT_EQ(common().POTION, 4) << "the old key still drinks";
  harness->Key("e");
  EXPECT_EQ(common().POTION, 3);

  // Out of the fight the button is gone, and the key does nothing.
  ui.battle().TogglePanelBattle(false, false);
  slot().HP = 1;
  harness->Key("e");
  EXPECT_EQ(common().POTION, 3);
}

TEST_F(StageHotkeysTest, ThePauseKeyStopsTheFightUntilPressedAgainOrTapped) {
  Fight(1);
  const float scale = engine().timeScale();
  auto* keys = scene().FindComponent<StageHotkeys>();
  ASSERT_NE(keys, nullptr);
  harness->Key("p");
  EXPECT_TRUE(keys->paused());
  EXPECT_EQ(engine().timeScale(), 0);
  EXPECT_TRUE(harness->IsVisible("goPaused"));
  EXPECT_EQ(harness->LabelText("lblPausedNote"), "Press P or tap to play on.");
  const float gauge = state().BattlePlayerAP, monster = state().BattleMonsterAP;
  const int64_t hp = slot().HP;
  harness->Wait(0.5);
  harness->Frames(60);
  EXPECT_EQ(state().BattlePlayerAP, gauge);
  EXPECT_EQ(state().BattleMonsterAP, monster);
  EXPECT_EQ(slot().HP, hp);
  // While paused the other keys do nothing either.
  common().POTION = 5;
  slot().HP = 1;
  harness->Key("q");
  EXPECT_EQ(common().POTION, 5);

  harness->Key("p");
  EXPECT_FALSE(keys->paused());
  EXPECT_EQ(engine().timeScale(), scale);
  EXPECT_FALSE(harness->IsVisible("goPaused"));

  harness->Key("p");
  harness->Press("Sprite Paused Dim");
  EXPECT_FALSE(keys->paused());
  EXPECT_EQ(engine().timeScale(), scale);
}

TEST_F(StageHotkeysTest, TheEffectsVolumeScalesEverySound) {
  Wounded();
  world().Get<GameOptions>().SetEffectsVolume(5);
  const size_t before = audio().events().size();
  harness->Key("q");
  ASSERT_EQ(common().POTION, 4);
  bool heard = false;
  for (size_t i = before; i < audio().events().size(); ++i) {
    const AudioEvent& e = audio().events()[i];
    if (e.kind != AudioEvent::Kind::OneShot) continue;
    heard = true;
    EXPECT_FLOAT_EQ(e.volume, 0.5f) << e.clip;
  }
  EXPECT_TRUE(heard);
}

}  // namespace
}  // namespace mk::playtest
