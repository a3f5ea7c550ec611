// Sound effects: each tag is a handful of tones (blips, sweeps, noise bursts).
#include <algorithm>
#include <utility>
#include <vector>

#include "engine/synth/synth_parts.h"

namespace mk::synth {
namespace {

// Collects tones with their start frames and then mixes them into one mono clip. Tones are added
// and adjusted first; Into renders whatever the list holds when it is called.
class Sfx {
 public:
  explicit Sfx(int sampleRate) : sr_(sampleRate) {}

  // A tone at `at` seconds, held for `len` seconds; it decays to silence unless `hold`.
  Tone& Add(double at, Wave wave, double midi, double len, double volume, bool hold = false) {
    Tone t;
    t.wave = wave;
    t.midi = midi;
    t.length = Frames(len, sr_);
    t.attack = Frames(0.002, sr_);
    t.release = Frames(0.03, sr_);
    t.volume = volume;
    // Decay spans the whole length and ends at zero, so the tone fades from its first moment. With
    // hold, the Tone defaults for decay and sustain stay in force.
    if (!hold) {
      t.decay = t.length;
      t.sustain = 0.0;
    }
    tones_.push_back({Frames(at, sr_), t});
    // The reference points into the vector, and the next Add may move the elements, so callers
    // must finish changing a tone before adding another.
    return tones_.back().second;
  }
  // The pitch glides between two MIDI numbers, while the fade is the one Add sets up.
  Tone& Sweep(double at, Wave wave, double from, double to, double len, double volume) {
    Tone& t = Add(at, wave, from, len, volume);
    t.midiEnd = to;
    return t;
  }
  // Notes one after another, `step` seconds apart.
  void Arpeggio(double at, Wave wave, std::initializer_list<double> notes, double step, double len,
                double volume, double duty = 0.5) {
    double t = at;
    for (double n : notes) {
      // Notes overlap when len exceeds step: with step 0.07 and len 0.09 the second note starts
      // 0.02 s before the first one's length is over.
      Add(t, wave, n, len, volume).duty = duty;
      t += step;
    }
  }

  void Into(PcmClip& out) const {
    // Tones may be added in any order and an early one can outlast a later one, so the end is the
    // maximum over the list. For tag 0 that is 0.21 + 0.45 + 0.03 = 0.69 s, plus 0.01 s of room.
    // An empty list still gives that 0.01 s, as silence.
    int64_t end = 0;
    for (const auto& [start, t] : tones_)
      end = std::max<int64_t>(end, start + t.length + t.release);
    Bus bus(static_cast<size_t>(end + Frames(0.01, sr_)), 1, false);
    // The seeds start from a constant and follow the order of the list, so a tag gets the same
    // ones on every call, but reordering its tones in Build changes them.
    uint32_t seed = 0x2A5;
    for (const auto& [start, t] : tones_) Render(bus, start, t, sr_, seed += 0x1F3);
    Smooth(bus, 0.6, false);
    out.channels = 1;
    out.samples = ToPcm(bus);
  }

