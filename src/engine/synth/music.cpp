// Looping chiptune tracks: a lead melody, an arpeggio or pad, a triangle bass and noise
// drums, composed from a per-mood recipe and the tag's own random stream. Every track is 16
// bars of 4/4, so the loop is always a whole number of bars.
#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "engine/synth/synth_parts.h"

namespace mk::synth {
namespace {

constexpr int kBars = 16;
constexpr int kSteps = 16;  // sixteenth notes per bar

using Scale = std::array<int, 7>;
constexpr Scale kMajor = {0, 2, 4, 5, 7, 9, 11};
constexpr Scale kMinor = {0, 2, 3, 5, 7, 8, 10};
constexpr Scale kDorian = {0, 2, 3, 5, 7, 9, 10};
constexpr Scale kPhrygian = {0, 1, 3, 5, 7, 8, 10};
constexpr Scale kHarmonic = {0, 2, 3, 5, 7, 8, 11};
constexpr Scale kLydian = {0, 2, 4, 6, 7, 9, 11};

enum class Arp { Up8, Up16, Pad, Offbeat };

struct Mood {
  double bpm;
  int root;  // midi note of the tonic (bass octave + 24 for the lead)
  Scale scale;
  std::array<int, 4> progA, progB;  // chord roots as scale degrees, one per bar
  int turnaround;                   // chord of the last bar, leading back to the start
  Wave leadWave;
  double leadDuty;
  Arp arp;
  std::string_view bass;  // 16 steps: R root, F fifth, O octave, '-' hold, '.' rest
  std::string_view kick, snare, hat;
  std::array<std::string_view, 3> rhythms;  // lead rhythms over two bars: x onset, - hold, . rest
  double swing;                             // delay of the off sixteenths, fraction of a step
  double drumLevel;
};

const Mood& MoodFor(int tag) {
  static const std::array<Mood, 8> kMoods = {{
      // BGM: the town — warm, major, unhurried.
      {100,
       48,
       kMajor,
       {0, 4, 5, 3},
       {3, 0, 1, 4},
       4,
       Wave::Square,
       0.5,
       Arp::Up8,
       "R---F---R---F---",
       "x.......x.......",
       "........x.......",
       "..x...x...x...x.",
       {"x---x-x-x---x---x-x-x---x-------", "x-----x-x-x-x---x---x---x-x-----",
        "x---x---x-x-x-x-x-------x---x---"},
       0.0,
       0.6},
      // BATTLE1: driving minor.
      {144,
       45,
       kMinor,
       {0, 5, 6, 0},
       {3, 6, 2, 5},
       6,
       Wave::Square,
       0.25,
       Arp::Up16,
       "R.R.R.R.R.R.O.R.",
       "x...x...x...x...",
       "....x.......x...",
       "x.x.x.x.x.x.x.x.",
       {"x-x-x---x-x-x---x-x-x-x-x-------", "x---x-x-x---x-x-x-x-x---x---x---",
        "x-x-x-x-x---x---x-x-x-x-x-x-----"},
       0.0,
       1.0},
      // BATTLE2: dorian, syncopated.
      {150,
       50,
       kDorian,
       {0, 3, 6, 3},
       {5, 6, 0, 4},
       4,
       Wave::Square,
       0.5,
       Arp::Up16,
       "R.O.R.O.R.O.R.O.",
       "x..x..x.x...x...",
       "....x.......x..x",
       "x.x.x.x.x.x.x.x.",
       {"x--x--x-x---x---x--x--x-x-x-x---", "x-x--x--x-x-x---x-x--x--x-------",
        "x--x--x---x-x-x-x--x--x-x---x---"},
       0.0,
       1.0},
      // BATTLE3: phrygian, tense.
      {156,
       40,
       kPhrygian,
       {0, 1, 0, 6},
       {3, 1, 5, 4},
       1,
       Wave::Square,
       0.25,
       Arp::Up16,
       "RRR.RRR.RRR.RRO.",
       "x...x.x.x...x.x.",
       "....x.......x...",
       "x.x.x.x.x.x.x.x.",
       {"x-x-x-x-x---x---x-x-x-x-x-x-x---", "x---x---x-x-x-x-x---x---x-------",
        "x-x---x-x-x---x-x-x---x-x-x-----"},
       0.0,
       1.0},
      // BATTLE4: harmonic minor, fast.
      {164,
       47,
       kHarmonic,
       {0, 5, 3, 4},
       {0, 3, 4, 4},
       4,
       Wave::Square,
       0.5,
       Arp::Up16,
       "R.R.O.R.R.R.O.R.",
       "x...x...x...x...",
       "....x.......x...",
       "xxx.xxx.xxx.xxx.",
       {"x-x-x-x-x-x-x---x-x-x-x-x-------", "x---x-x-x-x-x---x---x-x-x-x-x---",
        "x-x-x---x-x-x---x-x-x-x-x-x-x-x-"},
       0.0,
       1.0},
      // BATTLE_BOSS: relentless.
      {172,
       38,
       kHarmonic,
       {0, 1, 0, 4},
       {5, 1, 4, 4},
       4,
       Wave::Square,
       0.25,
       Arp::Up16,
       "RRRRRRRRRRRRORRR",
       "x.x.x.x.x.x.x.x.",
       "....x.......x...",
       "xxxxxxxxxxxxxxxx",
       {"x-----x-x-----x-x-x-x-x-x-------", "x---x---x-x-x-x-x-----x-x-x-x---",
        "x-x-x-x-x-------x-x-x-x-x-x-x---"},
       0.0,
       1.1},
      // SHOP: bouncy, major, swung.
      {118,
       53,
       kMajor,
       {0, 5, 1, 4},
       {3, 4, 2, 5},
       4,
       Wave::Square,
       0.125,
       Arp::Offbeat,
       "R---F---O---F---",
       "x.......x.......",
       "....x.......x...",
       "x.x.x.x.x.x.x.x.",
       {"x-x-x---x-x-x---x-x-x-x-x-------", "x---x-x-x-x-x---x-x-x---x-x-----",
        "x-x---x-x-x---x-x-x-x-x-x-------"},
       0.33,
       0.7},
      // NPC: calm, lydian, no drums but a soft pulse.
      {98,
       43,
       kLydian,
       {0, 1, 0, 1},
       {3, 4, 5, 4},
       4,
       Wave::Triangle,
       0.5,
       Arp::Pad,
       "R-------F-------",
       "................",
       "................",
       "x.......x.......",
       {"x-------x---x---x-------x-------", "x---x---x-------x---x---x-------",
        "x-----x-x-------x---x-x-x-------"},
       0.0,
       0.5},
  }};
  return kMoods[static_cast<size_t>(tag)];
}

// Own small random stream (splitmix64) so the composition is the same everywhere.
class Dice {
 public:
  explicit Dice(uint64_t seed) : s_(seed) {}
  int Range(int a, int b) {
    uint64_t z = (s_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    z ^= z >> 31;
    return b <= a ? a : a + static_cast<int>(z % static_cast<uint64_t>(b - a));
  }

 private:
  uint64_t s_;
};

int DegreeToMidi(const Mood& m, int degree) {
  int octave = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
  const int d = degree - octave * 7;
  return m.root + 12 * octave + m.scale[static_cast<size_t>(d)];
}

// One note of a motif: where it starts (step in two bars), how long, and its degree.
struct MotifNote {
  int step, length, degree;
};

std::vector<MotifNote> MakeMotif(std::string_view rhythm, Dice& dice, int start) {
  std::vector<MotifNote> notes;
  int degree = start;
  for (int s = 0; s < static_cast<int>(rhythm.size()); ++s) {
    if (rhythm[static_cast<size_t>(s)] != 'x') continue;
    int len = 1;
    while (s + len < static_cast<int>(rhythm.size()) && rhythm[static_cast<size_t>(s + len)] == '-')
      ++len;
    // Mostly steps, now and then a leap; kept inside an octave and a half.
    const int r = dice.Range(0, 10);
    const int move = r < 3   ? 1
                     : r < 6 ? -1
                     : r < 7 ? 2
                     : r < 8 ? -2
                     : r < 9 ? 0
                             : (dice.Range(0, 2) ? 4 : -3);
    if (!notes.empty()) degree += move;
    degree = std::clamp(degree, 4, 14);
    notes.push_back({s, len, degree});
  }
  return notes;
}

// Strong beats land on a tone of the bar's chord.
int FitToChord(int degree, int chordRoot, bool strong) {
  if (!strong) return degree;
  int best = degree, bestDist = 99;
  for (int d = degree - 3; d <= degree + 3; ++d) {
    const int rel = ((d - chordRoot) % 7 + 7) % 7;
    if (rel == 0 || rel == 2 || rel == 4) {
      const int dist = std::abs(d - degree);
      if (dist < bestDist) {
        best = d;
        bestDist = dist;
      }
    }
  }
  return best;
}

class Track {
 public:
  Track(const Mood& m, int sampleRate)
      : m_(m),
        sr_(sampleRate),
        stepFrames_(Frames(15.0 / m.bpm, sampleRate)),
        bus_(static_cast<size_t>(stepFrames_) * kSteps * kBars, 2, true) {}

