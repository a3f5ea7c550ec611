/*
 * Hashes integer positions into repeatable values; Noise1 blends two neighbouring ones and Ridge
 * layers three such waves.
 */
#include "engine/art/noise.h"

#include "engine/numeric.h"

namespace mk::art {

uint32_t Hash2(int x, int y, uint32_t seed) {
  uint32_t h = static_cast<uint32_t>(x) * 0x8da6b343u ^ static_cast<uint32_t>(y) * 0xd8163841u ^
               seed * 0xcb1ab31fu;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return h;
}

float Rand01(int x, int y, uint32_t seed) {
  return static_cast<float>(Hash2(x, y, seed) & 0xFFFF) / 65535.0f;
}

float Noise1(float x, float step, uint32_t seed) {
  const float u = x / step;
  // The extra 1 below zero rounds down instead of toward zero: u = -0.5 gives i = -1 and f = 0.5.
  const int i = FloatToInt32(u) - (u < 0 ? 1 : 0);
  const float f = u - static_cast<float>(i);
  const float a = Rand01(i, 0, seed), b = Rand01(i + 1, 0, seed);
  // Smoothstep: the slope is zero at both ends, so neighbouring cells join without a kink.
  const float t = f * f * (3.0f - 2.0f * f);
  return a + (b - a) * t;
}

float Ridge(float x, float base, float amp, uint32_t seed) {
  // The weights add up to 1, so the result stays between base - amp and base.
  return base - amp * (0.6f * Noise1(x, 60, seed) + 0.3f * Noise1(x, 23, seed + 1) +
                       0.1f * Noise1(x, 7, seed + 2));
}

}  // namespace mk::art
