// Map tiles ("tile_<kind>_<v>", 32x32, seamless), battle backdrops (the BattleBG names,
// 480x270) and the field pickups (boxes, crystal, coin, ruby, chest).
#include <algorithm>
#include <array>

#include "engine/art/art_detail.h"
#include "engine/numeric.h"

namespace mk::art {
namespace {

// ---- noise --------------------------------------------------------------------------------

uint32_t Hash2(int x, int y, uint32_t seed) {
  uint32_t h = static_cast<uint32_t>(x) * 0x8da6b343u ^ static_cast<uint32_t>(y) * 0xd8163841u ^ seed * 0xcb1ab31fu;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return h;
}

// 0..1
float Rand01(int x, int y, uint32_t seed) { return static_cast<float>(Hash2(x, y, seed) & 0xFFFF) / 65535.0f; }

// Smooth 1-D value noise in [0, 1] with period `period` samples of spacing `step`.
float Noise1(float x, float step, uint32_t seed) {
  const float u = x / step;
  const int i = FloatToInt32(u) - (u < 0 ? 1 : 0);
  const float f = u - static_cast<float>(i);
  const float a = Rand01(i, 0, seed), b = Rand01(i + 1, 0, seed);
  const float t = f * f * (3.0f - 2.0f * f);
  return a + (b - a) * t;
}

float Ridge(float x, float base, float amp, uint32_t seed) {
  return base - amp * (0.6f * Noise1(x, 60, seed) + 0.3f * Noise1(x, 23, seed + 1) + 0.1f * Noise1(x, 7, seed + 2));
}

// ---- tiles --------------------------------------------------------------------------------

struct TileKind {
  const char* name;
  float hue, sat, val;
};
constexpr std::array<TileKind, 16> kTiles = {{
    {"grass", 105, 0.55f, 0.62f}, {"path", 32, 0.42f, 0.6f},  {"sand", 45, 0.35f, 0.86f},
    {"water", 205, 0.65f, 0.72f}, {"lava", 14, 0.9f, 0.9f},   {"wall", 225, 0.12f, 0.55f},
    {"floor", 30, 0.18f, 0.45f},  {"wood", 28, 0.55f, 0.55f}, {"tree", 105, 0.55f, 0.62f},
    {"rock", 105, 0.55f, 0.62f},  {"snow", 210, 0.08f, 0.95f}, {"ice", 195, 0.35f, 0.9f},
    {"bridge", 205, 0.65f, 0.72f}, {"flowers", 105, 0.55f, 0.62f}, {"carpet", 352, 0.65f, 0.5f},
    {"void", 260, 0.5f, 0.12f},
}};

// Fills every pixel from a ramp level chosen by a wrapped noise, so tiles meet seamlessly.
void Texture(Canvas& c, int ramp, uint32_t seed, int light, int dark) {
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      // Clumps of two by two pixels, wrapping at the tile edge, with a few single specks.
      const uint32_t h = Hash2((x / 2) % 16, (y / 2) % 16, seed) % 100;
      const uint32_t fine = Hash2(x, y, seed + 1) % 100;
      int level = 2;
      if (static_cast<int>(h) < light) level = 3;
      else if (static_cast<int>(h) >= 100 - dark) level = 1;
      if (fine < 3) level = 1;
      c.Plot(x, y, ramp, level);
    }
}

Image DrawTile(int kind, int v) {
  const TileKind& k = kTiles[static_cast<size_t>(kind)];
  Canvas c(32, 32);
  const int base = c.AddRamp(MakeRamp(k.hue, k.sat, k.val));
  const uint32_t seed = static_cast<uint32_t>(HashName(k.name)) + static_cast<uint32_t>(v) * 7919u;
  ArtRng r(seed);
  const std::string_view name = k.name;
  if (name == "grass" || name == "tree" || name == "rock" || name == "flowers") {
    Texture(c, base, seed, 8, 10);
    // Tufts of grass blades.
    for (int i = 0; i < 5; ++i) {
      const int x = r.Range(2, 29), y = r.Range(3, 30);
      c.Plot(x, y, base, 4);
      c.Plot(x - 1, y + 1, base, 3);
      c.Plot(x + 1, y + 1, base, 3);
      c.Plot(x, y + 1, base, 1);
    }
    if (name == "flowers" || (name == "grass" && v == 3)) {
      for (int i = 0; i < 4; ++i) {
        const int fl = c.AddRamp(MakeRamp(static_cast<float>(r.Pick({0, 50, 200, 300, 330})), 0.6f, 0.95f));
        const int x = r.Range(3, 28), y = r.Range(3, 28);
        c.Plot(x, y - 1, fl, 3);
        c.Plot(x - 1, y, fl, 3);
        c.Plot(x + 1, y, fl, 3);
        c.Plot(x, y + 1, fl, 2);
        c.Plot(x, y, c.AddRamp(ramps::Gold()), 4);
      }
    }
    if (name == "tree") {
      const int trunk = c.AddRamp(ramps::Wood());
      const int leaf = c.AddRamp(MakeRamp(115.0f + static_cast<float>(v) * 8.0f, 0.6f, 0.5f));
      Canvas shadow = c.Layer();
      shadow.Ellipse(16, 28, 10, 3, base, Flat(0));
      c.Over(shadow, false);
      Canvas t = c.Layer();
      t.Rect(13.5f, 18, 18.5f, 29, trunk, CylX(0));
      c.Over(t, true);
      Canvas crown = c.Layer();
      crown.Ellipse(16, 12, 12, 10, leaf, Sphere(0));
      crown.Ellipse(9, 15, 6, 5, leaf, Sphere(0));
      crown.Ellipse(23, 15, 6, 5, leaf, Sphere(-1));
      c.Over(crown, true);
      for (int i = 0; i < 6; ++i) c.Tint(r.Range(8, 24), r.Range(5, 18), r.Chance(50) ? 1 : -1);
    }
    if (name == "rock") {
      const int stone = c.AddRamp(ramps::Stone());
      Canvas sh = c.Layer();
      sh.Ellipse(17, 26, 11, 3.5f, base, Flat(0));
      c.Over(sh, false);
      Canvas rk = c.Layer();
      rk.Polygon({{5, 26}, {7, 15}, {14, 9}, {23, 10}, {28, 18}, {27, 26}}, stone, Sphere(0));
      c.Over(rk, true);
      c.Stroke(13, 14, 17, 22, stone, 1);
    }
    return c.Render(false);
  }
  if (name == "path" || name == "sand" || name == "snow") {
    Texture(c, base, seed, 10, name == "snow" ? 4 : 14);
    for (int i = 0; i < (name == "path" ? 4 : 2); ++i) {
      const int x = r.Range(3, 29), y = r.Range(3, 29);
      c.Plot(x, y, base, name == "snow" ? 4 : 0);
      c.Plot(x + 1, y, base, name == "snow" ? 3 : 1);
      if (name == "path") c.Plot(x, y - 1, base, 3);
    }
    if (name == "sand")
      for (int i = 0; i < 3; ++i) {
        const int y = 6 + i * 10 + r.Range(0, 3);
        for (int x = 0; x < 32; ++x)
          if ((x + i * 5) % 16 < 9) c.Plot(x, y + ((x / 4) % 2), base, 1);
      }
    return c.Render(false);
  }
  if (name == "water" || name == "lava" || name == "bridge") {
    // Variants are animation frames: the wave pattern slides by a quarter tile each.
    const bool lava = name == "lava";
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        const int sx = (x + v * 8) % 32;
        const int wave = (sx + (y / 8) * 11) % 16;
        int level = 2;
        if (wave < 5 && y % 8 == 3) level = 3;
        if (wave >= 1 && wave < 4 && y % 8 == 2) level = 4;
        if (wave >= 8 && wave < 12 && y % 8 == 6) level = 1;
        if (lava && Hash2((sx / 3) % 11, (y / 3) % 11, seed - static_cast<uint32_t>(v) * 7919u) % 100 < 12) level = 0;
        c.Plot(x, y, base, level);
      }
    if (name == "bridge") {
      const int plank = c.AddRamp(ramps::Wood());
      for (int x = 0; x < 32; x += 8) {
        Canvas p = c.Layer();
        p.Rect(static_cast<float>(x), 0, static_cast<float>(x + 7), 32, plank, Flat(2));
        p.EdgeLight();
        c.Over(p, true);
        c.Plot(x + 3, 4, plank, 0);
        c.Plot(x + 3, 27, plank, 0);
      }
    }
    return c.Render(false);
  }
  if (name == "wall" || name == "floor" || name == "carpet" || name == "wood") {
    const bool boards = name == "wood";
    const int rows = name == "wall" ? 4 : 2;
    const int h = 32 / rows;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        const int row = y / h;
        const int w = boards ? 32 : (name == "wall" ? 16 : 16);
        const int off = (row % 2) * (w / 2);
        const int bx = (x + off) % w;
        const int by = y % h;
        int level = 2;
        if (name == "carpet") {
          level = ((x / 4 + y / 4) % 2 == 0) ? 2 : 1;
          if (y < 2 || y > 29) level = 3;
        } else if (boards) {
          level = (y % 8 == 7) ? 0 : ((y % 8 == 0) ? 3 : 2);
          if (Hash2(x, y, seed) % 100 < 6) level = 1;
        } else {
          if (bx == 0 || by == h - 1) level = 0;
          else if (by == 0 || bx == 1) level = 3;
          else if (Hash2(x, y, seed) % 100 < 10) level = 1;
        }
        c.Plot(x, y, base, level);
      }
    return c.Render(false);
  }
  if (name == "ice") {
    Texture(c, base, seed, 6, 6);
    for (int i = 0; i < 2; ++i) {
      const int x = r.Range(4, 24), y = r.Range(4, 24);
      c.Stroke(x, y, x + 6, y + 4, base, 4);
      c.Stroke(x + 6, y + 4, x + 9, y + 3, base, 1);
    }
    return c.Render(false);
  }
  // void: deep dark with faint motes.
  Texture(c, base, seed, 3, 0);
  for (int i = 0; i < 3; ++i) c.Plot(r.Range(0, 32), r.Range(0, 32), base, 4);
  return c.Render(false);
}

