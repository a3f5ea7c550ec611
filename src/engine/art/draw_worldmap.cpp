// The world map of act 1 ("worldmap", 480x270): an island drawn on parchment, the five hunting
// grounds in their own colours (woods, crags, steppe, glacier, citadel), a dotted road linking
// them in order, the sea with wave marks and a compass rose.
#include <algorithm>
#include <array>
#include <cmath>

#include "engine/art/art_detail.h"
#include "engine/art/noise.h"
#include "engine/art/palette.h"
#include "engine/numeric.h"

namespace mk::art {
namespace {

constexpr int kW = 480, kH = 270;

// Where the stage buttons sit on the picture (the world-map layout places them there).
constexpr std::array<std::array<int, 2>, 5> kSites = {
    {{97, 178}, {167, 72}, {273, 148}, {340, 55}, {397, 205}}};
// Region colours: woods, crags, steppe, glacier, citadel.
constexpr std::array<std::array<float, 3>, 5> kRegionHsv = {{{112, 0.45f, 0.52f},
                                                             {18, 0.50f, 0.55f},
                                                             {52, 0.50f, 0.70f},
                                                             {200, 0.18f, 0.88f},
                                                             {275, 0.35f, 0.40f}}};

Rgba Tone(const Ramp& r, int level) { return r.c[std::clamp(level, 0, 4)]; }

Rgba Blend(Rgba a, Rgba b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  auto ch = [t](uint8_t x, uint8_t y) {
    return static_cast<uint8_t>(std::clamp(
        FloatToInt32(static_cast<float>(x) + (static_cast<float>(y) - x) * t + 0.5f), 0, 255));
  };
  return {ch(a.r, b.r), ch(a.g, b.g), ch(a.b, b.b), 255};
}

// Smooth 2-D value noise in [0, 1].
float Noise2(float x, float y, float step, uint32_t seed) {
  const float fx = x / step, fy = y / step;
  const int ix = FloatToInt32(std::floor(fx)), iy = FloatToInt32(std::floor(fy));
  const float tx = fx - static_cast<float>(ix), ty = fy - static_cast<float>(iy);
  const float sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
  const float a = Rand01(ix, iy, seed), b = Rand01(ix + 1, iy, seed);
  const float c = Rand01(ix, iy + 1, seed), d = Rand01(ix + 1, iy + 1, seed);
  return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

// How far inside the island a point is (> 0 on land).
float Land(int x, int y) {
  const float u = (static_cast<float>(x) - kW * 0.5f) / (kW * 0.47f);
  const float v = (static_cast<float>(y) - kH * 0.52f) / (kH * 0.45f);
  const float shape = 1.0f - (u * u + v * v);
  const float n = Noise2(static_cast<float>(x), static_cast<float>(y), 38, 71) * 0.55f +
                  Noise2(static_cast<float>(x), static_cast<float>(y), 13, 72) * 0.25f;
  return shape + n - 0.45f;
}

int NearestSite(int x, int y, float& second) {
  float best = 1e9f, next = 1e9f;
  int at = 0;
  for (size_t i = 0; i < kSites.size(); ++i) {
    const float dx = static_cast<float>(x - kSites[i][0]),
                dy = static_cast<float>(y - kSites[i][1]);
    const float d = std::sqrt(dx * dx + dy * dy);
    if (d < best) {
      next = best;
      best = d;
      at = static_cast<int>(i);
    } else if (d < next) {
      next = d;
    }
  }
  second = next - best;
  return at;
}

void Dot(Image& img, int x, int y, Rgba c) {
  if (x >= 0 && y >= 0 && x < kW && y < kH) img.Set(x, y, c);
}

// A small standing mark of a region: a tree, a peak, a grass tuft, an ice spire or a tower.
void Mark(Image& img, int region, int x, int y) {
  const Ramp r = MakeRamp(kRegionHsv[static_cast<size_t>(region)][0],
                          kRegionHsv[static_cast<size_t>(region)][1],
                          kRegionHsv[static_cast<size_t>(region)][2]);
  const Rgba ink{58, 40, 28, 255};
  switch (region) {
    case 0:  // tree
      for (int dy = 0; dy < 5; ++dy)
        for (int dx = -2 + dy / 2; dx <= 2 - dy / 2; ++dx)
          Dot(img, x + dx, y - dy, dy == 4 ? Tone(r, 4) : Tone(r, dx < 0 ? 3 : 1));
      Dot(img, x, y + 1, ink);
      break;
    case 1:  // peak
    case 3:
      for (int dy = 0; dy < 6; ++dy)
        for (int dx = -dy; dx <= dy; ++dx)
          Dot(img, x + dx, y - 5 + dy,
              dy < 2 && region == 1 ? Rgba{236, 230, 220, 255} : Tone(r, dx < 0 ? 3 : 1));
      break;
    case 2:  // tuft
      Dot(img, x - 1, y, Tone(r, 1));
      Dot(img, x, y - 1, Tone(r, 3));
      Dot(img, x + 1, y, Tone(r, 2));
      break;
    default:  // tower
      for (int dy = 0; dy < 7; ++dy) {
        Dot(img, x, y - dy, Tone(r, 1));
        Dot(img, x + 1, y - dy, Tone(r, 0));
      }
      Dot(img, x, y - 7, Rgba{220, 60, 60, 255});
      break;
  }
}

Image DrawWorldMap() {
  Image img(kW, kH, {0, 0, 0, 255});
  const Rgba parchment{226, 205, 160, 255}, parchDark{184, 152, 104, 255};
  const Rgba sea{120, 150, 156, 255}, seaDeep{86, 114, 128, 255}, coast{96, 70, 44, 255};
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const float grain = Rand01(x, y, 5) * 0.08f;
      const float land = Land(x, y);
      Rgba c;
      if (land > 0.02f) {
        float edge = 0;
        const int region = NearestSite(x, y, edge);
        const auto& h = kRegionHsv[static_cast<size_t>(region)];
        c = Blend(parchment, Hsv(h[0], h[1], h[2]), 0.55f + grain);
        if (edge < 1.5f) c = Blend(c, coast, 0.35f);  // region borders, lightly inked
        if (land < 0.08f) c = Blend(c, parchDark, 0.5f);
      } else if (land > -0.02f) {
        c = coast;
      } else {
        c = Blend(sea, seaDeep, std::clamp(-land * 2.5f, 0.0f, 1.0f) + grain);
        // Wave marks in the open sea.
        if (land < -0.12f && (x + (y / 6) * 7) % 23 < 3 && y % 6 == 0)
          c = Blend(c, parchment, 0.45f);
      }
      // Parchment ageing toward the edges.
      const float ex = std::fabs(static_cast<float>(x) - kW * 0.5f) / (kW * 0.5f);
      const float ey = std::fabs(static_cast<float>(y) - kH * 0.5f) / (kH * 0.5f);
      const float age = std::max(ex, ey);
      if (age > 0.86f) c = Blend(c, parchDark, (age - 0.86f) * 5.0f);
      img.Set(x, y, c);
    }
  // Standing marks scattered over each region.
  for (int y = 8; y < kH - 8; y += 9)
    for (int x = 8; x < kW - 8; x += 11) {
      const int jx = x + static_cast<int>(Hash2(x, y, 9) % 7) - 3;
      const int jy = y + static_cast<int>(Hash2(x, y, 10) % 5) - 2;
      if (Land(jx, jy) < 0.15f || Hash2(x, y, 11) % 3 == 0) continue;
      float edge = 0;
      const int region = NearestSite(jx, jy, edge);
      const int sx = kSites[static_cast<size_t>(region)][0],
                sy = kSites[static_cast<size_t>(region)][1];
      if (std::abs(jx - sx) < 22 && std::abs(jy - sy) < 20) continue;  // room for the button
      Mark(img, region, jx, jy);
    }
  // The road from one hunting ground to the next, dotted in ink.
  const Rgba ink{70, 44, 30, 255};
  for (size_t i = 0; i + 1 < kSites.size(); ++i) {
    const float x0 = static_cast<float>(kSites[i][0]), y0 = static_cast<float>(kSites[i][1]);
    const float x1 = static_cast<float>(kSites[i + 1][0]),
                y1 = static_cast<float>(kSites[i + 1][1]);
    const float len = std::sqrt((x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0));
    const int steps = FloatToInt32(len);
    for (int s = 0; s <= steps; ++s) {
      if (s % 6 > 2) continue;
      const float t = static_cast<float>(s) / static_cast<float>(std::max(steps, 1));
      // A gentle bow in the road.
      const float bow = (t * (1 - t)) * 24.0f * (i % 2 == 0 ? 1.0f : -1.0f);
      const float px = x0 + (x1 - x0) * t - (y1 - y0) / len * bow;
      const float py = y0 + (y1 - y0) * t + (x1 - x0) / len * bow;
      Dot(img, FloatToInt32(px), FloatToInt32(py), ink);
      Dot(img, FloatToInt32(px) + 1, FloatToInt32(py), ink);
    }
  }
  // Compass rose in the lower left sea.
  const int cx = 34, cy = 236;
  for (int d = -12; d <= 12; ++d) {
    const int w = 2 - std::abs(d) / 5;
    for (int k = -w; k <= w; ++k) {
      Dot(img, cx + k, cy + d, d < 0 ? Rgba{150, 40, 36, 255} : ink);
      Dot(img, cx + d, cy + k, ink);
    }
  }
  Dot(img, cx, cy, parchment);
  // An inked border.
  for (int x = 0; x < kW; ++x)
    for (int t : {2, kH - 3}) Dot(img, x, t, ink);
  for (int y = 2; y < kH - 2; ++y)
    for (int t : {2, kW - 3}) Dot(img, t, y, ink);
  return img;
}

bool Knows(std::string_view name) { return name == "worldmap"; }
Image Draw(std::string_view) { return DrawWorldMap(); }
void List(std::vector<SpriteFamily>& out) {
  out.push_back({"worldmap", "The illustrated world map of act 1 (480x270)", {"worldmap"}, 1});
}

}  // namespace

const Drawer kWorldMapDrawer = {Knows, Draw, List};

}  // namespace mk::art