  int stepFrames() const { return stepFrames_; }
  Bus& bus() { return bus_; }

  int64_t At(int bar, int step) const {
    int64_t f = (static_cast<int64_t>(bar) * kSteps + step) * stepFrames_;
    if (step % 2 == 1) f += static_cast<int64_t>(m_.swing * stepFrames_);
    return f;
  }

  void Note(int bar, int step, int steps, Wave wave, double midi, double volume, double pan,
            double duty = 0.5, double vibrato = 0.0) {
    Tone t;
    t.wave = wave;
    t.midi = midi;
    t.duty = duty;
    t.length = std::max(1, steps * stepFrames_ - Frames(0.012, sr_));
    t.attack = Frames(0.003, sr_);
    t.decay = Frames(0.12, sr_);
    t.sustain = 0.65;
    t.release = Frames(0.05, sr_);
    t.volume = volume;
    t.pan = pan;
    t.vibratoDepth = vibrato;
    t.vibratoDelay = Frames(0.15, sr_);
    Render(bus_, At(bar, step), t, sr_, seed_ += 0x2F1);
  }

  void Drum(int bar, int step, char kind, double level) {
    Tone t;
    t.attack = Frames(0.001, sr_);
    t.sustain = 0.0;
    switch (kind) {
      case 'k':
        t.wave = Wave::Triangle;
        t.midi = 50;
        t.midiEnd = 26;
        t.length = Frames(0.09, sr_);
        t.volume = 0.42 * level;
        break;
      case 's':
        t.wave = Wave::Noise;
        t.midi = 62;
        t.length = Frames(0.1, sr_);
        t.volume = 0.2 * level;
        break;
      default:
        t.wave = Wave::MetalNoise;
        t.midi = 100;
        t.length = Frames(0.025, sr_);
        t.volume = 0.055 * level;
        break;
    }
    t.decay = t.length;
    t.release = Frames(0.01, sr_);
    Render(bus_, At(bar, step), t, sr_, seed_ += 0x13);
  }