// ---- battle backdrops ---------------------------------------------------------------------

struct Scene {
  float skyTop, skyBottom, skySat, skyTopVal, skyBottomVal;
  float farHue, farSat, farVal;
  float nearHue, nearSat, nearVal;
  float groundHue, groundSat, groundVal;
  int props;  // 0 trees, 1 pines, 2 mesas, 3 snowy pines, 4 volcano, 5 hall
};

constexpr std::array<Scene, 6> kScenes = {{
    {205, 195, 0.45f, 0.75f, 0.95f, 210, 0.25f, 0.7f, 110, 0.5f, 0.55f, 95, 0.5f, 0.6f, 0},
    {150, 120, 0.25f, 0.45f, 0.7f, 150, 0.35f, 0.4f, 135, 0.5f, 0.35f, 100, 0.45f, 0.4f, 1},
    {30, 45, 0.55f, 0.85f, 0.98f, 20, 0.45f, 0.65f, 25, 0.6f, 0.55f, 38, 0.45f, 0.75f, 2},
    {210, 200, 0.2f, 0.8f, 0.98f, 215, 0.12f, 0.85f, 210, 0.2f, 0.7f, 205, 0.08f, 0.92f, 3},
    {350, 15, 0.7f, 0.25f, 0.55f, 355, 0.4f, 0.25f, 10, 0.35f, 0.2f, 15, 0.35f, 0.25f, 4},
    {265, 280, 0.45f, 0.12f, 0.3f, 265, 0.25f, 0.3f, 270, 0.25f, 0.22f, 275, 0.2f, 0.3f, 5},
}};

