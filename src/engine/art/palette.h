#pragma once
// Colour ramps: every drawn surface takes its colours from a five-step ramp (deep shadow,
// shadow, base, light, highlight) plus a dark outline colour. Shadows lean toward blue and
// highlights toward yellow, which keeps the few colours of a sprite lively.
#include <cstdint>

#include "engine/art/image.h"

namespace mk::art {

struct Ramp {
  Rgba c[5];
  Rgba outline;
  // Glow and light pixels are left out of the outline pass.
  bool outlined = true;
};

// h in degrees, s and v in [0, 1].
Rgba Hsv(float h, float s, float v, uint8_t alpha = 255);
Rgba Mix(Rgba a, Rgba b, int percentOfB);
Rgba WithAlpha(Rgba c, uint8_t alpha);

// A ramp whose base (level 2) colour is hsv(h, s, v).
Ramp MakeRamp(float h, float s, float v);
// Every level the same colour (light effects, flat signs).
Ramp FlatRamp(Rgba c, bool outlined = false);

// Named surfaces shared by the families so that the whole game reads as one style.
namespace ramps {
Ramp Iron();
Ramp Steel();
Ramp Silver();
Ramp Gold();
Ramp Bronze();
Ramp Copper();
Ramp Leather();
Ramp DarkLeather();
Ramp Wood();
Ramp Bone();
Ramp Stone();
Ramp Obsidian();
Ramp Skin(int tone);    // 0..4, light to dark
Ramp Hair(int kind);    // 0..7
Ramp Cloth(float hue);  // dyed cloth
Ramp Gem(float hue);    // bright, saturated
Ramp Grey();            // the empty-slot silhouettes
Ramp Ink();             // near-black details (eyes, letters)
Ramp White();
}  // namespace ramps

// The seven grade colours (and set green, ult gold) as ramps for trims and glows.
Ramp GradeRamp(int grade);
Rgba GradeColor(int grade);

}  // namespace mk::art
