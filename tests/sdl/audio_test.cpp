#include "engine/audio/audio.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/log.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene.h"
#include "engine/sdl/front_end.h"
#include "engine/sdl/sdl_audio.h"
#include "engine/synth/sound_synth.h"
#include "engine/world.h"
#include "sdl_fixture.h"

namespace mk::sdltest {
namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value, 1);
  }
  ~ScopedEnv() {
    if (old_.empty())
      unsetenv(name_);
    else
      setenv(name_, old_.c_str(), 1);
  }

 private:
  const char* name_;
  std::string old_;
};

TEST(SdlAudio, WithoutADeviceTheGameRunsSilently) {
  ScopedEnv noDevice("SDL_AUDIODRIVER", "no_such_driver");
  Log log;
  SdlAudio audio(&log);
  EXPECT_FALSE(audio.active());
  EXPECT_TRUE(log.Contains("no sound"));
  // Sources still behave as sources: the game's checks of isPlaying stay meaningful.
  audio.Play(1, "bgm_bgm", true, 1);
  EXPECT_TRUE(audio.IsPlaying(1));
  audio.PlayOneShot(1, "sfx_hit1", 1);
  audio.SetVolume(1, 0.5f);
  audio.Stop(1);
  EXPECT_FALSE(audio.IsPlaying(1));

  // Through the engine: a source on a scene object plays into the silent backend.
  World world{WorldOptions{.deviceId = "d", .seed = 1, .inMemoryPreferences = true}};
  Engine engine(world);
  engine.SetAudio(&audio);
  engine.RegisterScene("S", [](Scene& s) {
    auto music = s.NewDetached("Music");
    auto& src = music->AddComponent<AudioSource>();
    src.clip = "bgm_battle1";
    src.loop = true;
    src.playOnAwake = true;
    s.Attach(std::move(music));
  });
  engine.LoadScene("S");
  engine.RunFrames(3);
  EXPECT_TRUE(engine.scene()->Find("Music")->GetComponent<AudioSource>()->isPlaying());
  engine.SetAudio(nullptr);
}

TEST(SdlAudio, SwitchedOffOpensNothing) {
  SdlAudio audio(nullptr, {.enabled = false});
  EXPECT_FALSE(audio.active());
  EXPECT_EQ(audio.clipCount(), 0u);
}

class MixerTest : public ::testing::Test {
 protected:
  ScopedEnv dummy{"SDL_AUDIODRIVER", "dummy"};
  Log log;
};

TEST_F(MixerTest, EveryClipOfTheGameIsReadyAndPlays) {
  const auto start = std::chrono::steady_clock::now();
  SdlAudio audio(&log, {.audioRoot = FreshDir("no_audio")});
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ASSERT_TRUE(audio.active()) << log.Recent().back();
  RecordProperty("startup_seconds", std::to_string(seconds));
  for (ClipKind kind : {ClipKind::Sfx, ClipKind::Voice}) {
    for (int tag = 0; tag < SoundSynth::TagCount(kind); ++tag) {
      const std::string name = SoundSynth::ClipName(kind, tag);
      EXPECT_EQ(audio.ClipSource(name), "synth") << name;
    }
  }
  EXPECT_FALSE(audio.HasClip("bgm_battle1"));  // music waits until it is played
  audio.Play(7, "bgm_battle1", true, 0.8f);
  EXPECT_EQ(audio.ClipSource("bgm_battle1"), "synth");
  audio.Play(8, "sfx_level_up", false, 1);
  EXPECT_TRUE(audio.IsPlaying(7));
  EXPECT_TRUE(audio.IsPlaying(8));
  audio.Stop(8);
  EXPECT_FALSE(audio.IsPlaying(8));
  EXPECT_TRUE(audio.IsPlaying(7));        // each source has its own channel
  audio.Play(7, "bgm_shop", true, 0.8f);  // a new clip on a source replaces the old
  EXPECT_TRUE(audio.IsPlaying(7));
  audio.Play(9, "no_such_clip", false, 1);
  EXPECT_FALSE(audio.IsPlaying(9));
  audio.Stop(7);
  EXPECT_FALSE(audio.IsPlaying(7));
}

// In a window the sounds are made once its first frame is shown, not before it; one played
// before that is made when it is played.
TEST_F(MixerTest, AWindowMakesItsSoundsOnceItsFirstFrameIsShown) {
  World world{WorldOptions{.deviceId = "d", .seed = 1, .inMemoryPreferences = true}};
  Engine engine(world);
  engine.RegisterScene("Scene Test", {});
  engine.LoadScene("Scene Test");
  FrontEndOptions o;
  o.audio.audioRoot = FreshDir("no_audio");
  SdlFrontEnd fe(engine, o);
  SdlAudio& audio = fe.audio();
  ASSERT_TRUE(audio.active()) << log.Recent().back();
  EXPECT_EQ(audio.clipCount(), 0u);
  audio.PlayOneShot(1, "sfx_level_up", 1);
  EXPECT_EQ(audio.clipCount(), 1u);
  fe.Tick(engine.frameSeconds());
  ASSERT_EQ(fe.presents(), 1u);
  for (ClipKind kind : {ClipKind::Sfx, ClipKind::Voice})
    for (int tag = 0; tag < SoundSynth::TagCount(kind); ++tag)
      EXPECT_TRUE(audio.HasClip(SoundSynth::ClipName(kind, tag)));
}

TEST_F(MixerTest, ARecordedFileWinsOverTheSynthesizer) {
  const auto dir = FreshDir("audio");
  PcmClip clip;
  clip.samples.assign(4410, 1000);
  const auto wav = EncodeWav(clip);
  std::ofstream(dir / "sfx_hit1.wav", std::ios::binary)
      .write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
  std::ofstream(dir / "sfx_hit2.wav") << "not a sound";  // unreadable: the synthesizer steps in
  SdlAudio audio(&log, {.audioRoot = dir});
  ASSERT_TRUE(audio.active());
  EXPECT_EQ(audio.ClipSource("sfx_hit1"), "file");
  EXPECT_EQ(audio.ClipSource("sfx_hit2"), "synth");
  EXPECT_TRUE(log.Contains("sfx_hit2.wav"));
  // A clip name that could leave the folder is never opened as a path.
  std::ofstream(dir.parent_path() / "outside.wav", std::ios::binary)
      .write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
  audio.Play(3, "../outside", false, 1);
  EXPECT_FALSE(audio.IsPlaying(3));
  EXPECT_EQ(audio.ClipSource("../outside"), "");
}

}  // namespace
}  // namespace mk::sdltest