Rgba Lerp(Rgba a, Rgba b, float t) {
  auto m = [t](int x, int y) { return static_cast<uint8_t>(FloatToInt32(static_cast<float>(x) + (static_cast<float>(y - x)) * t + 0.5f)); };
  return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), 255};
}

// Four-by-four ordered dithering between colour bands keeps the banding pixel-like.
constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

Image DrawBackdrop(int index) {
  constexpr int W = 480, H = 270;
  const Scene& s = kScenes[static_cast<size_t>(index)];
  const uint32_t seed = 0xB6 + static_cast<uint32_t>(index) * 977u;
  Image img(W, H, {0, 0, 0, 255});
  const Rgba top = Hsv(s.skyTop, s.skySat, s.skyTopVal), bottom = Hsv(s.skyBottom, s.skySat * 0.8f, s.skyBottomVal);
  const int bands = 8;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const float t = static_cast<float>(y) / (H * 0.7f);
      const float b = std::min(1.0f, t) * bands;
      int band = FloatToInt32(b);
      const float frac = b - static_cast<float>(band);
      if (frac * 16.0f > static_cast<float>(kBayer[y % 4][x % 4]) + 0.5f) ++band;
      img.Set(x, y, Lerp(top, bottom, std::min(1.0f, static_cast<float>(band) / bands)));
    }
  ArtRng r(seed);
  if (s.props == 0 || s.props == 2 || s.props == 3) {
    // Clouds: stacks of flat ellipses.
    const Rgba cloud = s.props == 2 ? Rgba{255, 236, 210, 255} : Rgba{250, 252, 255, 255};
    const Rgba shade = Mix(cloud, bottom, 35);
    for (int i = 0; i < 5; ++i) {
      const int cx = r.Range(20, W - 20), cy = r.Range(20, 90), w = r.Range(30, 60);
      for (int y = cy - 12; y <= cy + 6; ++y)
        for (int x = cx - w; x <= cx + w; ++x) {
          const float u = static_cast<float>(x - cx) / static_cast<float>(w);
          const float v = static_cast<float>(y - cy) / 10.0f;
          const float bump = 0.25f * Noise1(static_cast<float>(x), 9, seed + static_cast<uint32_t>(i));
          if (u * u + v * v < 1.0f - bump && y <= cy + 6) img.Set(x, y, y > cy + 2 ? shade : cloud);
        }
    }
  }
  if (s.props == 5) {
    // A hall: pillars, banners and a tiled floor.
    const Rgba wall = Hsv(s.farHue, s.farSat, s.farVal), wallDark = Hsv(s.farHue, s.farSat, s.farVal * 0.7f);
    for (int y = 0; y < 190; ++y)
      for (int x = 0; x < W; ++x) {
        const bool mortar = y % 24 == 0 || (x + (y / 24) % 2 * 20) % 40 == 0;
        img.Set(x, y, mortar ? wallDark : wall);
      }
    for (int i = 0; i < 5; ++i) {
      const int px = 40 + i * 100;
      for (int y = 0; y < 200; ++y)
        for (int x = px - 14; x <= px + 14; ++x) {
          const int d = x - px;
          const float l = -static_cast<float>(d) / 14.0f;
          img.Set(x, y, Hsv(s.nearHue, s.nearSat, s.nearVal + 0.25f + l * 0.12f));
        }
      // Banner between pillars.
      if (i < 4) {
        const int bx = px + 50;
        for (int y = 20; y < 110; ++y)
          for (int x = bx - 12; x <= bx + 12; ++x) {
            const bool notch = y > 100 && std::abs(x - bx) < (y - 100);
            if (!notch) img.Set(x, y, Hsv(355, 0.75f, std::abs(x - bx) > 9 ? 0.45f : 0.6f));
          }
        // A torch glow.
        for (int y = 120; y < 150; ++y)
          for (int x = bx - 15; x <= bx + 15; ++x) {
            const int d = (x - bx) * (x - bx) + (y - 132) * (y - 132);
            if (d < 36) img.Set(x, y, Hsv(40, 0.8f, 1.0f));
            else if (d < 200 && (x + y) % 2 == 0) img.Blend(x, y, {255, 160, 60, 70});
          }
      }
    }
    for (int y = 190; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        const int row = (y - 190) / 10;
        const bool line = (y - 190) % 10 == 0 || (x + row * 16) % 32 == 0;
        img.Set(x, y, Hsv(s.groundHue, s.groundSat, line ? s.groundVal * 0.6f : s.groundVal + static_cast<float>(row) * 0.02f));
      }
    return img;
  }
  // Far range and near hills.
  const Rgba far = Hsv(s.farHue, s.farSat, s.farVal), near = Hsv(s.nearHue, s.nearSat, s.nearVal);
  const float farAmp = s.props == 2 ? 60.0f : (s.props == 3 ? 110.0f : 80.0f);
  for (int x = 0; x < W; ++x) {
    float ridge = Ridge(static_cast<float>(x), 150, farAmp, seed);
    if (s.props == 2) ridge = 150.0f - (Noise1(static_cast<float>(x), 70, seed) > 0.5f ? 60.0f : 25.0f);  // mesas
    for (int y = std::max(0, FloatToInt32(ridge)); y < H; ++y) {
      Rgba c = far;
      if (s.props == 3 && y < 108 && static_cast<float>(y) < ridge + 18.0f) c = {240, 246, 255, 255};  // snow caps
      img.Set(x, y, c);
    }
  }
  if (s.props == 4) {
    // The volcano with a lava glow at its mouth.
    for (int y = 60; y < H; ++y) {
      const int half = (y - 60) * 2 / 3 + 14;
      for (int x = 300 - half; x <= 300 + half; ++x) img.Set(x, y, Hsv(5, 0.45f, 0.18f + static_cast<float>(x - 300 + half) * 0.0006f));
    }
    for (int y = 54; y < 66; ++y)
      for (int x = 286; x <= 314; ++x)
        if ((x + y) % 2 == 0 || y > 60) img.Set(x, y, Hsv(25, 0.9f, 1.0f));
    for (int y = 66; y < 170; ++y) {
      const int x = 300 + FloatToInt32(8.0f * Noise1(static_cast<float>(y), 13, seed) - 4.0f);
      for (int dx = -2; dx <= 2; ++dx) img.Set(x + dx, y, Hsv(15, 0.9f, 0.95f - static_cast<float>(std::abs(dx)) * 0.15f));
    }
  }
  for (int x = 0; x < W; ++x) {
    const float ridge = Ridge(static_cast<float>(x), 185, 40, seed + 17);
    for (int y = std::max(0, FloatToInt32(ridge)); y < H; ++y) img.Set(x, y, near);
  }
  // Ground: the fighters stand on it.
  const Rgba ground = Hsv(s.groundHue, s.groundSat, s.groundVal), groundDark = Hsv(s.groundHue, s.groundSat, s.groundVal * 0.8f);
  const Rgba groundLight = Hsv(s.groundHue, s.groundSat * 0.8f, std::min(1.0f, s.groundVal * 1.15f));
  for (int y = 200; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const uint32_t h = Hash2(x, y, seed) % 100;
      Rgba c = ground;
      if (h < 6) c = groundDark;
      else if (h > 95) c = groundLight;
      if (y == 200) c = groundLight;
      img.Set(x, y, c);
    }
  // Props along the horizon.
  Canvas props(W, H);
  const int trunk = props.AddRamp(ramps::Wood());
  const int leaf = props.AddRamp(MakeRamp(s.nearHue + 5.0f, s.nearSat + 0.1f, s.nearVal * 0.9f));
  const int snow = props.AddRamp(ramps::White());
  const int rock = props.AddRamp(MakeRamp(s.farHue, s.farSat, s.farVal * 0.7f));
  for (int i = 0; i < 9; ++i) {
    const float x = 20.0f + static_cast<float>(i) * 55.0f + static_cast<float>(r.Range(-12, 12));
    if (x > 140 && x < 360 && i % 2 == 1) continue;  // keep the middle open for the fight
    const float base = 205.0f + static_cast<float>(r.Range(-3, 4));
    Canvas p = props.Layer();
    switch (s.props) {
      case 0:
        p.Rect(x - 3, base - 24, x + 3, base, trunk, CylX(0));
        p.Ellipse(x, base - 34, 16, 14, leaf, Sphere(0));
        break;
      case 1:
      case 3:
        p.Rect(x - 2, base - 10, x + 2, base, trunk, CylX(0));
        for (int t = 0; t < 3; ++t) {
          const float ty = base - 10 - static_cast<float>(t) * 14.0f;
          p.Polygon({{x - 14 + t * 3.0f, ty}, {x, ty - 22}, {x + 14 - t * 3.0f, ty}}, s.props == 3 && t == 2 ? snow : leaf, Flat(2));
        }
        p.EdgeLight();
        break;
      case 2:
        p.Polygon({{x - 10, base}, {x - 7, base - 18}, {x + 6, base - 22}, {x + 11, base}}, rock, Sphere(0));
        break;
      default:
        p.Polygon({{x - 12, base}, {x - 4, base - 16}, {x + 5, base - 12}, {x + 12, base}}, rock, Sphere(0));
        break;
    }
    props.Over(p, true);
  }
  img.Draw(props.Render(false), 0, 0);
  return img;
}

