#pragma once
// Chiptune sound for every sound tag when no recorded clip exists: effects, short voice
// blips and looping music, rendered to 16-bit PCM and wrapped as WAV in memory (the front end
// hands the bytes to its mixer). Deterministic: a tag always renders the same samples.
//
// Tags are plain integers with the values of the game's enumerations (effects, voices,
// music); the name tables below spell them, and clip names are "sfx_", "voice_" or "bgm_"
// followed by the lower-case tag name ("sfx_hit1", "voice_not_enough_gold_f", "bgm_battle1").
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mk {

struct PcmClip {
  int sampleRate = 44100;
  int channels = 1;
  std::vector<int16_t> samples;  // interleaved by channel
  // Music loops as a whole: `bars` bars of `framesPerBar` frames each. 0 for effects.
  int bars = 0;
  int framesPerBar = 0;

  size_t frames() const {
    return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0;
  }
  double seconds() const {
    return sampleRate > 0 ? static_cast<double>(frames()) / sampleRate : 0.0;
  }
};

// A complete RIFF/WAVE file (PCM, 16 bit little-endian).
std::vector<uint8_t> EncodeWav(const PcmClip& clip);

enum class ClipKind { Sfx, Voice, Music };

class SoundSynth {
 public:
  explicit SoundSynth(int sampleRate = 44100);

  // An unknown tag gives an empty clip.
  PcmClip RenderSfx(int tag) const;
  // Tags whose name ends in "_F" speak in the higher second voice.
  PcmClip RenderVoice(int tag) const;
  // 20-40 s, a whole number of bars, stereo; notes that ring past the end wrap to the start,
  // so the clip loops without a seam.
  PcmClip RenderMusic(int tag) const;
  std::optional<PcmClip> RenderClip(std::string_view clipName) const;

  // Tag names ("HIT1", "NOT_ENOUGH_GOLD_F", "BATTLE_BOSS"); empty for an unknown tag.
  static std::string_view TagName(ClipKind kind, int tag);
  static int TagCount(ClipKind kind);
  // "sfx_hit1"; empty for an unknown tag.
  static std::string ClipName(ClipKind kind, int tag);
  static std::vector<std::string> ClipNames();

  int sampleRate() const { return sampleRate_; }

 private:
  int sampleRate_;
};

}  // namespace mk
