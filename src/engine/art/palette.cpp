/*
 * Turns hue, saturation and value into RGBA colours and builds five-step ramps from them. MakeRamp
 * does the main work: it bends hue, saturation and value for each level and converts the result
 * through Hsv, which wraps and clamps its input, so callers may overshoot. The named surfaces and
 * the grade ramps are only sets of base values passed to MakeRamp.
 */
#include "engine/art/palette.h"

#include <algorithm>

#include "engine/numeric.h"

namespace mk::art {
namespace {

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

uint8_t ToByte(float v) { return static_cast<uint8_t>(FloatToInt32(Clamp01(v) * 255.0f + 0.5f)); }

// Moves one full turn per pass, so h has to be finite and should not be many turns away.
float WrapHue(float h) {
  while (h < 0.0f) h += 360.0f;
  while (h >= 360.0f) h -= 360.0f;
  return h;
}

// Moves hue h toward target by at most `amount` degrees along the shorter way.
float ShiftHue(float h, float target, float amount) {
  // The distance going upward, 0 to 360; more than half a turn is shorter the other way. From 350
  // toward 55, d is 65 and an amount of 18 ends at 8. From 44 toward 250, d is 206, becomes -154,
  // and the hue falls.
  float d = WrapHue(target - h);
  if (d > 180.0f) d -= 360.0f;
  const float step = std::clamp(d, -amount, amount);
  return WrapHue(h + step);
}

}  // namespace

Rgba Hsv(float h, float s, float v, uint8_t alpha) {
  h = WrapHue(h);
  s = Clamp01(s);
  v = Clamp01(v);
  const float c = v * s;
  const float hp = h / 60.0f;
  const int sector = std::min(5, FloatToInt32(hp));
  float frac = hp - static_cast<float>(sector);
  // The middle channel rises in even sectors and falls in odd ones, so colours meet at the sector
  // borders. Hue 70 is sector 1 with a fraction of 0.17, flipped to 0.83: red has just begun to
  // fade.
  if (sector % 2 == 1) frac = 1.0f - frac;
  const float x = c * frac;
  float r = 0, g = 0, b = 0;
  switch (sector) {
    case 0:
      r = c, g = x;
      break;
    case 1:
      r = x, g = c;
      break;
    case 2:
      g = c, b = x;
      break;
    case 3:
      g = x, b = c;
      break;
    case 4:
      r = x, b = c;
      break;
    default:
      r = c, b = x;
      break;
  }
  // Lifts all three channels equally, so the strongest one ends at v.
  const float m = v - c;
  return {ToByte(r + m), ToByte(g + m), ToByte(b + m), alpha};
}

Rgba Mix(Rgba a, Rgba b, int p) {
  p = std::clamp(p, 0, 100);
  // Adding 50 rounds to the nearest value: 0 and 255 at 50 percent give 128, not 127.
  auto m = [p](int x, int y) { return static_cast<uint8_t>((x * (100 - p) + y * p + 50) / 100); };
  return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

Rgba WithAlpha(Rgba c, uint8_t alpha) { return {c.r, c.g, c.b, alpha}; }

Ramp MakeRamp(float h, float s, float v) {
  static constexpr float kValue[5] = {0.46f, 0.70f, 1.0f, 1.16f, 1.30f};
  static constexpr float kSat[5] = {1.12f, 1.06f, 1.0f, 0.84f, 0.62f};
  Ramp r;
  for (int k = 0; k < 5; ++k) {
    float hue = h;
    // The farther a level is from the base, the more its hue moves: 28 and 14 degrees for levels 0
    // and 1, 9 and 18 for levels 3 and 4. ShiftHue stops at the target, so gold's hue of 44
    // reaches 55 at level 4 and goes no further.
    if (k < 2) hue = ShiftHue(h, 250.0f, 14.0f * static_cast<float>(2 - k));
    if (k > 2) hue = ShiftHue(h, 55.0f, 9.0f * static_cast<float>(k - 2));
    float value = v * kValue[k];
    float sat = s * kSat[k];
    // A bright base cannot get brighter: let the highlight whiten instead.
    if (value > 1.0f) {
      // Gold at level 4 has value 1.118, so saturation drops from about 0.50 to 0.40. Pale ramps
      // can fall below 0 here, which Hsv clamps.
      sat -= (value - 1.0f) * 0.8f;
      value = 1.0f;
    }
    r.c[k] = Hsv(hue, sat, value);
  }
  r.outline = Hsv(ShiftHue(h, 265.0f, 30.0f), Clamp01(s * 0.7f + 0.25f), Clamp01(v * 0.2f + 0.04f));
  return r;
}

Ramp FlatRamp(Rgba c, bool outlined) {
  Ramp r;
  for (auto& x : r.c) x = c;
  // The dark colour carries c's own alpha, so the mix leaves the outline as transparent as the
  // fill.
  r.outline = Mix(c, {16, 10, 24, c.a}, 75);
  r.outlined = outlined;
  return r;
}

namespace ramps {
Ramp Iron() { return MakeRamp(215, 0.16f, 0.55f); }
Ramp Steel() { return MakeRamp(205, 0.12f, 0.72f); }
Ramp Silver() { return MakeRamp(220, 0.06f, 0.82f); }
Ramp Gold() { return MakeRamp(44, 0.80f, 0.86f); }
Ramp Bronze() { return MakeRamp(30, 0.62f, 0.66f); }
Ramp Copper() { return MakeRamp(18, 0.66f, 0.72f); }
Ramp Leather() { return MakeRamp(26, 0.55f, 0.56f); }
Ramp DarkLeather() { return MakeRamp(15, 0.48f, 0.38f); }
Ramp Wood() { return MakeRamp(30, 0.58f, 0.50f); }
Ramp Bone() { return MakeRamp(45, 0.20f, 0.84f); }
Ramp Stone() { return MakeRamp(230, 0.10f, 0.52f); }
Ramp Obsidian() { return MakeRamp(265, 0.35f, 0.28f); }
Ramp Skin(int tone) {
  static constexpr float kV[5] = {0.96f, 0.90f, 0.78f, 0.62f, 0.46f};
  static constexpr float kS[5] = {0.28f, 0.36f, 0.45f, 0.50f, 0.52f};
  tone = std::clamp(tone, 0, 4);
  return MakeRamp(22, kS[tone], kV[tone]);
}
Ramp Hair(int kind) {
  // Wraps any number into 0..7, where Skin clamps instead: 9 gives blond and -1 gives green.
  switch (((kind % 8) + 8) % 8) {
    case 0:
      return MakeRamp(28, 0.55f, 0.35f);  // brown
    case 1:
      return MakeRamp(45, 0.70f, 0.90f);  // blond
    case 2:
      return MakeRamp(240, 0.25f, 0.22f);  // black
    case 3:
      return MakeRamp(12, 0.75f, 0.70f);  // red
    case 4:
      return MakeRamp(220, 0.08f, 0.85f);  // white
    case 5:
      return MakeRamp(200, 0.55f, 0.70f);  // blue
    case 6:
      return MakeRamp(320, 0.45f, 0.80f);  // pink
    default:
      return MakeRamp(140, 0.45f, 0.55f);  // green
  }
}
Ramp Cloth(float hue) { return MakeRamp(hue, 0.62f, 0.66f); }
Ramp Gem(float hue) { return MakeRamp(hue, 0.82f, 0.88f); }
Ramp Grey() {
  Ramp r = MakeRamp(230, 0.05f, 0.40f);
  r.outline = {34, 34, 40, 255};
  return r;
}
Ramp Ink() { return MakeRamp(260, 0.40f, 0.14f); }
Ramp White() { return MakeRamp(210, 0.04f, 0.82f); }
}  // namespace ramps

Rgba GradeColor(int grade) {
  // The name colours of the grades; 7 is the set green, 8 the ult gold.
  static constexpr Rgba kColors[9] = {
      {0xDB, 0xDB, 0xDB, 255}, {0xFF, 0xED, 0x00, 255}, {0x00, 0xCA, 0xFF, 255},
      {0xFF, 0x64, 0x00, 255}, {0x3E, 0xFF, 0x00, 255}, {0xFF, 0x00, 0xED, 255},
      {0xAB, 0x2F, 0xCE, 255}, {0x00, 0xFF, 0x00, 255}, {0xFF, 0xCC, 0x00, 255}};
  // A grade outside 0..8 takes the nearest end of the table, as in GradeRamp.
  return kColors[std::clamp(grade, 0, 8)];
}

Ramp GradeRamp(int grade) {
  // Ancient (4) leans to yellow-lime and the set (7) to deep jade, so their frames never pass for
  // each other although both names are green.
  static constexpr float kHue[9] = {220, 54, 195, 24, 88, 302, 285, 152, 46};
  static constexpr float kSat[9] = {0.06f, 0.85f, 0.85f, 0.90f, 0.85f, 0.85f, 0.70f, 0.80f, 0.90f};
  static constexpr float kVal[9] = {0.72f, 0.90f, 0.88f, 0.90f, 0.86f, 0.88f, 0.72f, 0.62f, 0.92f};
  const int g = std::clamp(grade, 0, 8);
  return MakeRamp(kHue[g], kSat[g], kVal[g]);
}

}  // namespace mk::art