 private:
  int sr_;
  std::vector<std::pair<int64_t, Tone>> tones_;
};

using W = Wave;

// Adds the tones of one tag. Times and lengths are in seconds and pitches are MIDI numbers, where
// 12 is an octave and fractions are allowed. The case numbers are the tag values, so they have to
// stay in step with the tag list.
void Build(int tag, Sfx& s) {
  switch (tag) {
    case 0:  // ACHIEVEMENT: a bright rising arpeggio that rings out
      s.Arpeggio(0, W::Square, {72, 76, 79}, 0.07, 0.09, 0.22);
      // Three steps of 0.07 put this note at 0.21, where the arpeggio's next one would fall.
      s.Add(0.21, W::Square, 84, 0.45, 0.22).vibratoDepth = 0.3;
      // The same climb an octave higher, 0.03 s late and at a third of the volume, which sounds
      // like a glittering echo.
      s.Arpeggio(0.03, W::Square, {84, 88, 91, 96}, 0.07, 0.08, 0.07, 0.125);
      break;
    case 1:  // BUTTON_HAMMER
      s.Add(0, W::Noise, 60, 0.05, 0.35);
      s.Sweep(0, W::Square, 45, 31, 0.09, 0.28);
      s.Add(0.005, W::MetalNoise, 86, 0.04, 0.14);
      break;
    case 2:  // BUTTON_LIGHT
      s.Add(0, W::Square, 88, 0.03, 0.18).duty = 0.25;
      break;
    case 3:  // BUTTON_NORMAL
      s.Sweep(0, W::Square, 79, 84, 0.045, 0.2);
      s.Add(0, W::Triangle, 60, 0.03, 0.25);
      break;
    case 4:  // DISCARD
      s.Sweep(0, W::Square, 72, 48, 0.22, 0.2).duty = 0.25;
      s.Sweep(0, W::Noise, 72, 52, 0.18, 0.12);
      break;
    case 5: {  // SLIDE_METALWINDOW
      Tone& n = s.Sweep(0, W::MetalNoise, 80, 92, 0.35, 0.12);
      // Attack is in frames here, not seconds: 4000 frames are about 0.083 s at 48000 Hz. It
      // replaces the 0.002 s of Add, so the noise swells instead of clicking.
      n.attack = 4000;
      s.Add(0.1, W::Square, 96, 0.25, 0.05).duty = 0.125;
      s.Add(0.33, W::Triangle, 50, 0.06, 0.3);
      break;
    }
    case 6:  // SLIDE_WOODSHORT
      s.Add(0, W::Noise, 50, 0.035, 0.3);
      s.Add(0.06, W::Noise, 46, 0.045, 0.24);
      s.Sweep(0, W::Triangle, 45, 40, 0.07, 0.3);
      break;
    case 7: {  // SLIDE_WOODWINDOW
      Tone& n = s.Sweep(0, W::Noise, 54, 62, 0.3, 0.15);
      n.attack = 2200;
      // The thud and the knock start at 0.3, just as the sliding noise reaches its end.
      s.Sweep(0.3, W::Triangle, 42, 36, 0.1, 0.38);
      s.Add(0.3, W::Noise, 48, 0.05, 0.25);
      break;
    }
    case 8:  // EQUIP_ARMOR
      s.Add(0, W::MetalNoise, 90, 0.14, 0.2);
      // Two pitches 1.3 semitones apart clash, which gives the clang its metallic roughness.
      s.Add(0, W::Square, 67, 0.18, 0.1).duty = 0.25;
      s.Add(0, W::Square, 68.3, 0.18, 0.1).duty = 0.25;
      s.Add(0, W::Noise, 60, 0.05, 0.2);
      break;
    case 9:  // EQUIP_BELT_BOOTS
      s.Add(0, W::Noise, 45, 0.06, 0.3);
      s.Sweep(0, W::Triangle, 38, 33, 0.09, 0.42);
      break;
    case 10:  // EQUIP_GENERAL
      s.Add(0, W::Square, 76, 0.05, 0.17).duty = 0.25;
      s.Add(0.05, W::Square, 83, 0.09, 0.14).duty = 0.25;
      break;
    case 11: {  // EQUIP_GLOVES_WRIST
      Tone& n = s.Sweep(0, W::Noise, 66, 56, 0.1, 0.18);
      n.attack = 400;
      s.Add(0.02, W::Triangle, 50, 0.05, 0.22);
      break;
    }
    case 12:  // EQUIP_HELMET
      s.Add(0, W::MetalNoise, 95, 0.09, 0.2);
      // The two squares lie 0.4 semitones apart, roughly 18 Hz at standard tuning, so the ring
      // beats audibly.
      s.Add(0, W::Square, 79, 0.28, 0.09).duty = 0.25;
      s.Add(0, W::Square, 79.4, 0.28, 0.09).duty = 0.125;
      s.Add(0, W::Triangle, 55, 0.05, 0.3);
      break;
    case 13:  // EQUIP_MIXER_LONG: a magical shimmer
      s.Arpeggio(0, W::Square, {72, 76, 79, 83, 84, 88, 91, 95, 96, 91, 88, 84}, 0.065, 0.12, 0.1,
                 0.125);
      // Held, so it does not fade over its length like the other tones; the long attack lets it
      // swell in under the notes.
      s.Add(0, W::MetalNoise, 100, 0.9, 0.035, true).attack = 8000;
      // Twelve notes at 0.065 s take 0.78 s, so this one follows as the thirteenth step.
      s.Add(0.78, W::Square, 96, 0.3, 0.1).vibratoDepth = 0.25;
      break;
    case 14:  // EQUIP_MIXER_SHORT
      s.Arpeggio(0, W::Square, {79, 84, 88, 91, 96}, 0.05, 0.1, 0.1, 0.125);
      s.Add(0, W::MetalNoise, 100, 0.3, 0.03);
      break;
    case 15:  // EQUIP_RING: a small bell
      s.Add(0, W::Square, 96, 0.35, 0.13);
      s.Add(0.04, W::Square, 103, 0.3, 0.08).duty = 0.25;
      break;
    case 16: {  // EQUIP_SHOULDER_NECK: a chain's jingle
      // Start times and pitches pair up by index; the uneven gaps keep the jingle from sounding
      // like a steady rhythm.
      const double at[] = {0, 0.04, 0.09, 0.13, 0.2};
      const double pitch[] = {94, 99, 96, 101, 97};
      for (int i = 0; i < 5; ++i) s.Add(at[i], W::MetalNoise, pitch[i], 0.05, 0.16);
      s.Add(0, W::Noise, 60, 0.05, 0.12);
      break;
    }
    case 17:  // EQUIP_WEAPON1: blade drawn, then a ring
      s.Sweep(0, W::Noise, 70, 96, 0.15, 0.2);
      s.Add(0.12, W::MetalNoise, 100, 0.3, 0.08);
      s.Add(0.12, W::Square, 91, 0.35, 0.06).duty = 0.125;
      break;
    case 18:  // EQUIP_WEAPON2: heavier
      s.Sweep(0, W::Noise, 60, 84, 0.2, 0.22);
      s.Sweep(0.17, W::Square, 43, 36, 0.12, 0.22);
      s.Add(0.17, W::MetalNoise, 92, 0.2, 0.09);
      break;
    case 19:  // EVENT1: a dark minor stab
      // 57, 60 and 64 form an A minor triad; the triangle below doubles its root two octaves down.
      for (double n : {57.0, 60.0, 64.0}) s.Add(0, W::Square, n, 0.7, 0.1).duty = 0.25;
      s.Add(0, W::Triangle, 33, 0.7, 0.35);
      s.Add(0, W::Noise, 55, 0.45, 0.16);
      break;
    case 20:  // EVENT2: a short fanfare
      // Held notes of 0.09 s at a spacing of 0.11 s keep the two equal pitches apart as separate
      // strikes.
      s.Add(0, W::Square, 67, 0.09, 0.18, true);
      s.Add(0.11, W::Square, 67, 0.09, 0.18, true);
      s.Add(0.22, W::Square, 72, 0.5, 0.2).vibratoDepth = 0.25;
      for (double n : {64.0, 67.0}) s.Add(0.22, W::Square, n, 0.5, 0.08).duty = 0.25;
      s.Add(0.22, W::Triangle, 48, 0.5, 0.3);
      break;
    case 21:  // GOLD_EARN: the coin
      // The first note is held at level and the second starts exactly at its end, five semitones
      // up. GOLD_SPEND uses the same shape but drops nine.
      s.Add(0, W::Square, 83, 0.06, 0.16, true);
      s.Add(0.06, W::Square, 88, 0.3, 0.16);
      break;
    case 22:  // GOLD_SPEND
      s.Add(0, W::Square, 88, 0.05, 0.15, true);
      s.Add(0.05, W::Square, 79, 0.22, 0.15);
      break;
    case 23:  // HIT1: punch
      s.Add(0, W::Noise, 55, 0.08, 0.4);
      s.Sweep(0, W::Triangle, 40, 28, 0.1, 0.4);
      break;
    case 24:  // HIT2: slash
      s.Sweep(0, W::Noise, 78, 55, 0.13, 0.36);
      break;
    case 25:  // HIT3: heavy blow
      s.Add(0, W::Noise, 45, 0.16, 0.45);
      s.Sweep(0, W::Square, 36, 24, 0.16, 0.2);
      break;
    case 26:  // HIT4: stab
      s.Add(0, W::MetalNoise, 86, 0.06, 0.22);
      s.Add(0, W::Noise, 62, 0.08, 0.32);
      break;
    case 27:  // HIT5: two quick hits
      s.Add(0, W::Noise, 60, 0.05, 0.36);
      s.Add(0.07, W::Noise, 56, 0.06, 0.36);
      s.Sweep(0.07, W::Triangle, 40, 30, 0.07, 0.3);
      break;
    case 28:  // HIT6: crunch
      s.Sweep(0, W::Noise, 52, 40, 0.2, 0.42);
      s.Add(0, W::Square, 31, 0.1, 0.18);
      break;
    case 29:  // HIT7: critical
      s.Add(0, W::Noise, 72, 0.05, 0.35);
      // The low body enters 0.03 s after the bright crack and overlaps its tail, so both are heard
      // as one blow.
      s.Add(0.03, W::Noise, 50, 0.22, 0.42);
      s.Sweep(0.03, W::Square, 60, 36, 0.22, 0.18);
      break;
    case 30:  // HIT_BLUE: ice
      s.Add(0, W::Noise, 80, 0.1, 0.22);
      s.Add(0, W::MetalNoise, 100, 0.3, 0.12);
      s.Arpeggio(0.02, W::Square, {96, 101, 103, 108}, 0.035, 0.06, 0.08, 0.125);
      break;
    case 31: {  // HIT_GREEN: poison and thorns
      Tone& t = s.Sweep(0, W::Square, 62, 52, 0.32, 0.15);
      t.duty = 0.25;
      // The vibrato is much deeper than the 0.2 to 0.4 used on melodic tags, turning the falling
      // tone into a warble.
      t.vibratoDepth = 2.5;
      t.vibratoRate = 22;
      s.Add(0, W::Noise, 52, 0.1, 0.3);
      break;
    }
    case 32: {  // HIT_PURPLE: a dark zap
      Tone& t = s.Sweep(0, W::Square, 50, 36, 0.35, 0.2);
      t.duty = 0.125;
      t.vibratoDepth = 1.0;
      t.vibratoRate = 30;
      s.Add(0, W::MetalNoise, 70, 0.2, 0.16);
      break;
    }
    case 33:  // HIT_RED: fire burst
      s.Sweep(0, W::Noise, 62, 35, 0.45, 0.45);
      s.Sweep(0, W::Triangle, 40, 24, 0.3, 0.4);
      break;
    case 34:  // LEVEL_UP
      s.Arpeggio(0, W::Square, {60, 64, 67, 72, 76, 79}, 0.06, 0.08, 0.18);
      // Each note is the next chord tone above the one in the first arpeggio (60 with 64, 64 with
      // 67), so the two climb in harmony.
      s.Arpeggio(0, W::Square, {64, 67, 72, 76, 79, 84}, 0.06, 0.08, 0.07, 0.125);
      // Six steps of 0.06 s end at 0.36, where the final note and its bass come in.
      s.Add(0.36, W::Square, 84, 0.5, 0.2).vibratoDepth = 0.3;
      s.Add(0.36, W::Triangle, 48, 0.5, 0.35);
      break;
    case 35:  // SALVAGE: crunching apart
      // The bursts step down as they go: pitches 56, 53 and 50 at 0, 0.07 and 0.14 s.
      for (int i = 0; i < 3; ++i) s.Add(0.07 * i, W::Noise, 56 - 3 * i, 0.06, 0.3);
      s.Sweep(0, W::Square, 60, 40, 0.3, 0.12).duty = 0.25;
      break;
    case 36:  // UPGRADE_FAIL: wah, wah, waaah
      // Sweep leaves sustain at 0; raising it to 0.5 keeps the first two notes sounding to their
      // end. Each glide starts on the pitch where the previous one stopped, and the last, without
      // this change, dies away over 0.6 s.
      s.Sweep(0, W::Square, 67, 66, 0.22, 0.18).sustain = 0.5;
      s.Sweep(0.25, W::Square, 66, 65, 0.22, 0.18).sustain = 0.5;
      {
        Tone& t = s.Sweep(0.5, W::Square, 65, 58, 0.6, 0.18);
        t.vibratoDepth = 0.4;
      }
      s.Add(0.5, W::Triangle, 41, 0.6, 0.3);
      break;
    case 37:  // UPGRADE_SUCCESS
      s.Arpeggio(0, W::Square, {72, 76, 79}, 0.05, 0.07, 0.16);
      // The chord repeats the arpeggio's three notes an octave higher, starting at 0.15, right
      // after its three steps of 0.05 s.
      for (double n : {84.0, 88.0, 91.0}) s.Add(0.15, W::Square, n, 0.55, 0.09).vibratoDepth = 0.2;
      s.Add(0.15, W::MetalNoise, 100, 0.4, 0.05);
      s.Add(0.15, W::Triangle, 48, 0.5, 0.3);
      break;
    default:
      break;
  }
}

}  // namespace

// A tag outside the list returns false and leaves out untouched. A tag in range that has no case
// in Build would still succeed, with a very short silent clip.
bool RenderSfxInto(int tag, int sampleRate, PcmClip& out) {
  if (tag < 0 || tag >= SoundSynth::TagCount(ClipKind::Sfx)) return false;
  Sfx s(sampleRate);
  Build(tag, s);
  s.Into(out);
  return true;
}

}  // namespace mk::synth
