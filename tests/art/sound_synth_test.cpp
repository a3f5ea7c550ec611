/*
 * Checks the synthesizer's rendered clips by measurable properties such as length, peak, pitch and
 * loop size, and the WAV encoder by its bytes. Tag numbers and clip names are first tied to the
 * game's enumerations, and the later tests address clips by those numbers. Small helpers measure a
 * clip's peak and pitch period and read header fields. With MURKHOLD_TEST_WITH_SDL defined, a
 * rendered clip also makes the round trip through SDL's own WAV loader.
 */
#include "engine/synth/sound_synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "records/qm_const.h"
#include "records/sound_tags.h"

#ifdef MURKHOLD_TEST_WITH_SDL
#include <SDL.h>
#endif

namespace mk {
namespace {

// Samples are widened to int before abs, so -32768 counts as 32768 rather than overflowing 16
// bits. An empty clip gives 0.
int Peak(const PcmClip& c) {
  int peak = 0;
  for (int16_t s : c.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  return peak;
}

// Reads a little-endian number of up to four bytes: 22 56 00 00 in hex becomes 0x5622, which is
// 22050. The caller keeps the range inside the buffer.
uint32_t Le(const std::vector<uint8_t>& b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v |= uint32_t{b[at + static_cast<size_t>(i)]} << (8 * i);
  return v;
}

TEST(SoundSynth, TagNamesFollowTheGameEnumerations) {
  // Each count must be the last enumerator plus one, so adding a tag after the last one means
  // changing these lines along with the synthesizer's tables.
  EXPECT_EQ(SoundSynth::TagCount(ClipKind::Sfx), static_cast<int>(SFX_TAG::UPGRADE_SUCCESS) + 1);
  EXPECT_EQ(SoundSynth::TagCount(ClipKind::Voice),
            static_cast<int>(VOICE_TAG::NOT_ENOUGH_RUBY_F) + 1);
  EXPECT_EQ(SoundSynth::TagCount(ClipKind::Music), static_cast<int>(BGM_TAG::NPC) + 1);
  const struct {
    ClipKind kind;
    int tag;
    const char* name;
  } cases[] = {
      {ClipKind::Sfx, static_cast<int>(SFX_TAG::ACHIEVEMENT), "ACHIEVEMENT"},
      {ClipKind::Sfx, static_cast<int>(SFX_TAG::EQUIP_MIXER_LONG), "EQUIP_MIXER_LONG"},
      {ClipKind::Sfx, static_cast<int>(SFX_TAG::HIT1), "HIT1"},
      {ClipKind::Sfx, static_cast<int>(SFX_TAG::HIT_RED), "HIT_RED"},
      {ClipKind::Sfx, static_cast<int>(SFX_TAG::UPGRADE_FAIL), "UPGRADE_FAIL"},
      {ClipKind::Voice, static_cast<int>(VOICE_TAG::NO_PROBLEM), "NO_PROBLEM"},
      {ClipKind::Voice, static_cast<int>(VOICE_TAG::FANTASTIC_F), "FANTASTIC_F"},
      {ClipKind::Voice, static_cast<int>(VOICE_TAG::NOT_ENOUGH_GOLD), "NOT_ENOUGH_GOLD"},
      {ClipKind::Music, static_cast<int>(BGM_TAG::BATTLE_BOSS), "BATTLE_BOSS"},
      {ClipKind::Music, static_cast<int>(BGM_TAG::SHOP), "SHOP"},
  };
  for (const auto& c : cases) EXPECT_EQ(SoundSynth::TagName(c.kind, c.tag), c.name);
  EXPECT_EQ(SoundSynth::ClipName(ClipKind::Voice, 11), "voice_not_enough_gold_f");
  // The 38 effects use tags 0 to 37, so 38 is the first unknown one and has an empty name.
  EXPECT_EQ(SoundSynth::ClipName(ClipKind::Sfx, 38), "");
  EXPECT_EQ(SoundSynth::ClipNames().size(), 38u + 14u + 8u);
}

TEST(SoundSynth, EveryEffectAndVoiceIsAShortAudibleClip) {
  const SoundSynth synth;
  for (ClipKind kind : {ClipKind::Sfx, ClipKind::Voice})
    for (int tag = 0; tag < SoundSynth::TagCount(kind); ++tag) {
      SCOPED_TRACE(SoundSynth::ClipName(kind, tag));
      const PcmClip clip = kind == ClipKind::Sfx ? synth.RenderSfx(tag) : synth.RenderVoice(tag);
      EXPECT_EQ(clip.sampleRate, 44100);
      EXPECT_EQ(clip.channels, 1);
      // At 44100 Hz these bounds allow clips of more than 882 and fewer than 132300 samples.
      EXPECT_GT(clip.seconds(), 0.02);
      EXPECT_LT(clip.seconds(), 3.0);
      EXPECT_GT(Peak(clip), 3000);
      EXPECT_LT(Peak(clip), 32767);  // limited below full scale
    }
}

// An unknown tag number yields a clip without samples, while an unknown name yields no clip at
// all. Each upper number is the first past its kind's range. "HIT1" fails because clip names are
// lower case with a kind prefix, as in "sfx_hit1".
TEST(SoundSynth, UnknownTagsGiveEmptyClips) {
  const SoundSynth synth;
  EXPECT_TRUE(synth.RenderSfx(-1).samples.empty());
  EXPECT_TRUE(synth.RenderSfx(38).samples.empty());
  EXPECT_TRUE(synth.RenderVoice(14).samples.empty());
  EXPECT_TRUE(synth.RenderMusic(8).samples.empty());
  EXPECT_FALSE(synth.RenderClip("sfx_nothing").has_value());
  EXPECT_FALSE(synth.RenderClip("HIT1").has_value());
}

// The fundamental period (in samples) of the loudest stretch of a clip: the first lag whose
// autocorrelation comes close to the best one.
int PitchPeriod(const PcmClip& c) {
  // About 46 ms at 44100 Hz, long enough to hold several periods of even the longest lag tried
  // below.
  const size_t win = 2048;
  size_t best = 0;
  double bestEnergy = -1;
  for (size_t at = 0; at + win < c.samples.size(); at += 256) {
    double e = 0;
    for (size_t i = at; i < at + win; ++i) e += double(c.samples[i]) * c.samples[i];
    if (e > bestEnergy) {
      bestEnergy = e;
      best = at;
    }
  }
  std::vector<double> corr(600, 0.0);
  double top = 0;
  // At 44100 Hz, lags 80 to 599 cover pitches from about 551 Hz down to 74 Hz.
  for (int lag = 80; lag < 600; ++lag) {
    // Both factors stay inside the window, so a longer lag sums fewer products: 1968 at lag 80,
    // 1449 at lag 599. This tilts the result slightly towards shorter periods.
    for (size_t i = best; i + static_cast<size_t>(lag) < best + win; ++i)
      corr[static_cast<size_t>(lag)] +=
          double(c.samples[i]) * c.samples[i + static_cast<size_t>(lag)];
    top = std::max(top, corr[static_cast<size_t>(lag)]);
  }
  // Multiples of the true period correlate almost as well, so taking the first local peak within
  // 80% of the best avoids reporting an octave too low. The bounds leave out lags 80 and 599,
  // which lack a computed neighbour on one side.
  for (int lag = 81; lag < 599; ++lag) {
    const double v = corr[static_cast<size_t>(lag)];
    if (v >= 0.8 * top && v >= corr[static_cast<size_t>(lag - 1)] &&
        v >= corr[static_cast<size_t>(lag + 1)])
      return lag;
  }
  // Zero means no peak qualified; the pitch test asserts against it before comparing.
  return 0;
}

TEST(SoundSynth, TheSecondVoiceSpeaksHigher) {
  const SoundSynth synth;
  for (int tag : {0, 2, 10}) {  // IMPOSSIBLE, NEGATIVE, NOT_ENOUGH_GOLD and their _F partners
    const int low = PitchPeriod(synth.RenderVoice(tag));
    const int high = PitchPeriod(synth.RenderVoice(tag + 1));
    ASSERT_GT(low, 0);
    ASSERT_GT(high, 0);
    // The partner's period must be under 70% of the first voice's, so its pitch is more than 1.43
    // times as high. A period of 300 samples would need a partner below 210.
    EXPECT_LT(high * 10, low * 7) << SoundSynth::ClipName(ClipKind::Voice, tag);
  }
}

TEST(SoundSynth, MusicLoopsAWholeNumberOfBars) {
  const SoundSynth synth;
  for (int tag = 0; tag < SoundSynth::TagCount(ClipKind::Music); ++tag) {
    SCOPED_TRACE(SoundSynth::ClipName(ClipKind::Music, tag));
    const PcmClip clip = synth.RenderMusic(tag);
    EXPECT_EQ(clip.channels, 2);
    EXPECT_GE(clip.seconds(), 20.0);
    EXPECT_LE(clip.seconds(), 40.0);
    ASSERT_GT(clip.bars, 0);
    ASSERT_GT(clip.framesPerBar, 0);
    // The length must be exact to the frame, or each repeat of the loop would drift off the beat.
    EXPECT_EQ(clip.frames(),
              static_cast<size_t>(clip.bars) * static_cast<size_t>(clip.framesPerBar));
    EXPECT_GT(Peak(clip), 8000);
    // Notes ringing past the end continue at the start: the first moment is not silence.
    int head = 0;
    // The samples are interleaved stereo, so 64 of them are the first 32 frames.
    for (size_t i = 0; i < 64; ++i)
      head = std::max(head, std::abs(static_cast<int>(clip.samples[i])));
    EXPECT_GT(head, 0);
  }
}

TEST(SoundSynth, RenderingIsDeterministicAndTagsDiffer) {
  const SoundSynth synth;
  // The same synth object renders twice, so state carried over from one render to the next would
  // show up here.
  EXPECT_EQ(synth.RenderMusic(1).samples, synth.RenderMusic(1).samples);
  EXPECT_NE(synth.RenderMusic(1).samples, synth.RenderMusic(2).samples);
  // Rendering by number and by clip name must reach the same sound.
  EXPECT_EQ(synth.RenderSfx(23).samples, synth.RenderClip("sfx_hit1")->samples);
  EXPECT_NE(synth.RenderSfx(23).samples, synth.RenderSfx(24).samples);
  EXPECT_EQ(synth.RenderVoice(9).samples, synth.RenderClip("voice_fantastic_f")->samples);
}

TEST(Wav, HeaderDescribesTheSamples) {
  PcmClip clip;
  clip.sampleRate = 22050;
  clip.channels = 2;
  clip.samples = {0, 1, -1, 32767, -32767, 1234};
  const std::vector<uint8_t> wav = EncodeWav(clip);
  // The canonical header takes 44 bytes, and six 16-bit samples take 12.
  ASSERT_EQ(wav.size(), 44u + 12u);
  EXPECT_EQ(0, std::memcmp(wav.data(), "RIFF", 4));
  // The RIFF size leaves out its own eight-byte chunk header: 56 - 8 = 48.
  EXPECT_EQ(Le(wav, 4, 4), wav.size() - 8);
  EXPECT_EQ(0, std::memcmp(wav.data() + 8, "WAVEfmt ", 8));
  EXPECT_EQ(Le(wav, 16, 4), 16u);
  EXPECT_EQ(Le(wav, 20, 2), 1u);  // PCM
  EXPECT_EQ(Le(wav, 22, 2), 2u);
  EXPECT_EQ(Le(wav, 24, 4), 22050u);
  // Bytes per second: the sample rate times two channels times two bytes. The block size checked
  // next is the same product without the rate.
  EXPECT_EQ(Le(wav, 28, 4), 22050u * 4);
  EXPECT_EQ(Le(wav, 32, 2), 4u);
  EXPECT_EQ(Le(wav, 34, 2), 16u);
  EXPECT_EQ(0, std::memcmp(wav.data() + 36, "data", 4));
  EXPECT_EQ(Le(wav, 40, 4), 12u);
  // Offset 8 into the data is the fifth sample. The cast brings back the sign: 0x8001 reads as
  // -32767.
  EXPECT_EQ(static_cast<int16_t>(Le(wav, 44 + 8, 2)), -32767);
}

#ifdef MURKHOLD_TEST_WITH_SDL
TEST(Wav, SdlLoadsARenderedClip) {
  const SoundSynth synth;
  const PcmClip clip = synth.RenderSfx(34);
  const std::vector<uint8_t> wav = EncodeWav(clip);
  SDL_AudioSpec audio;
  Uint8* buf = nullptr;
  Uint32 len = 0;
  // SDL reads straight from the wav vector, which must therefore outlive this call. The argument 1
  // makes SDL close the stream itself, but the returned buffer is ours to release with
  // SDL_FreeWAV.
  ASSERT_NE(SDL_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1, &audio,
                           &buf, &len),
            nullptr)
      << SDL_GetError();
  EXPECT_EQ(audio.freq, 44100);
  EXPECT_EQ(audio.channels, 1);
  EXPECT_EQ(audio.format, AUDIO_S16LSB);
  // SDL reports the length in bytes, two for each mono sample.
  EXPECT_EQ(len, clip.samples.size() * 2);
  EXPECT_EQ(0, std::memcmp(buf, clip.samples.data(), len));
  SDL_FreeWAV(buf);
}
#endif

}  // namespace
}  // namespace mk
