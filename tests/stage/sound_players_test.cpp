/*
 * Checks the scene's sound components through the events the audio object records. For music, a
 * test sets the preferences, creates the component with Of and runs a frame so that it starts,
 * then reads the recorded events. Two sources of settings are in play: the live QmPlayerPrefs
 * record, which stage, lobby and effects follow, and the stored preferences, which the prologue
 * reads.
 */
#include "stage/sound_players.h"

#include <gtest/gtest.h>

#include "records/qm_player_prefs.h"
#include "records/sound_tags.h"
#include "stage_fixture.h"

namespace mk::stagetest {
namespace {

using Kind = AudioEvent::Kind;

class SoundTest : public FlowTest {
 protected:
  // An empty scene, so the only sounds come from components a test creates.
  SoundTest() {
    engine.RegisterScene("Sound", {});
    engine.LoadScene("Sound");
  }
  QmPlayerPrefs& prefs() { return world.Get<QmPlayerPrefs>(); }
  // The clips started with Play, with their loop flag and volume.
  std::vector<AudioEvent> Plays() {
    std::vector<AudioEvent> out;
    for (const auto& e : audio().events())
      if (e.kind == Kind::Play) out.push_back(e);
    return out;
  }
};

TEST_F(SoundTest, StageMusicPlaysAtStartAndForBattlesOnlyWhileMusicIsOn) {
  SceneStage1BGM& music = SceneStage1BGM::Of(scene());
  engine.RunFrames(1);
  ASSERT_EQ(Plays().size(), 1u);
  EXPECT_EQ(Plays()[0].clip, "bgm_bgm");
  EXPECT_TRUE(Plays()[0].loop);
  EXPECT_FLOAT_EQ(Plays()[0].volume, 0.8f);
  music.Play_BGM(BGM_TAG::BATTLE2, 0.5f);
  EXPECT_EQ(Plays().back().clip, "bgm_battle2");
  EXPECT_FLOAT_EQ(Plays().back().volume, 0.5f);
}

TEST_F(SoundTest, WithMusicOffNoMusicStartsNotEvenForABattleOrAfterIt) {
  prefs().IS_BGM_ON = false;
  SceneStage1BGM& music = SceneStage1BGM::Of(scene());
  engine.RunFrames(1);
  music.Play_BGM(BGM_TAG::BATTLE1, 0.5f);
  music.Play_BGM(BGM_TAG::BGM, 0.5f);
  EXPECT_TRUE(Plays().empty());
  ASSERT_FALSE(audio().events().empty());
  // With music off, starting still stops the source, so the event list is not empty even though no
  // clip plays.
  EXPECT_EQ(audio().events().front().kind, Kind::Stop);
}

TEST_F(SoundTest, ThePrologueGoesByTheStoredSettingAndPlaysItsMusicOnce) {
  SceneStage1BGM::Of(scene());  // not this one
  audio().Clear();
  world.prefs().SetBool("IS_BGM_ON", false);  // stored off, the live record still says on
  ScenePrologueAudio& prologue = ScenePrologueAudio::Of(scene());
  engine.RunFrames(1);
  EXPECT_FALSE(prologue.musicOn());
  // The stage music follows the live record and may start in this same frame, so events are told
  // apart by their source.
  for (const auto& e : Plays()) EXPECT_NE(e.source, prologue.audioSrcDefault->id());

  // A missing key counts as on. The reload also drops the stage music, so the single Play below
  // can only be the prologue's.
  world.prefs().DeleteKey("IS_BGM_ON");
  engine.LoadScene("Sound");
  audio().Clear();
  ScenePrologueAudio::Of(scene());
  engine.RunFrames(1);
  ASSERT_EQ(Plays().size(), 1u);
  EXPECT_EQ(Plays()[0].clip, "bgm_bgm");
  EXPECT_FALSE(Plays()[0].loop);
}

TEST_F(SoundTest, LobbyMusicFollowsTheSettingOnEachCheck) {
  SceneLobbyAudio& lobby = SceneLobbyAudio::Of(scene());
  engine.RunFrames(1);
  ASSERT_EQ(Plays().size(), 1u);
  EXPECT_TRUE(Plays()[0].loop);
  EXPECT_FLOAT_EQ(Plays()[0].volume, 1);
  prefs().IS_BGM_ON = false;
  // Changing the setting does not stop the music by itself; this check applies it.
  lobby.CheckSoundOnOff();
  EXPECT_EQ(audio().events().back().kind, Kind::Stop);
  EXPECT_FALSE(lobby.audioSrcDefault->isPlaying());
}

TEST_F(SoundTest, EffectsAndVoicesPlayOnceOverTheSourceOnlyWhileEffectsAreOn) {
  ScenePlaySFX& sfx = ScenePlaySFX::Of(scene());
  EXPECT_EQ(&ScenePlaySFX::Of(scene()), &sfx);  // one per scene
  prefs().IS_SFX_ON = false;
  sfx.Play_SFX(SFX_TAG::BUTTON_NORMAL);
  sfx.Play_VOICE(VOICE_TAG::NEGATIVE);
  // Muted effects leave no event at all, not even a Stop.
  EXPECT_TRUE(audio().events().empty());

  prefs().IS_SFX_ON = true;
  sfx.Play_SFX(SFX_TAG::BUTTON_NORMAL);
  sfx.Play_VOICE(VOICE_TAG::FANTASTIC_F, true);
  EXPECT_EQ(audio().PlayedClips(),
            (std::vector<std::string>{"sfx_button_normal", "voice_fantastic_f"}));
  EXPECT_EQ(audio().events().back().kind, Kind::OneShot);
  // The true passed to Play_VOICE shows up as the source's loop flag, while the clip still goes
  // out as a OneShot.
  EXPECT_TRUE(sfx.audioSrcDefault->loop);
}

}  // namespace
}  // namespace mk::stagetest