 private:
  const Mood& m_;
  int sr_;
  int stepFrames_;
  Bus bus_;
  uint32_t seed_ = 7;
};

int ChordOfBar(const Mood& m, int bar) {
  if (bar == kBars - 1) return m.turnaround;
  const bool b = bar >= 8 && bar < 12;
  return (b ? m.progB : m.progA)[static_cast<size_t>(bar % 4)];
}

}  // namespace

bool RenderMusicInto(int tag, int sampleRate, PcmClip& out) {
  if (tag < 0 || tag >= SoundSynth::TagCount(ClipKind::Music)) return false;
  const Mood& m = MoodFor(tag);
  Dice dice(0x6D75736963ULL + static_cast<uint64_t>(tag) * 0x9E3779B1ULL);
  Track track(m, sampleRate);

  // Four motifs; the phrase plan repeats and varies them: A A' B A C C' A end.
  const std::string_view r0 = m.rhythms[static_cast<size_t>(dice.Range(0, 3))];
  const std::string_view r1 = m.rhythms[static_cast<size_t>(dice.Range(0, 3))];
  const std::string_view r2 = m.rhythms[static_cast<size_t>(dice.Range(0, 3))];
  std::vector<MotifNote> a = MakeMotif(r0, dice, 9);
  std::vector<MotifNote> aVar = a;
  for (MotifNote& n : aVar)
    if (n.step >= 20) n.degree += dice.Range(-2, 3);
  std::vector<MotifNote> b = MakeMotif(r1, dice, 11);
  std::vector<MotifNote> c = MakeMotif(r2, dice, 8);
  std::vector<MotifNote> cVar = c;
  for (MotifNote& n : cVar)
    if (n.step >= 16) n.degree += 1;
  std::vector<MotifNote> end = a;
  // The last phrase comes home: it ends on a long tonic note held into the turnaround.
  while (!end.empty() && end.back().step >= 16) end.pop_back();
  end.push_back({16, 12, 7});
  const std::array<const std::vector<MotifNote>*, 8> plan = {&a, &aVar, &b, &a,
                                                             &c, &cVar, &a, &end};

  const double leadLevel = m.leadWave == Wave::Triangle ? 0.3 : 0.14;
  for (int phrase = 0; phrase < 8; ++phrase) {
    for (const MotifNote& n : *plan[static_cast<size_t>(phrase)]) {
      const int bar = phrase * 2 + n.step / kSteps;
      const int step = n.step % kSteps;
      const int degree = FitToChord(n.degree, ChordOfBar(m, bar), step % 4 == 0);
      const double midi = DegreeToMidi(m, degree) + 12;
      const double vib = n.length >= 4 ? 0.25 : 0.0;
      track.Note(bar, step, n.length, m.leadWave, midi, leadLevel, -0.2, m.leadDuty, vib);
      // A quiet echo three steps later on the other side.
      if (m.leadWave == Wave::Square)
        track.Note(bar, step + 3, n.length, Wave::Square, midi, leadLevel * 0.3, 0.5, 0.125);
    }
  }

  for (int bar = 0; bar < kBars; ++bar) {
    const int chord = ChordOfBar(m, bar);
    const int tones[4] = {chord, chord + 2, chord + 4, chord + 7};
    // Harmony.
    switch (m.arp) {
      case Arp::Up8:
        for (int s = 0; s < kSteps; s += 2)
          track.Note(bar, s, 2, Wave::Square, DegreeToMidi(m, tones[(s / 2) % 3] + 7), 0.05, 0.35,
                     0.125);
        break;
      case Arp::Up16:
        for (int s = 0; s < kSteps; ++s)
          track.Note(bar, s, 1, Wave::Square, DegreeToMidi(m, tones[s % 4] + 7), 0.045, 0.35,
                     0.125);
        break;
      case Arp::Pad:
        for (int i = 0; i < 3; ++i)
          track.Note(bar, 0, kSteps, Wave::Square, DegreeToMidi(m, tones[i] + 7), 0.03, 0.3, 0.25,
                     0.1);
        break;
      case Arp::Offbeat:
        for (int s = 2; s < kSteps; s += 4)
          for (int i = 0; i < 3; ++i)
            track.Note(bar, s, 1, Wave::Square, DegreeToMidi(m, tones[i] + 7), 0.04, 0.35, 0.25);
        break;
    }
    // Bass.
    for (int s = 0; s < kSteps; ++s) {
      const char token = m.bass[static_cast<size_t>(s)];
      if (token == '-' || token == '.') continue;
      int len = 1;
      while (s + len < kSteps && m.bass[static_cast<size_t>(s + len)] == '-') ++len;
      const int deg = token == 'F' ? chord + 4 : (token == 'O' ? chord + 7 : chord);
      track.Note(bar, s, len, Wave::Triangle, DegreeToMidi(m, deg), 0.32, 0.0);
    }
    // Drums, with a fill at the end of every fourth bar.
    const bool fill = bar % 4 == 3 && m.snare.find('x') != std::string_view::npos;
    for (int s = 0; s < kSteps; ++s) {
      const size_t i = static_cast<size_t>(s);
      if (m.kick[i] == 'x') track.Drum(bar, s, 'k', m.drumLevel);
      const bool snare = (fill && s >= 12) || m.snare[i] == 'x';
      if (snare) track.Drum(bar, s, 's', m.drumLevel * (fill && s >= 12 ? 0.8 : 1.0));
      if (m.hat[i] == 'x') track.Drum(bar, s, 'h', m.drumLevel);
    }
  }

  Smooth(track.bus(), 0.55, true);
  out.channels = 2;
  out.samples = ToPcm(track.bus(), 0.9);
  out.bars = kBars;
  out.framesPerBar = track.stepFrames() * kSteps;
  return true;
}

}  // namespace mk::synth
