#pragma once
// Building blocks of the synthesizer: exact integer-phase oscillators, envelopes and a mixing
// buffer. Maths of our own (no library transcendental functions) so that every machine
// renders the same samples.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace mk::synth {

inline constexpr double kPi = 3.14159265358979323846;

double Cos(double x);
double Sin(double x);
double Exp(double x);
double Pow2(double x);
double MidiToHz(double midi);

enum class Wave { Square, Triangle, Saw, Noise, MetalNoise, Sine };

// One note or sound event.
struct Tone {
  Wave wave = Wave::Square;
  double duty = 0.5;       // squares: the high part of the cycle
  double midi = 60;        // pitch; for noise it sets the clock rate
  double midiEnd = -1000;  // sweep target over the held part (linear in semitones); <-999: none
  int length = 4410;       // held frames (attack and decay included), release follows
  int attack = 40;
  int decay = 0;  // frames from peak down to `sustain`
  double sustain = 1.0;
  int release = 400;
  double volume = 0.3;
  double pan = 0.0;           // -1 left .. 1 right
  double vibratoDepth = 0.0;  // semitones
  double vibratoRate = 5.5;   // Hz
  int vibratoDelay = 0;       // frames before the vibrato sets in
};

// A float mix bus. With `wrap`, writes past the end continue at the start (seamless loops).
class Bus {
 public:
  Bus(size_t frames, int channels, bool wrap);
  void Add(int64_t frame, double value, double pan);
  size_t frames() const { return frames_; }
  int channels() const { return channels_; }
  std::vector<float>& data() { return data_; }
  const std::vector<float>& data() const { return data_; }

 private:
  size_t frames_;
  int channels_;
  bool wrap_;
  std::vector<float> data_;
};

// Renders `tone` into `bus` starting at `start`.
void Render(Bus& bus, int64_t start, const Tone& tone, int sampleRate, uint32_t noiseSeed = 1);

// Softens square edges a little (one-pole low-pass); with `wrap` the filter state is warmed
// on the end of the clip so a loop has no click.
void Smooth(Bus& bus, double amount, bool wrap);

// To 16-bit, limiting the peak to `ceiling` of full scale.
std::vector<int16_t> ToPcm(const Bus& bus, double ceiling = 0.92);

}  // namespace mk::synth
