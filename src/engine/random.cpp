/*
 * Draws numbers from a 64-bit generator whose state is s_, unless scripted values are queued.
 * RandInt and RandFloat take the front of script_ first and check it against the range, leaving
 * the generator where it was; otherwise they scale a NextU64 draw. Seed does not touch the queue.
 */
#include "engine/random.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace mk {
namespace {

// Advances x through the reference, so the four calls in Seed yield different words and even seed
// 0 gives the nonzero state xoshiro needs.
uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

}  // namespace

Random::Random(uint64_t seed) { Seed(seed); }

void Random::Seed(uint64_t seed) {
  for (auto& s : s_) s = SplitMix(seed);
}

// xoshiro256**: fast, and the same sequence on every platform for a given seed.
uint64_t Random::NextU64() {
  const uint64_t result = Rotl(s_[1] * 5, 7) * 9;
  const uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 45);
  return result;
}

int32_t Random::RandInt(int32_t a, int32_t b) {
  if (!script_.empty()) {
    double v = script_.front();
    script_.pop_front();
    int64_t i = static_cast<int64_t>(v);
    // Only whole numbers in range pass, or exactly a when b <= a. The value is already off the
    // queue when this throws.
    if (static_cast<double>(i) != v || (b > a && (i < a || i >= b)) || (b <= a && i != a)) {
      throw std::logic_error("scripted RandInt value " + std::to_string(v) + " outside [" +
                             std::to_string(a) + ", " + std::to_string(b) + ")");
    }
    return static_cast<int32_t>(i);
  }
  if (b <= a) return a;
  // Widened to 64 bits because b - a can exceed int32_t.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
  // Rejection sampling keeps the draw uniform.
  uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  uint64_t r;
  // limit is a multiple of span; keeping the draws above it would favour small remainders. For
  // span 10, the top six values are redrawn.
  do r = NextU64();
  while (r >= limit);
  return static_cast<int32_t>(a + static_cast<int64_t>(r % span));
}

float Random::RandFloat(float a, float b) {
  if (!script_.empty()) {
    double v = script_.front();
    script_.pop_front();
    float f = static_cast<float>(v);
    float lo = std::fmin(a, b), hi = std::fmax(a, b);
    if (!(f >= lo && f <= hi)) {
      throw std::logic_error("scripted RandFloat value " + std::to_string(v) + " outside [" +
                             std::to_string(a) + ", " + std::to_string(b) + "]");
    }
    return f;
  }
  // 24 random bits over 2^24 - 1 steps reach both ends exactly.
  float u = static_cast<float>(NextU64() >> 40) / 16777215.0f;
  float r = a + (b - a) * u;
  // Rounding can carry r just past b; a reversed range is left alone.
  if (r > b && b >= a) r = b;
  return r;
}

void Random::Script(std::initializer_list<double> values) {
  for (double v : values) script_.push_back(v);
}

void Random::ScriptValue(double v) { script_.push_back(v); }

}  // namespace mk
