/*
 * Mixes synthesized tones into a float buffer and turns the result into 16-bit samples. Render
 * steps a 32-bit phase through each tone, shapes the wave with the envelope and adds it to a Bus,
 * so overlapping tones sum up. Smooth and ToPcm work on the finished mix and belong after the last
 * tone, in that order, since ToPcm measures the peak. Sine and pitch come from the short series at
 * the top.
 */
#include "engine/synth/synth_dsp.h"

#include <algorithm>
#include <cstdlib>

#include "engine/numeric.h"

namespace mk::synth {

double Cos(double x) {
  // Reduce to [-pi, pi], then a Taylor series that is exact enough for audio.
  const double twoPi = 2.0 * kPi;
  const int64_t k = FloatToInt64(x / twoPi);
  x -= static_cast<double>(k) * twoPi;
  // Whatever the subtraction of whole turns leaves beyond half a turn is folded back here. With k
  // = 0, an x of 5.0 becomes about -1.283, which has the same cosine.
  if (x > kPi) x -= twoPi;
  if (x < -kPi) x += twoPi;
  const double x2 = x * x;
  double term = 1.0, sum = 1.0;
  // Builds a term from the one before, which avoids powers and factorials. At the worst case, x =
  // pi, the first term left out is only about 2e-14.
  for (int n = 1; n <= 12; ++n) {
    term *= -x2 / static_cast<double>((2 * n - 1) * (2 * n));
    sum += term;
  }
  return sum;
}

double Sin(double x) { return Cos(x - kPi / 2.0); }

double Exp(double x) {
  // e^x = (e^(x / 2^k))^(2^k) with a short series for the small part.
  int k = 0;
  // Halves x until the series converges quickly, then squares the sum as often: 3.0 goes to 0.375
  // with k = 3. The cap of 60 ends the loop for an infinite x, which halving cannot shrink.
  while ((x > 0.5 || x < -0.5) && k < 60) {
    x *= 0.5;
    ++k;
  }
  double term = 1.0, sum = 1.0;
  for (int n = 1; n <= 12; ++n) {
    term *= x / static_cast<double>(n);
    sum += term;
  }
  for (int i = 0; i < k; ++i) sum *= sum;
  return sum;
}

double Pow2(double x) { return Exp(x * 0.69314718055994530942); }

// Note 69 is 440 Hz and 12 semitones double it, so 81 gives 880 Hz. Fractions are fine; sweeps and
// vibrato rely on them.
double MidiToHz(double midi) { return 440.0 * Pow2((midi - 69.0) / 12.0); }

Bus::Bus(size_t frames, int channels, bool wrap)
    : frames_(frames),
      channels_(channels),
      wrap_(wrap),
      data_(frames * static_cast<size_t>(channels)) {}

void Bus::Add(int64_t frame, double value, double pan) {
  if (frames_ == 0) return;
  if (wrap_) {
    // The remainder keeps the sign of the frame, so with 100 frames -5 stays -5 and the next line
    // lifts it to 95.
    frame %= static_cast<int64_t>(frames_);
    if (frame < 0) frame += static_cast<int64_t>(frames_);
  } else if (frame < 0 || frame >= static_cast<int64_t>(frames_)) {
    return;
  }
  const size_t i = static_cast<size_t>(frame) * static_cast<size_t>(channels_);
  if (channels_ == 1) {
    data_[i] += static_cast<float>(value);
  } else {
    // Linear pan law; the centre keeps full level on both sides.
    const double l = pan > 0 ? 1.0 - pan : 1.0;
    // At pan 0.5 the left side drops to 0.5 and the right stays at 1.0. Pan has to lie within -1
    // to 1, or a side would turn negative. A mono bus ignores it.
    const double r = pan < 0 ? 1.0 + pan : 1.0;
    data_[i] += static_cast<float>(value * l);
    data_[i + 1] += static_cast<float>(value * r);
  }
}

namespace {

// A full cycle is 2^32, so 440 Hz at 44100 gives a step of about 42.85 million. The upper clamp
// holds the step just under half a cycle per sample.
uint32_t PhaseStep(double hz, int sampleRate) {
  const double step = hz * 4294967296.0 / static_cast<double>(sampleRate);
  return static_cast<uint32_t>(std::clamp<int64_t>(FloatToInt64(step), 0, 0x7FFFFFFF));
}

// Level at frame i: attack ramp, decay to sustain, then the release scales that level down to
// zero. With attack 40, no decay, sustain 1, length 4410 and release 400, frame 20 gives 0.5 and
// so does frame 4610.
double Envelope(const Tone& t, int i) {
  if (i < t.attack) return static_cast<double>(i) / std::max(1, t.attack);
  const int d = i - t.attack;
  double level = 1.0;
  if (t.decay > 0)
    level = d < t.decay ? 1.0 - (1.0 - t.sustain) * d / t.decay : t.sustain;
  else
    level = t.sustain;
  if (i >= t.length) {
    const int r = i - t.length;
    level *= r < t.release ? 1.0 - static_cast<double>(r) / std::max(1, t.release) : 0.0;
  }
  return level;
}

}  // namespace

void Render(Bus& bus, int64_t start, const Tone& t, int sampleRate, uint32_t noiseSeed) {
  const int total = t.length + t.release;
  uint32_t phase = 0;
  // Keeps 15 bits and forces the lowest one on, because a register of zero would shift out zeros
  // for ever.
  uint32_t lfsr = (noiseSeed & 0x7FFF) | 1;
  double noiseValue = 1.0;
  const bool sweep = t.midiEnd > -999;
  constexpr int kBlock = 32;
  uint32_t step = 0;
  for (int i = 0; i < total; ++i) {
    if (i % kBlock == 0) {
      // Pitch is recomputed per block: sweeps and vibrato stay smooth and cheap.
      double midi = t.midi;
      if (sweep) {
        // The sweep arrives at its target when the held part ends; the minimum keeps the pitch
        // there during the release.
        const double f = std::min(1.0, static_cast<double>(i) / std::max(1, t.length));
        midi = t.midi + (t.midiEnd - t.midi) * f;
      }
      if (t.vibratoDepth > 0 && i >= t.vibratoDelay) {
        // Triangle LFO.
        const double cycle = static_cast<double>(i - t.vibratoDelay) * t.vibratoRate / sampleRate;
        const double frac = cycle - static_cast<double>(FloatToInt64(cycle));
        const double tri = frac < 0.5 ? 4.0 * frac - 1.0 : 3.0 - 4.0 * frac;
        midi += tri * t.vibratoDepth;
      }
      double hz = MidiToHz(midi);
      if (t.wave == Wave::Noise || t.wave == Wave::MetalNoise) hz *= 4.0;
      step = PhaseStep(hz, sampleRate);
    }
    const uint32_t before = phase;
    // Unsigned overflow is the end of the cycle, so the phase needs no reduction and gathers no
    // rounding error.
    phase += step;
    double s = 0.0;
    switch (t.wave) {
      case Wave::Square: {
        const uint32_t duty = static_cast<uint32_t>(FloatToInt64(t.duty * 4294967295.0));
        s = phase < duty ? 1.0 : -1.0;
        break;
      }
      case Wave::Triangle: {
        const double p = static_cast<double>(phase) / 4294967296.0;
        s = p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p;
        // A 4-bit staircase, the classic console triangle.
        s = static_cast<double>(FloatToInt32((s + 1.0) * 7.5)) / 7.5 - 1.0;
        break;
      }
      case Wave::Saw:
        s = static_cast<double>(phase) / 2147483648.0 - 1.0;
        break;
      case Wave::Sine:
        s = Sin(2.0 * kPi * static_cast<double>(phase) / 4294967296.0);
        break;
      case Wave::Noise:
      case Wave::MetalNoise:
        if (phase < before) {  // the noise clock ticked
          // The tap sets how soon the bit pattern repeats: 32767 steps with tap 1, at most 93 with
          // tap 6, short enough to sound pitched.
          const int tap = t.wave == Wave::MetalNoise ? 6 : 1;
          const uint32_t bit = (lfsr ^ (lfsr >> tap)) & 1u;
          lfsr = (lfsr >> 1) | (bit << 14);
          noiseValue = (lfsr & 1u) ? 1.0 : -1.0;
        }
        s = noiseValue;
        break;
    }
    bus.Add(start + i, s * Envelope(t, i) * t.volume, t.pan);
  }
}

// The output moves by `amount` of the remaining distance, so at 0.7 a jump from 0 to 1 gives 0.7,
// then 0.91. An amount of 1 changes nothing.
void Smooth(Bus& bus, double amount, bool wrap) {
  const int ch = bus.channels();
  const size_t n = bus.frames();
  if (n == 0) return;
  std::vector<float>& d = bus.data();
  for (int c = 0; c < ch; ++c) {
    double y = 0.0;
    if (wrap) {
      // The warm-up only reads, and must come before the main pass overwrites the end of the clip.
      const size_t warm = std::min<size_t>(n, 4096);
      for (size_t i = n - warm; i < n; ++i) y += amount * (d[i * ch + c] - y);
    }
    for (size_t i = 0; i < n; ++i) {
      y += amount * (d[i * ch + c] - y);
      d[i * ch + c] = static_cast<float>(y);
    }
  }
}

std::vector<int16_t> ToPcm(const Bus& bus, double ceiling) {
  const std::vector<float>& d = bus.data();
  float peak = 0.0f;
  for (float v : d) peak = std::max(peak, v < 0 ? -v : v);
  // The gain only ever lowers: a peak of 1.84 with ceiling 0.92 halves the clip, while a quieter
  // one keeps its level. This also covers silence, where the division would be by zero.
  const double gain = peak > ceiling ? ceiling / peak : 1.0;
  std::vector<int16_t> out(d.size());
  for (size_t i = 0; i < d.size(); ++i) {
    const int32_t v = FloatToInt32(static_cast<double>(d[i]) * gain * 32767.0);
    out[i] = static_cast<int16_t>(std::clamp(v, -32767, 32767));
  }
  return out;
}

}  // namespace mk::synth
