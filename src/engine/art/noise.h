#pragma once
// Position-hashed noise for backdrops and tiles: the same (x, y, seed) always gives the same
// value on every machine.
#include <cstdint>

namespace mk::art {

uint32_t Hash2(int x, int y, uint32_t seed);
// 0..1
float Rand01(int x, int y, uint32_t seed);
// Smooth 1-D value noise in [0, 1], one random value every `step` units.
float Noise1(float x, float step, uint32_t seed);
// A skyline around `base`, at most `amp` above it: three octaves of Noise1.
float Ridge(float x, float base, float amp, uint32_t seed);

}  // namespace mk::art