// ---- field pickups ------------------------------------------------------------------------

constexpr std::array<const char*, 11> kPickups = {"Box1", "Box2", "Box3", "Box4", "Box5", "Box6",
                                                  "BoxRed", "Crystal", "Coin", "Ruby", "Chest"};

Image DrawPickup(int index) {
  Canvas c(32, 32);
  if (index <= 6) {
    // Gear boxes by grade; the red box is the special one.
    const bool red = index == 6;
    const int grade = red ? 3 : index;
    const int wood = c.AddRamp(red ? MakeRamp(355, 0.75f, 0.6f) : (grade == 0 ? ramps::Wood() : MakeRamp(28, 0.45f, 0.5f)));
    const int band = c.AddRamp(red || grade >= 3 ? ramps::Gold() : GradeRamp(grade));
    const int lock = c.AddRamp(grade == 0 ? ramps::Steel() : GradeRamp(grade));
    Canvas sh = c.Layer();
    sh.Ellipse(16, 28.5f, 12, 2.5f, c.AddRamp(FlatRamp({0, 0, 0, 90})), Flat(2));
    c.Over(sh, false);
    MotifChest(c, 4, 7, 28, 28, wood, band, lock);
    Image img = c.Render(true);
    if (grade >= 2) AddGlow(img, red ? Rgba{255, 60, 60, 255} : GradeColor(grade), 1);
    return img;
  }
  if (index == 7) {
    const int gem = c.AddRamp(MakeRamp(275, 0.55f, 0.95f));
    MotifCrystals(c, gem, 0xC7A5, 1.05f);
    Image img = c.Render(true);
    AddGlow(img, {200, 150, 255, 255}, 2);
    return img;
  }
  if (index == 8) {
    MotifCoin(c, 16, 16, 10, c.AddRamp(ramps::Gold()));
    return c.Render(true);
  }
  if (index == 9) {
    MotifGem(c, 16, 16, 18, 18, c.AddRamp(ramps::Gem(350)));
    Image img = c.Render(true);
    AddGlow(img, {255, 90, 120, 255}, 1);
    return img;
  }
  MotifChest(c, 3, 6, 29, 28, c.AddRamp(ramps::Wood()), c.AddRamp(ramps::Iron()), c.AddRamp(ramps::Gold()));
  return c.Render(true);
}

