// Voice blips: a buzzing source through three formant resonators, syllable by syllable, so a
// line has the rhythm and melody of the words without being real speech. Tags ending in "_F"
// use the higher second voice.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "engine/synth/synth_parts.h"

namespace mk::synth {
namespace {

// Resonance frequencies in Hz, before the scaling for the higher voice.
struct Formants {
  double f1, f2, f3;
};

Formants VowelFormants(char v) {
  switch (v) {
    case 'a':
      return {730, 1090, 2440};
    case 'e':
      return {530, 1840, 2480};
    case 'i':
      return {300, 2250, 3000};
    case 'o':
      return {570, 840, 2410};
    case 'u':
      return {320, 870, 2240};
    // A neutral mouth position, used for the silence around the phrase and for a syllable without
    // a vowel; Plan passes 'x' to get it.
    default:
      return {500, 1500, 2500};
  }
}

bool IsVowel(char c) { return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u'; }

// Targets of the source and filters for one stretch of sound.
struct Segment {
  // Length of the stretch; the sum over the plan is the length of the clip.
  int frames;
  double voice;    // buzz level
  double noise;    // hiss level
  double noiseHz;  // centre of the hiss
  Formants f;
  double pitch;  // multiplier of the phrase pitch
};

struct Phrase {
  const char* syllables;  // separated by blanks; upper case is stressed
  double rise;            // pitch change over the line (octave fraction)
};

// By voice tag (the second voice reuses its partner's words).
Phrase PhraseFor(int tag) {
  // Tags 0 and 1 share case 0, and so on. Tags 8 and 9 are the one pair with different words. The
  // default takes any other value, so the caller has to check the range first.
  switch (tag / 2) {
    case 0:
      return {"im POS si bel", -0.25};
    case 1:
      return {"NE ga tiv", -0.3};
    case 2:
      return {"IN ven to ri iz FUL", -0.2};
    case 3:
      return {"no MOR SPES", -0.2};
    case 4:
      return tag == 8 ? Phrase{"no PRO blem", 0.1} : Phrase{"fan TAS tik", 0.3};
    case 5:
      return {"not i NAF GOLD", -0.25};
    default:
      return {"not i NAF RU bi", -0.15};
  }
}

// Appends the segments for one consonant, which is longer in many cases when it closes the
// syllable (`coda`). `next` is the syllable's vowel, used after it as well as before; stops and
// hisses take its formants so that the resonators are already heading there.
void AddConsonant(std::vector<Segment>& out, char c, const Formants& next, int sr, bool coda) {
  auto ms = [sr](double m) { return Frames(m / 1000.0, sr); };
  switch (c) {
    case 'p':
    case 'b':
    case 't':
    case 'd':
    case 'k':
    case 'g': {
      const double burst = (c == 'p' || c == 'b') ? 900 : (c == 't' || c == 'd') ? 4200 : 2100;
      const bool voiced = c == 'b' || c == 'd' || c == 'g';
      // A stop is two segments: a closure, silent or with a faint hum if voiced, and then an 18 ms
      // burst of hiss. Without the closure the burst would not stand out.
      out.push_back({ms(coda ? 35 : 25), voiced ? 0.15 : 0.0, 0.0, burst, next, 1.0});
      out.push_back({ms(18), 0.0, 0.9, burst, next, 1.0});
      break;
    }
    case 's':
    case 'z':
    case 'f':
    case 'v': {
      const double hz = (c == 's' || c == 'z') ? 5200 : 1800;
      const bool voiced = c == 'z' || c == 'v';
      out.push_back({ms(coda ? 90 : 70), voiced ? 0.3 : 0.0, c == 'f' || c == 'v' ? 0.35 : 0.6, hz,
                     next, 1.0});
      break;
    }
    case 'm':
    case 'n':
      out.push_back(
          {ms(coda ? 70 : 50), 0.55, 0.0, 0, {260, c == 'm' ? 1000.0 : 1600.0, 2400}, 1.0});
      break;
    case 'l':
    case 'r':
      out.push_back({ms(45),
                     0.7,
                     0.0,
                     0,
                     {380, c == 'l' ? 1100.0 : 1300.0, c == 'r' ? 1700.0 : 2500.0},
                     1.0});
      break;
    // Other letters add no sound, so a new phrase may only use the consonants listed above.
    default:
      break;
  }
}

// Turns the words into a list of segments, syllable by syllable: consonants before the vowel, the
// vowel, consonants after it, a short gap. "SPES" gives s and p, a stressed e, then s as coda.
std::vector<Segment> Plan(const Phrase& phrase, int sr) {
  std::vector<Segment> out;
  auto ms = [sr](double m) { return Frames(m / 1000.0, sr); };
  out.push_back({ms(30), 0, 0, 0, VowelFormants('x'), 1.0});
  std::string_view text = phrase.syllables;
  while (!text.empty()) {
    // For the last syllable find returns npos, which the minimum turns into the text length.
    const size_t end = std::min(text.find(' '), text.size());
    const std::string_view syl = text.substr(0, end);
    text = end < text.size() ? text.substr(end + 1) : std::string_view{};
    // Only the first letter decides about stress, and it must be read before the text is lowered
    // for the vowel and consonant lookups.
    const bool stressed = !syl.empty() && syl[0] >= 'A' && syl[0] <= 'Z';
    std::string lower(syl);
    for (char& c : lower) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    // Finds the first vowel. A second one in the same syllable would reach AddConsonant and be
    // dropped, hence spellings such as "ri iz" with a blank between.
    size_t v = 0;
    while (v < lower.size() && !IsVowel(lower[v])) ++v;
    const char vowel = v < lower.size() ? lower[v] : 'x';
    const Formants f = VowelFormants(vowel);
    for (size_t i = 0; i < v; ++i) AddConsonant(out, lower[i], f, sr, false);
    // Stress makes the vowel longer, louder and 14 percent higher.
    out.push_back(
        {ms(stressed ? 170 : 110), stressed ? 1.0 : 0.8, 0.02, 0, f, stressed ? 1.14 : 1.0});
    for (size_t i = v + 1; i < lower.size(); ++i) AddConsonant(out, lower[i], f, sr, true);
    out.push_back({ms(12), 0.1, 0.0, 0, f, 1.0});
  }
  // Levels glide rather than jump, so this tail gives the last sound time to fade before the clip
  // ends.
  out.push_back({ms(60), 0, 0, 0, VowelFormants('x'), 0.9});
  return out;
}

class Resonator {
 public:
  // Two-pole resonance at `hz`; r stays below 1 for a positive bandwidth, so the ringing dies
  // away. The past outputs are left alone, which lets the filter be retuned in the middle of a
  // sound without a click from a reset.
  void Tune(double hz, double bandwidth, int sr) {
    const double r = Exp(-kPi * bandwidth / sr);
    a1_ = 2.0 * r * Cos(2.0 * kPi * hz / sr);
    a2_ = -r * r;
    gain_ = 1.0 - r;
  }
  double Run(double x) {
    const double y = gain_ * x + a1_ * y1_ + a2_ * y2_;
    y2_ = y1_;
    y1_ = y;
    return y;
  }

 private:
  double a1_ = 0, a2_ = 0, gain_ = 0, y1_ = 0, y2_ = 0;
};

}  // namespace

bool RenderVoiceInto(int tag, int sampleRate, PcmClip& out) {
  // Returns before `out` is touched. PhraseFor relies on this check.
  if (tag < 0 || tag >= SoundSynth::TagCount(ClipKind::Voice)) return false;
  const std::string_view name = SoundSynth::TagName(ClipKind::Voice, tag);
  const bool high = name.size() > 2 && name.substr(name.size() - 2) == "_F";
  const Phrase phrase = PhraseFor(tag);
  const std::vector<Segment> plan = Plan(phrase, sampleRate);
  int total = 0;
  for (const Segment& s : plan) total += s.frames;

  const double basePitch = high ? 225.0 : 118.0;
  const double formantScale = high ? 1.16 : 1.0;
  Bus bus(static_cast<size_t>(total), 1, false);
  Resonator r1, r2, r3, hiss;
  // Smoothed parameters glide from segment to segment like a moving mouth.
  double voice = 0, noise = 0, noiseHz = 3000, f1 = 500, f2 = 1500, f3 = 2500, pitch = 1.0;
  // Share of the distance covered per frame for a time constant of 12 ms, about 0.0019 at 44100.
  const double glide = 1.0 - Exp(-1.0 / (0.012 * sampleRate));
  double phase = 0.0;
  uint32_t lfsr = 0x1ACE;
  int frame = 0;
  for (const Segment& s : plan) {
    for (int i = 0; i < s.frames; ++i, ++frame) {
      voice += (s.voice - voice) * glide;
      // The hiss follows three times faster than the rest, since an 18 ms burst would otherwise be
      // over before it got loud.
      noise += (s.noise - noise) * glide * 3.0;
      pitch += (s.pitch - pitch) * glide;
      f1 += (s.f.f1 - f1) * glide;
      f2 += (s.f.f2 - f2) * glide;
      f3 += (s.f.f3 - f3) * glide;
      // Zero means no new centre: the old one stays while the hiss fades out, so the tail keeps
      // its colour.
      if (s.noiseHz > 0) noiseHz = s.noiseHz;
      // Tuning costs several series, so it runs once in 32 frames. The count goes on across
      // segments, and frame 0 tunes the filters before their first use.
      if (frame % 32 == 0) {
        r1.Tune(f1 * formantScale, 90, sampleRate);
        r2.Tune(f2 * formantScale, 120, sampleRate);
        r3.Tune(f3 * formantScale, 170, sampleRate);
        hiss.Tune(noiseHz, 1200, sampleRate);
      }
      // The line's melody: a glide over the whole phrase times the syllable accent.
      const double t = static_cast<double>(frame) / total;
      // A rise of -0.25 ends the line at about 84 percent of its starting pitch, because Pow2
      // works in octaves.
      const double f0 = basePitch * Pow2(phrase.rise * t) * pitch;
      phase += f0 / sampleRate;
      if (phase >= 1.0) phase -= 1.0;
      // Buzz: a falling ramp per period, rich in harmonics.
      const double buzz = (1.0 - 2.0 * phase) * voice;
      // The register shifts on each frame here, unlike the pitched noise of Render, which gives an
      // even hiss for the resonator to colour.
      const uint32_t bit = (lfsr ^ (lfsr >> 1)) & 1u;
      lfsr = (lfsr >> 1) | (bit << 14);
      const double white = (lfsr & 1u) ? 1.0 : -1.0;
      const double voiced = r1.Run(buzz) * 1.0 + r2.Run(buzz) * 0.6 + r3.Run(buzz) * 0.25;
      // The last term mixes a trace of raw noise into the buzz, as breath that follows the voice
      // level.
      const double sample = voiced * 2.2 + hiss.Run(white) * noise * 1.4 + white * voice * 0.01;
      bus.Add(frame, sample, 0.0);
    }
  }
  Smooth(bus, 0.7, false);
  out.channels = 1;
  out.samples = ToPcm(bus, 0.85);
  return true;
}

}  // namespace mk::synth
