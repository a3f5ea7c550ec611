/*
 * Turns a sound tag or a clip name into PCM samples, and PCM into the bytes of a WAV file. The
 * name tables decide what exists: a tag is an index into the table of its kind, the table size is
 * the tag count, and a clip name is a prefix plus the lower-cased entry. The render methods make a
 * clip, stamp it with the synth's sample rate and let the renderer for that kind fill it. The
 * sample rate is the only state, so calls may come in any order and do not affect one another.
 */
#include "engine/synth/sound_synth.h"

#include <array>

#include "engine/synth/synth_parts.h"

namespace mk {
namespace {

// The values of the game's sound enumerations, in order.
constexpr std::array<std::string_view, 38> kSfxNames = {"ACHIEVEMENT",
                                                        "BUTTON_HAMMER",
                                                        "BUTTON_LIGHT",
                                                        "BUTTON_NORMAL",
                                                        "DISCARD",
                                                        "SLIDE_METALWINDOW",
                                                        "SLIDE_WOODSHORT",
                                                        "SLIDE_WOODWINDOW",
                                                        "EQUIP_ARMOR",
                                                        "EQUIP_BELT_BOOTS",
                                                        "EQUIP_GENERAL",
                                                        "EQUIP_GLOVES_WRIST",
                                                        "EQUIP_HELMET",
                                                        "EQUIP_MIXER_LONG",
                                                        "EQUIP_MIXER_SHORT",
                                                        "EQUIP_RING",
                                                        "EQUIP_SHOULDER_NECK",
                                                        "EQUIP_WEAPON1",
                                                        "EQUIP_WEAPON2",
                                                        "EVENT1",
                                                        "EVENT2",
                                                        "GOLD_EARN",
                                                        "GOLD_SPEND",
                                                        "HIT1",
                                                        "HIT2",
                                                        "HIT3",
                                                        "HIT4",
                                                        "HIT5",
                                                        "HIT6",
                                                        "HIT7",
                                                        "HIT_BLUE",
                                                        "HIT_GREEN",
                                                        "HIT_PURPLE",
                                                        "HIT_RED",
                                                        "LEVEL_UP",
                                                        "SALVAGE",
                                                        "UPGRADE_FAIL",
                                                        "UPGRADE_SUCCESS"};
// Order matters beyond the spelling: the voice renderer picks its words by tag / 2, so partners
// must sit at an even index and the odd one after it. Its higher voice is chosen by the "_F"
// ending of the entry, not by the index.
constexpr std::array<std::string_view, 14> kVoiceNames = {
    "IMPOSSIBLE",        "IMPOSSIBLE_F",        "NEGATIVE",        "NEGATIVE_F",
    "INVENTORY_IS_FULL", "INVENTORY_IS_FULL_F", "NO_MORE_SPACE",   "NO_MORE_SPACE_F",
    "NO_PROBLEM",        "FANTASTIC_F",         "NOT_ENOUGH_GOLD", "NOT_ENOUGH_GOLD_F",
    "NOT_ENOUGH_RUBY",   "NOT_ENOUGH_RUBY_F"};
// Tag 0 yields the clip name "bgm_bgm", since the prefix is added to the table entry whatever it
// says.
constexpr std::array<std::string_view, 8> kBgmNames = {
    "BGM", "BATTLE1", "BATTLE2", "BATTLE3", "BATTLE4", "BATTLE_BOSS", "SHOP", "NPC"};

// The sign is tested before the cast, because -1 as size_t would become a huge index. The returned
// view points at a string literal, so it stays valid for the whole run.
template <size_t N>
std::string_view Lookup(const std::array<std::string_view, N>& names, int tag) {
  return tag >= 0 && tag < static_cast<int>(N) ? names[static_cast<size_t>(tag)]
                                               : std::string_view{};
}

std::string_view Prefix(ClipKind kind) {
  switch (kind) {
    case ClipKind::Sfx:
      return "sfx_";
    case ClipKind::Voice:
      return "voice_";
    default:
      return "bgm_";
  }
}

// Shifting puts the low byte first whatever the byte order of the machine. With 4 bytes, 44100
// (0xAC44) becomes 44 AC 00 00. `bytes` must not exceed 4, as a shift by 32 or more is undefined
// for a 32-bit value.
void PutLe(std::vector<uint8_t>& out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

}  // namespace

std::vector<uint8_t> EncodeWav(const PcmClip& clip) {
  // A channel count of zero or less is written as mono, which keeps the byte rate and the frame
  // size in the header from becoming zero or nonsense.
  const uint32_t channels = static_cast<uint32_t>(clip.channels > 0 ? clip.channels : 1);
  const uint32_t dataBytes = static_cast<uint32_t>(clip.samples.size() * 2);
  std::vector<uint8_t> out;
  out.reserve(44 + dataBytes);
  out.insert(out.end(), {'R', 'I', 'F', 'F'});
  // The RIFF size counts what follows this field, so it is the 44 header bytes less the first 8,
  // plus the data. 100 mono samples give 200 data bytes, a value of 236 here and a file of 244
  // bytes.
  PutLe(out, 36 + dataBytes, 4);
  out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  // Size of the format block that follows: 2 + 2 + 4 + 4 + 2 + 2 bytes. A field added below has to
  // be counted here, in the 36 above and in the reserve.
  PutLe(out, 16, 4);
  PutLe(out, 1, 2);  // PCM
  PutLe(out, channels, 2);
  PutLe(out, static_cast<uint32_t>(clip.sampleRate), 4);
  PutLe(out, static_cast<uint32_t>(clip.sampleRate) * channels * 2, 4);  // bytes per second
  PutLe(out, channels * 2, 2);                                           // bytes per frame
  PutLe(out, 16, 2);
  out.insert(out.end(), {'d', 'a', 't', 'a'});
  PutLe(out, dataBytes, 4);
  // The cast keeps the two's complement bits, so -1 is stored as FF FF.
  for (int16_t s : clip.samples) PutLe(out, static_cast<uint16_t>(s), 2);
  return out;
}

// A rate of zero or less falls back to 44100, because the renderers divide by it.
SoundSynth::SoundSynth(int sampleRate) : sampleRate_(sampleRate > 0 ? sampleRate : 44100) {}

PcmClip SoundSynth::RenderSfx(int tag) const {
  PcmClip clip;
  clip.sampleRate = sampleRate_;
  synth::RenderSfxInto(tag, sampleRate_, clip);
  return clip;
}

// For an unknown tag the voice renderer returns before touching the clip, so the ignored result
// still leaves a clip with the right rate and no samples. The renderer does not write the rate
// itself, which is why it is set here.
PcmClip SoundSynth::RenderVoice(int tag) const {
  PcmClip clip;
  clip.sampleRate = sampleRate_;
  synth::RenderVoiceInto(tag, sampleRate_, clip);
  return clip;
}

PcmClip SoundSynth::RenderMusic(int tag) const {
  PcmClip clip;
  clip.sampleRate = sampleRate_;
  synth::RenderMusicInto(tag, sampleRate_, clip);
  return clip;
}

// Searches by building the name of one tag after another, so it accepts exactly what ClipName
// produces: "sfx_hit1" matches, "SFX_HIT1" does not. An unknown or empty name gives nullopt, which
// differs from the empty clip of an unknown tag.
std::optional<PcmClip> SoundSynth::RenderClip(std::string_view clipName) const {
  for (ClipKind kind : {ClipKind::Sfx, ClipKind::Voice, ClipKind::Music})
    for (int tag = 0; tag < TagCount(kind); ++tag)
      if (ClipName(kind, tag) == clipName) {
        if (kind == ClipKind::Sfx) return RenderSfx(tag);
        if (kind == ClipKind::Voice) return RenderVoice(tag);
        return RenderMusic(tag);
      }
  return std::nullopt;
}

std::string_view SoundSynth::TagName(ClipKind kind, int tag) {
  switch (kind) {
    case ClipKind::Sfx:
      return Lookup(kSfxNames, tag);
    case ClipKind::Voice:
      return Lookup(kVoiceNames, tag);
    default:
      return Lookup(kBgmNames, tag);
  }
}

// Upper bound for the loops over tags, and the range check of the voice renderer. Valid tags run
// from 0 to one less than this.
int SoundSynth::TagCount(ClipKind kind) {
  switch (kind) {
    case ClipKind::Sfx:
      return static_cast<int>(kSfxNames.size());
    case ClipKind::Voice:
      return static_cast<int>(kVoiceNames.size());
    default:
      return static_cast<int>(kBgmNames.size());
  }
}

std::string SoundSynth::ClipName(ClipKind kind, int tag) {
  const std::string_view name = TagName(kind, tag);
  // Checked before the prefix is added; otherwise an unknown tag would come out as a bare "sfx_".
  if (name.empty()) return {};
  std::string out(Prefix(kind));
  // Only A to Z are changed, without consulting the locale, so digits and underscores pass through
  // and names are the same on any machine.
  for (char c : name) out.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
  return out;
}

// The list runs through effects, voices and music in turn, so a position in it is not a tag:
// "voice_impossible" has tag 0 but follows the 38 effects at index 38.
std::vector<std::string> SoundSynth::ClipNames() {
  std::vector<std::string> out;
  for (ClipKind kind : {ClipKind::Sfx, ClipKind::Voice, ClipKind::Music})
    for (int tag = 0; tag < TagCount(kind); ++tag) out.push_back(ClipName(kind, tag));
  return out;
}

}  // namespace mk