// ---- names --------------------------------------------------------------------------------

constexpr std::array<const char*, 6> kBackdrops = {"battle_stage1", "battle_stage2", "battle_stage3",
                                                   "battle_stage4", "battle_stage5", "battle_boss1"};

bool ParseTile(std::string_view name, int& kind, int& v) {
  if (!StartsWith(name, "tile_") || name.size() < 8 || name[name.size() - 2] != '_') return false;
  const std::string_view k = name.substr(5, name.size() - 7);
  const char d = name.back();
  if (d < '0' || d > '3') return false;
  for (size_t i = 0; i < kTiles.size(); ++i)
    if (k == kTiles[i].name) {
      kind = static_cast<int>(i);
      v = d - '0';
      return true;
    }
  return false;
}

int IndexOf(std::string_view name, const auto& table) {
  for (size_t i = 0; i < table.size(); ++i)
    if (name == table[i]) return static_cast<int>(i);
  return -1;
}

bool Knows(std::string_view name) {
  int k = 0, v = 0;
  return ParseTile(name, k, v) || IndexOf(name, kBackdrops) >= 0 || IndexOf(name, kPickups) >= 0;
}

Image Draw(std::string_view name) {
  int k = 0, v = 0;
  if (ParseTile(name, k, v)) return DrawTile(k, v);
  if (const int b = IndexOf(name, kBackdrops); b >= 0) return DrawBackdrop(b);
  return DrawPickup(IndexOf(name, kPickups));
}

void List(std::vector<SpriteFamily>& out) {
  SpriteFamily tiles{"tiles", "Map tiles tile_<kind>_<0-3> (water and lava variants are animation frames)", {}, 8};
  for (const TileKind& t : kTiles)
    for (int v = 0; v < 4; ++v) tiles.names.push_back(std::string("tile_") + t.name + "_" + std::to_string(v));
  out.push_back(std::move(tiles));
  SpriteFamily bg{"battlebg", "Battle backdrops (480x270)", {}, 2};
  for (const char* n : kBackdrops) bg.names.push_back(n);
  out.push_back(std::move(bg));
  SpriteFamily pickups{"pickups", "Field pickups: gear boxes Box1..Box6, BoxRed, Crystal, Coin, Ruby, Chest", {}, 11};
  for (const char* n : kPickups) pickups.names.push_back(n);
  out.push_back(std::move(pickups));
}

}  // namespace

const Drawer kWorldDrawer = {Knows, Draw, List};

}  // namespace mk::art
