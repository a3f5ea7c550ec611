// Interface pictures: panel frames, buttons, bar frames and fills, small icons,
// the title logo and the full-screen backdrops of the title, story and ending
// screens.
//
// Frames and buttons are square and drawn to be cut in nine pieces: the drawer
// keeps a quarter of the picture on each side unstretched, so every ornament
// stays inside those borders and the middle strips only change across the
// strip, never along it.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/art/art_detail.h"
#include "engine/art/noise.h"
#include "engine/numeric.h"

namespace mk::art {
namespace {

// ---- shared helpers
// ----------------------------------------------------------------------

Rgba Lerp(Rgba a, Rgba b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  auto m = [t](int x, int y) {
    return static_cast<uint8_t>(
        FloatToInt32(static_cast<float>(x) + static_cast<float>(y - x) * t + 0.5f));
  };
  return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

// True where an ordered dither of coverage t (0..1) sets the pixel.
bool Dither(int x, int y, float t) {
  return t * 16.0f > static_cast<float>(kBayer[y & 3][x & 3]) + 0.5f;
}

Rgba Shade(const Ramp &r, int level) { return r.c[std::clamp(level, 0, 4)]; }

// ---- frames
// ------------------------------------------------------------------------------

constexpr int kFrameSize = 32;

struct FrameStyle {
  int size = kFrameSize;
  Ramp rim;
  int rimWidth = 3;  // rim pixels inside the outline
  Rgba inner;        // the dark line between rim and fill
  Rgba fill;         // alpha 0: an open frame
  bool studs = false;
  Ramp stud;
};

// Depth of a pixel from the picture's edge with the corners cut by `round`; -1
// outside.
int EdgeDepth(int x, int y, int size, int round, bool &lit) {
  const int dx = std::min(x, size - 1 - x), dy = std::min(y, size - 1 - y);
  if (dx + dy < round) return -1;
  lit = dy <= dx ? y < size / 2 : x < size / 2;
  return std::min({dx, dy, dx + dy - round});
}

Image Frame(const FrameStyle &s) {
  const int n = s.size;
  Image img(n, n);
  const int round = s.rimWidth >= 3 ? 3 : 2;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      bool lit = false;
      const int d = EdgeDepth(x, y, n, round, lit);
      if (d < 0) continue;
      Rgba c;
      if (d == 0) {
        c = s.rim.outline;
      } else if (d == 1) {
        c = Shade(s.rim, lit ? 4 : 1);
      } else if (d < s.rimWidth) {
        c = Shade(s.rim, lit ? 3 : 2);
      } else if (d == s.rimWidth) {
        c = Shade(s.rim,
                  lit ? 1 : 3);  // the rim's inner bevel faces away from the light
      } else if (d == s.rimWidth + 1) {
        c = s.inner;
      } else if (d == s.rimWidth + 2 && d < n / 4 && lit && s.fill.a > 0) {
        c = Lerp(s.fill, {0, 0, 0, s.fill.a},
                 0.3f);  // the rim's shadow on the fill
      } else {
        c = s.fill;
      }
      img.Set(x, y, c);
    }
  if (s.studs) {
    const int o = (s.rimWidth + 3) / 2;
    for (const int cy : {o, n - 1 - o})
      for (const int cx : {o, n - 1 - o})
        for (int dy = -2; dy <= 2; ++dy)
          for (int dx = -2; dx <= 2; ++dx) {
            const int m = std::abs(dx) + std::abs(dy);
            if (m > 2) continue;
            const Rgba c = m == 2
                               ? s.stud.outline
                               : (m == 0 ? Shade(s.stud, 4) : Shade(s.stud, dx + dy < 0 ? 3 : 1));
            img.Set(cx + dx, cy + dy, c);
          }
  }
  return img;
}

// ---- buttons
// -----------------------------------------------------------------------------

enum class ButtonState { Normal, Pressed, Disabled };

struct ButtonColour {
  const char *name;
  float h, s, v;
};
// Slate is the quiet one: a dark face for buttons whose text carries its own colour.
constexpr std::array<ButtonColour, 6> kButtonColours = {{{"blue", 215, 0.62f, 0.62f},
                                                         {"red", 356, 0.66f, 0.62f},
                                                         {"green", 128, 0.55f, 0.52f},
                                                         {"gold", 40, 0.78f, 0.80f},
                                                         {"purple", 276, 0.45f, 0.55f},
                                                         {"slate", 250, 0.18f, 0.30f}}};

// A rounded slab with a lit top and a thick dark lip below; pressed, the face
// sinks onto the lip.
Image Button(const ButtonColour &col, ButtonState state) {
  constexpr int n = kFrameSize;
  const bool pressed = state == ButtonState::Pressed;
  const Ramp r = state == ButtonState::Disabled ? MakeRamp(col.h, 0.08f, 0.42f)
                                                : MakeRamp(col.h, col.s, col.v);
  const int top = pressed ? 2 : 0;
  const int lip = pressed ? 2 : 4;
  constexpr int round = 3;
  Image img(n, n);
  for (int y = top; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const int dx = std::min(x, n - 1 - x), dt = y - top, db = n - 1 - y;
      if (dx + dt < round || dx + db < round) continue;
      Rgba c;
      if (dx == 0 || dt == 0 || db == 0 || dx + dt == round || dx + db == round) {
        c = r.outline;
      } else if (db <= lip) {
        c = Shade(r, 0);
      } else if (db == lip + 1) {
        c = Shade(r, 1);
      } else if (dt == 1) {
        c = Shade(r, state == ButtonState::Normal ? 4 : 3);
      } else if (dt == 2) {
        c = Shade(r, 3);
      } else if (dx == 1) {
        c = Shade(r, x < n / 2 ? 3 : 1);
      } else {
        c = pressed ? Lerp(Shade(r, 2), Shade(r, 1), 0.4f) : Shade(r, 2);
      }
      img.Set(x, y, c);
    }
  if (state == ButtonState::Normal) {
    // A glint in the lit corner.
    img.Set(3, top + 3, Shade(r, 4));
    img.Set(4, top + 3, Shade(r, 4));
    img.Set(3, top + 4, Shade(r, 3));
  }
  return img;
}

// ---- bars
// --------------------------------------------------------------------------------

// A 4x8 strip, lit along its top; stretched along the bar, so a partial fill is
// cut cleanly.
Image BarFill(const Ramp &r) {
  Image img(4, 8);
  constexpr int kLevels[8] = {4, 3, 3, 2, 2, 2, 1, 0};
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 4; ++x) img.Set(x, y, Shade(r, kLevels[y]));
  return img;
}

// ---- icons
// -------------------------------------------------------------------------------

Image IconClose() {
  Canvas c(16, 16);
  const int bone = c.AddRamp(ramps::Bone());
  Canvas l = c.Layer();
  l.Line(4, 4, 11, 11, 3, bone, Flat(3));
  l.Line(11, 4, 4, 11, 3, bone, Flat(3));
  c.Over(l, true);
  return c.Render(true);
}

// The letter pad's keys: a key-cap arrow pointing left with a cross in it, and a return arrow.
Image IconBackspace() {
  Canvas c(16, 16);
  const int bone = c.AddRamp(ramps::Bone());
  const int ink = c.AddRamp(ramps::Ink());
  Canvas l = c.Layer();
  l.Polygon({{1, 8}, {6, 3}, {15, 3}, {15, 13}, {6, 13}}, bone, Flat(3));
  c.Over(l, true);
  Canvas x = c.Layer();
  x.Line(8, 6, 12, 10, 1.5f, ink, Flat(1));
  x.Line(12, 6, 8, 10, 1.5f, ink, Flat(1));
  c.Over(x, false);
  return c.Render(true);
}

Image IconEnter() {
  Canvas c(16, 16);
  const int bone = c.AddRamp(ramps::Bone());
  Canvas l = c.Layer();
  l.Line(12, 3, 12, 10, 2.5f, bone, Flat(3));
  l.Line(12, 10, 5, 10, 2.5f, bone, Flat(3));
  l.Polygon({{1, 10}, {6, 5}, {6, 15}}, bone, Flat(3));
  c.Over(l, true);
  return c.Render(true);
}

// The "something new" badge: a red gem with a white mark.
Image BadgeNew() {
  Canvas c(16, 16);
  const int red = c.AddRamp(ramps::Gem(356));
  const int bone = c.AddRamp(ramps::Bone());
  Canvas l = c.Layer();
  l.Ellipse(8, 8, 6.5f, 6.5f, red, Sphere(0));
  c.Over(l, true);
  Canvas m = c.Layer();
  m.Rect(7, 4, 9, 9, bone, Flat(4));
  m.Rect(7, 10, 9, 12, bone, Flat(4));
  c.Over(m, false);
  return c.Render(true);
}

Image IconArrow() {
  Canvas c(16, 16);
  const int gold = c.AddRamp(ramps::Gold());
  Canvas l = c.Layer();
  l.Polygon({{4, 2}, {13, 8}, {4, 14}}, gold, Sphere(0));
  c.Over(l, true);
  return c.Render(true);
}

// Padlocks for lock toggles: a gold body with the steel shackle shut, or a dull body with the
// shackle lifted and its left leg out, so the two read apart at a glance.
Image Padlock(bool locked) {
  Canvas c(16, 16);
  const int body = c.AddRamp(locked ? ramps::Gold() : ramps::Stone());
  const int shackle = c.AddRamp(ramps::Steel());
  const int hole = c.AddRamp(ramps::Ink());
  const float lift = locked ? 0.0f : 2.5f;
  Canvas sh = c.Layer();
  sh.Ring(8, 5.5f - lift, 3.6f, 3.6f, 1.6f, shackle, Flat(2));
  for (int y = static_cast<int>(6 - lift); y < 16; ++y)
    for (int x = 0; x < 16; ++x) sh.Erase(x, y);
  sh.Rect(4.4f, 5.5f - lift, 6.0f, locked ? 8.0f : 5.5f, shackle, Flat(3));
  sh.Rect(10.0f, 5.5f - lift, 11.6f, 8.0f, shackle, Flat(1));
  sh.EdgeLight();
  c.Over(sh, true);
  Canvas b = c.Layer();
  b.Rect(2.5f, 7.5f, 13.5f, 14.5f, body, Sphere(0));
  c.Over(b, true);
  Canvas k = c.Layer();
  k.Ellipse(8, 10.3f, 1.3f, 1.3f, hole, Flat(1));
  k.Rect(7.5f, 10.3f, 8.5f, 12.8f, hole, Flat(1));
  c.Over(k, false);
  return c.Render(true);
}
Image IconLock() { return Padlock(true); }
Image IconUnlock() { return Padlock(false); }

// A thin gold rule with a red gem in the middle, for under headings.
Image Divider() {
  Canvas c(96, 9);
  const int gold = c.AddRamp(ramps::Gold());
  const int gem = c.AddRamp(ramps::Gem(352));
  Canvas l = c.Layer();
  l.Rect(6, 4, 90, 5, gold, Flat(3));
  l.Polygon({{2, 4.5f}, {6, 2.5f}, {10, 4.5f}, {6, 6.5f}}, gold, Flat(2));
  l.Polygon({{86, 4.5f}, {90, 2.5f}, {94, 4.5f}, {90, 6.5f}}, gold, Flat(2));
  c.Over(l, true);
  Canvas g = c.Layer();
  g.Polygon({{42, 4.5f}, {48, 0.5f}, {54, 4.5f}, {48, 8.5f}}, gem, Sphere(0));
  c.Over(g, true);
  return c.Render(true);
}

// ---- the title logo
// ----------------------------------------------------------------------

constexpr int kLogoW = 216, kLogoH = 68;

Image TitleLogo() {
  constexpr std::string_view kWord = "MURKHOLD";
  constexpr int cellW = 4, cellH = 5, glyphW = 5, glyphH = 7, gap = 4;
  constexpr int wordW =
      static_cast<int>(kWord.size()) * glyphW * cellW + (static_cast<int>(kWord.size()) - 1) * gap;
  constexpr int x0 = (kLogoW - wordW) / 2, y0 = 9;
  std::vector<uint8_t> mask(static_cast<size_t>(kLogoW * kLogoH), 0);
  auto in = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < kLogoW && y < kLogoH &&
           mask[static_cast<size_t>(y * kLogoW + x)] != 0;
  };
  auto set = [&](int x, int y) {
    if (x >= 0 && y >= 0 && x < kLogoW && y < kLogoH) mask[static_cast<size_t>(y * kLogoW + x)] = 1;
  };
  int gemX = 0;
  for (size_t i = 0; i < kWord.size(); ++i) {
    Canvas g(glyphW, glyphH);
    DrawGlyph(g, kWord[i], 0, 0, 1, g.AddRamp(ramps::Gold()), 2);
    const int lx = x0 + static_cast<int>(i) * (glyphW * cellW + gap);
    if (kWord[i] == 'O') gemX = lx + glyphW * cellW / 2;
    for (int gy = 0; gy < glyphH; ++gy)
      for (int gx = 0; gx < glyphW; ++gx) {
        if (!g.Filled(gx, gy)) continue;
        for (int py = 0; py < cellH; ++py)
          for (int px = 0; px < cellW; ++px) set(lx + gx * cellW + px, y0 + gy * cellH + py);
        // Stems end in points above the letters: the gothic edge of the word.
        if (gy == 0 && g.Filled(gx, 1) && (gx == 0 || gx == glyphW - 1)) {
          constexpr int kSpike[3][2] = {{0, 4}, {1, 3}, {1, 3}};
          for (int k = 0; k < 3; ++k)
            for (int px = kSpike[k][0]; px < kSpike[k][1]; ++px)
              set(lx + gx * cellW + px, y0 - 1 - k);
        }
      }
  }
  const Ramp gold = ramps::Gold();
  Image img(kLogoW, kLogoH);
  // The sword beneath the word, drawn first so the letters' outline can overlap
  // its hilt.
  {
    Canvas s(kLogoW, kLogoH);
    const int steel = s.AddRamp(ramps::Steel());
    const int brass = s.AddRamp(ramps::Gold());
    const int grip = s.AddRamp(ramps::DarkLeather());
    const int ruby = s.AddRamp(ramps::Gem(352));
    const float by = static_cast<float>(y0 + glyphH * cellH) + 12.0f;
    Canvas blade = s.Layer();
    blade.Rect(44, by - 2, 192, by + 2, steel, CylY(0));
    blade.Polygon({{192, by - 2}, {205, by}, {192, by + 2}}, steel, Flat(3));
    s.Over(blade, true);
    Canvas fuller = s.Layer();
    fuller.Stroke(48, FloatToInt32(by), 186, FloatToInt32(by), steel, 1);
    s.Over(fuller, false);
    Canvas hilt = s.Layer();
    hilt.Rect(25, by - 1.5f, 38, by + 1.5f, grip, CylY(0));
    s.Over(hilt, true);
    Canvas guard = s.Layer();
    guard.Polygon({{38, by - 8}, {43, by - 5}, {43, by + 5}, {38, by + 8}}, brass, Flat(3));
    s.Over(guard, true);
    Canvas pommel = s.Layer();
    pommel.Ellipse(21.5f, by, 3.5f, 3.5f, ruby, Sphere(0));
    s.Over(pommel, true);
    img.Draw(s.Render(true), 0, 0);
  }
  // Drop shadow, dark halo and outline around the letters.
  const Rgba halo{24, 12, 32, 255}, shadow{10, 4, 16, 170};
  auto near = [&](int x, int y, int r) {
    for (int dy = -r; dy <= r; ++dy)
      for (int dx = -r; dx <= r; ++dx)
        if (std::abs(dx) + std::abs(dy) <= r + (r > 1 ? 1 : 0) && in(x + dx, y + dy)) return true;
    return false;
  };
  for (int y = 0; y < kLogoH; ++y)
    for (int x = 0; x < kLogoW; ++x) {
      if (in(x, y)) continue;
      if (near(x, y, 1))
        img.Set(x, y, gold.outline);
      else if (near(x, y, 2))
        img.Set(x, y, halo);
      else if (near(x - 2, y - 3, 2) && img.At(x, y).a == 0)
        img.Set(x, y, shadow);
    }
  const int wordH = glyphH * cellH;
  for (int y = 0; y < kLogoH; ++y)
    for (int x = 0; x < kLogoW; ++x) {
      if (!in(x, y)) continue;
      const int ry = y - y0;
      int level = ry < 3 ? 4 : (ry < 11 ? 3 : (ry < 24 ? 2 : (ry < 31 ? 1 : 0)));
      if (ry == 17) level = 3;  // a band of sheen across the metal
      if (!in(x, y - 1)) level = 4;
      if (!in(x - 1, y)) level = std::min(4, level + 1);
      if (!in(x + 1, y) || !in(x, y + 1)) level = std::max(0, level - 1);
      if (ry < 0) level = 4;
      img.Set(x, y, Shade(gold, level));
    }
  // A ruby set in the O, with a soft red light around it.
  {
    Canvas g(kLogoW, kLogoH);
    const int ruby = g.AddRamp(ramps::Gem(350));
    Canvas l = g.Layer();
    const float cy = static_cast<float>(y0) + static_cast<float>(wordH) * 0.5f;
    l.Ellipse(static_cast<float>(gemX), cy, 3.6f, 7.5f, ruby, Sphere(0));
    g.Over(l, true);
    for (int y = y0 + cellH; y < y0 + wordH - cellH; ++y)
      for (int x = gemX - 6; x < gemX + 6; ++x)
        if (!in(x, y) && (x + y) % 2 == 0) img.Blend(x, y, {255, 60, 60, 70});
    img.Draw(g.Render(false), 0, 0);
  }
  return img;
}

// ---- backdrops
// ---------------------------------------------------------------------------

constexpr int kBgW = 480, kBgH = 270;

// A vertical gradient through the given stops (y in pixels), dithered between
// bands.
struct Stop {
  float y;
  Rgba c;
};
void Sky(Image &img, std::initializer_list<Stop> stops) {
  const std::vector<Stop> s(stops);
  constexpr float kBand = 6;  // pixels per colour band
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      float fy = static_cast<float>(y) / kBand;
      int band = FloatToInt32(fy);
      if (Dither(x, y, fy - static_cast<float>(band))) ++band;
      const float yy = static_cast<float>(band) * kBand;
      Rgba c = s.back().c;
      if (yy <= s.front().y) c = s.front().c;
      for (size_t i = 0; i + 1 < s.size(); ++i)
        if (yy >= s[i].y && yy < s[i + 1].y)
          c = Lerp(s[i].c, s[i + 1].c, (yy - s[i].y) / (s[i + 1].y - s[i].y));
      img.Set(x, y, c);
    }
}

void Stars(Image &img, uint32_t seed, int yMax, int perThousand) {
  for (int y = 0; y < yMax; ++y)
    for (int x = 0; x < img.width(); ++x) {
      const uint32_t h = Hash2(x, y, seed) % 1000;
      if (h >= static_cast<uint32_t>(perThousand)) continue;
      const bool bright = h % 7 == 0;
      const Rgba s = bright ? Rgba{255, 250, 220, 255} : Rgba{200, 200, 235, 200};
      img.Blend(x, y, s);
      if (bright && h % 3 == 0) {
        for (const auto &[dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
          img.Blend(x + dx, y + dy, {220, 220, 255, 110});
      }
    }
}

// A disc with a few darker seas and a dithered halo; `phase` > 0 bites a
// crescent out of it.
void Moon(Image &img, float cx, float cy, float r, Rgba light, Rgba glow, float phase = 0) {
  const Rgba sea = Lerp(light, {120, 120, 160, 255}, 0.28f);
  for (int y = FloatToInt32(cy - r * 2.2f); y <= FloatToInt32(cy + r * 2.2f); ++y)
    for (int x = FloatToInt32(cx - r * 2.2f); x <= FloatToInt32(cx + r * 2.2f); ++x) {
      const float dx = static_cast<float>(x) + 0.5f - cx, dy = static_cast<float>(y) + 0.5f - cy;
      const float d = std::sqrt(dx * dx + dy * dy);
      if (d < r) {
        const float bx = dx - r * phase, by = dy + r * phase * 0.3f;
        if (phase > 0 && bx * bx + by * by < r * r) continue;
        Rgba c = light;
        const float s1 = (dx + r * 0.3f) * (dx + r * 0.3f) + (dy + r * 0.2f) * (dy + r * 0.2f);
        const float s2 = (dx - r * 0.35f) * (dx - r * 0.35f) + (dy - r * 0.3f) * (dy - r * 0.3f);
        if (s1 < r * r * 0.09f || s2 < r * r * 0.05f) c = sea;
        if (d > r - 1.5f && dx + dy > 0) c = Lerp(c, sea, 0.6f);
        img.Set(x, y, c);
      } else if (phase == 0) {
        const float t = 1.0f - (d - r) / (r * 1.2f);
        if (t > 0 && Dither(x, y, t * 0.55f)) img.Blend(x, y, glow);
      }
    }
}

// Fills from a noisy ridge line down to the bottom.
void Range(Image &img, float base, float amp, uint32_t seed, Rgba c, float xStep = 1) {
  for (int x = 0; x < img.width(); ++x) {
    const float ridge = Ridge(static_cast<float>(x) * xStep, base, amp, seed);
    for (int y = std::max(0, FloatToInt32(ridge)); y < img.height(); ++y) img.Set(x, y, c);
  }
}

// Bands of dithered fog; thickest in the middle of [y0, y1], torn by noise
// along x.
void Mist(Image &img, int y0, int y1, Rgba c, float strength, uint32_t seed) {
  for (int y = y0; y < y1; ++y) {
    const float t = static_cast<float>(y - y0) / static_cast<float>(y1 - y0);
    const float profile = 1.0f - std::fabs(t * 2.0f - 1.0f);
    for (int x = 0; x < img.width(); ++x) {
      const float n =
          0.55f * Noise1(static_cast<float>(x) + static_cast<float>(y) * 3.0f, 40, seed) +
          0.45f * Noise1(static_cast<float>(x), 17, seed + 9);
      const float a = profile * strength * (0.4f + n);
      if (Dither(x, y, a)) img.Blend(x, y, c);
    }
  }
}

// A silhouette: solid shapes in one colour, with a lit rim on the side facing
// the light.
class Silhouette {
 public:
  Silhouette(int w, int h) : w_(w), h_(h), m_(static_cast<size_t>(w * h), 0) {}
  void Rect(int x0, int y0, int x1, int y1) {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) Set(x, y);
  }
  // A triangle roof from apex (ax, ay) to a base y between bx0 and bx1.
  void Roof(int ax, int ay, int bx0, int bx1, int by) {
    for (int y = ay; y < by; ++y) {
      const float t = static_cast<float>(y - ay + 1) / static_cast<float>(by - ay);
      const int l = ax - FloatToInt32(static_cast<float>(ax - bx0) * t + 0.5f);
      const int r = ax + FloatToInt32(static_cast<float>(bx1 - ax) * t + 0.5f);
      for (int x = l; x <= r; ++x) Set(x, y);
    }
  }
  // Battlements along the top of [x0, x1) at y.
  void Crenels(int x0, int x1, int y, int tooth = 3) {
    for (int x = x0; x < x1; ++x)
      if ((x - x0) % (tooth * 2) < tooth) Rect(x, y - tooth, x + 1, y);
  }
  void Pine(int cx, int base, int height, float spread) {
    for (int y = base - height; y < base; ++y) {
      const int k = y - (base - height);
      const float tier = static_cast<float>(k % 6) * 0.55f;
      const int half = FloatToInt32(static_cast<float>(k) * spread * 0.5f + tier * spread);
      for (int x = cx - half; x <= cx + half; ++x) Set(x, y);
    }
    Rect(cx - 1, base - 2, cx + 1, base + 3);
  }
  void Set(int x, int y) {
    if (x >= 0 && y >= 0 && x < w_ && y < h_) m_[static_cast<size_t>(y * w_ + x)] = 1;
  }
  bool At(int x, int y) const {
    return x >= 0 && y >= 0 && x < w_ && y < h_ && m_[static_cast<size_t>(y * w_ + x)] != 0;
  }
  // lightDx: the side the light comes from (+1 right, -1 left); below rimEnd
  // the sides stay dark (a hill's long slopes would otherwise draw a lit line
  // far down the picture).
  void Paint(Image &img, Rgba body, Rgba rim, int lightDx, int rimEnd = 1 << 20) const {
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) {
        if (!At(x, y)) continue;
        const bool edge = y < rimEnd && (!At(x + lightDx, y) || !At(x, y - 1));
        img.Set(x, y, edge ? rim : body);
      }
  }

 private:
  int w_, h_;
  std::vector<uint8_t> m_;
};

void Window(Image &img, int x, int y, Rgba lit) {
  img.Set(x, y, lit);
  img.Set(x, y + 1, lit);
  img.Set(x + 1, y, Lerp(lit, {255, 255, 255, 255}, 0.3f));
  img.Set(x + 1, y + 1, lit);
  img.Set(x, y + 2, Lerp(lit, {0, 0, 0, 255}, 0.35f));
  img.Set(x + 1, y + 2, Lerp(lit, {0, 0, 0, 255}, 0.35f));
}

// A castle of a keep, two towers and a curtain wall, centred on cx with its
// foot at `ground`.
void Castle(Silhouette &s, int cx, int ground, float k = 1) {
  auto X = [&](int dx) { return cx + FloatToInt32(static_cast<float>(dx) * k); };
  auto Y = [&](int dy) { return ground - FloatToInt32(static_cast<float>(dy) * k); };
  s.Rect(X(-44), Y(32), X(44), ground + 8);  // curtain wall
  s.Crenels(X(-44), X(44), Y(32), std::max(2, FloatToInt32(3 * k)));
  s.Rect(X(-12), Y(74), X(12), Y(30));  // keep
  s.Crenels(X(-12), X(12), Y(74), 2);
  s.Rect(X(-8), Y(84), X(8), Y(74));
  s.Roof(X(0), Y(104), X(-11), X(11), Y(84));
  s.Rect(X(0), Y(114), X(0) + 1, Y(104));  // flag pole
  s.Rect(X(0) + 1, Y(114), X(0) + 7, Y(111));
  for (const int side : {-1, 1}) {
    const int tx = side * 38;
    s.Rect(X(tx - 8), Y(54), X(tx + 8), Y(30));
    s.Roof(X(tx), Y(72), X(tx - 10), X(tx + 10), Y(54));
    const int ox = side * 46;  // corner turrets at the ends of the wall
    s.Rect(X(ox - 5), Y(44), X(ox + 5), ground + 8);
    s.Roof(X(ox), Y(58), X(ox - 6), X(ox + 6), Y(44));
  }
}

void CastleWindows(Image &img, int cx, int ground, float k, Rgba lit) {
  auto X = [&](int dx) { return cx + FloatToInt32(static_cast<float>(dx) * k); };
  auto Y = [&](int dy) { return ground - FloatToInt32(static_cast<float>(dy) * k); };
  for (const auto &[dx, dy] :
       {std::pair{-5, 66}, {3, 66}, {-1, 52}, {-38, 46}, {38, 46}, {-24, 22}, {22, 20}, {-4, 38}})
    Window(img, X(dx), Y(dy), lit);
}

// Dithered warm light around a point (torches, windows).
void Glow(Image &img, float cx, float cy, float r, Rgba c, float strength) {
  for (int y = FloatToInt32(cy - r); y <= FloatToInt32(cy + r); ++y)
    for (int x = FloatToInt32(cx - r); x <= FloatToInt32(cx + r); ++x) {
      const float dx = static_cast<float>(x) - cx, dy = static_cast<float>(y) - cy;
      const float t = 1.0f - std::sqrt(dx * dx + dy * dy) / r;
      if (t > 0 && Dither(x, y, t * strength)) img.Blend(x, y, c);
    }
}

// Grass tufts along the top of a dark foreground.
void Foreground(Image &img, int base, Rgba c, uint32_t seed) {
  for (int x = 0; x < img.width(); ++x) {
    const int h = FloatToInt32(6.0f * Noise1(static_cast<float>(x), 31, seed)) +
                  (Hash2(x, 0, seed) % 5 == 0 ? static_cast<int>(Hash2(x, 1, seed) % 4) : 0);
    for (int y = base - h; y < img.height(); ++y) img.Set(x, y, c);
  }
}

// The title's night: a castle on a hill under a full moon, mist in the valley.
Image BgLoading() {
  Image img(kBgW, kBgH, {0, 0, 0, 255});
  Sky(img,
      {{0, Hsv(252, 0.60f, 0.10f)}, {120, Hsv(262, 0.48f, 0.24f)}, {200, Hsv(280, 0.36f, 0.36f)}});
  Stars(img, 71, 170, 9);
  // Right of the title and left of the lobby's button column at every window shape.
  Moon(img, 340, 64, 26, Hsv(48, 0.14f, 0.97f), Hsv(250, 0.25f, 0.55f, 90));
  Range(img, 178, 60, 5, Hsv(250, 0.36f, 0.20f));
  Mist(img, 150, 196, Hsv(260, 0.20f, 0.55f, 120), 0.7f, 3);
  Range(img, 212, 36, 11, Hsv(255, 0.40f, 0.13f));
  // The hill and its castle.
  Silhouette s(kBgW, kBgH);
  for (int x = 0; x < kBgW; ++x) {
    const float u = static_cast<float>(x - 92) / 120.0f;
    const int top =
        FloatToInt32(150.0f + u * u * 70.0f + 4.0f * Noise1(static_cast<float>(x), 9, 7));
    s.Rect(x, top, x + 1, kBgH);
  }
  Castle(s, 92, 152, 0.9f);
  s.Paint(img, Hsv(262, 0.50f, 0.07f), Hsv(245, 0.30f, 0.30f), 1, 170);
  CastleWindows(img, 92, 152, 0.9f, Hsv(38, 0.75f, 1.0f));
  Glow(img, 92, 120, 40, Hsv(35, 0.8f, 1.0f, 40), 0.35f);
  Mist(img, 196, 236, Hsv(265, 0.18f, 0.50f, 110), 0.6f, 13);
  Foreground(img, 246, Hsv(265, 0.55f, 0.05f), 17);
  return img;
}

// The prologue: layered pine forests in fog, a lone tower on a far crag, a low
// moon.
Image BgPrologue() {
  Image img(kBgW, kBgH, {0, 0, 0, 255});
  Sky(img,
      {{0, Hsv(228, 0.55f, 0.08f)}, {90, Hsv(215, 0.45f, 0.22f)}, {160, Hsv(200, 0.30f, 0.36f)}});
  Stars(img, 29, 120, 7);
  Moon(img, 104, 58, 20, Hsv(200, 0.10f, 0.92f), Hsv(205, 0.25f, 0.60f, 80), 0.45f);
  Range(img, 130, 62, 23, Hsv(218, 0.30f, 0.24f));
  Silhouette tower(kBgW, kBgH);
  tower.Rect(356, 54, 366, 100);
  tower.Crenels(355, 368, 54, 2);
  tower.Roof(361, 36, 353, 369, 52);
  tower.Rect(348, 90, 376, 110);
  tower.Paint(img, Hsv(218, 0.30f, 0.24f), Hsv(210, 0.22f, 0.34f), -1);
  Window(img, 360, 66, Hsv(30, 0.8f, 1.0f));
  Mist(img, 110, 154, Hsv(205, 0.15f, 0.62f, 120), 0.8f, 31);
  struct Layer {
    int base, minH, maxH, gap;
    Rgba body, rim;
    uint32_t seed;
  };
  const Layer layers[] = {
      {166, 18, 34, 9, Hsv(214, 0.34f, 0.18f), Hsv(205, 0.25f, 0.26f), 41},
      {206, 30, 52, 14, Hsv(220, 0.40f, 0.11f), Hsv(210, 0.30f, 0.18f), 43},
      {272, 60, 110, 30, Hsv(232, 0.45f, 0.05f), Hsv(225, 0.35f, 0.09f), 47},
  };
  for (size_t li = 0; li < std::size(layers); ++li) {
    const Layer &l = layers[li];
    Silhouette s(kBgW, kBgH);
    s.Rect(0, l.base - 4, kBgW, kBgH);
    for (int x = -10; x < kBgW + 10; x += l.gap) {
      const uint32_t h = Hash2(x, static_cast<int>(li), l.seed);
      // The front layer keeps to the edges, leaving the middle to the words.
      if (li == 2 && x > 90 && x < 390) continue;
      const int height = l.minH + static_cast<int>(h % static_cast<uint32_t>(l.maxH - l.minH));
      s.Pine(x + static_cast<int>(h >> 8) % 5, l.base, height, 0.62f);
    }
    s.Paint(img, l.body, l.rim, -1);
    if (li == 0) Mist(img, 156, 196, Hsv(210, 0.15f, 0.55f, 110), 0.7f, 51);
    if (li == 1) Mist(img, 198, 250, Hsv(215, 0.18f, 0.45f, 100), 0.6f, 53);
  }
  return img;
}

// The story screen: a dungeon gate in a stone wall between two torches.
Image BgStory() {
  Image img(kBgW, kBgH, {0, 0, 0, 255});
  const Ramp stone = MakeRamp(250, 0.14f, 0.30f);
  constexpr int cx = 240, gateTop = 50, gateW = 78, floorY = 232;
  // Bricks, each with its own tone, darker toward the edges.
  for (int y = 0; y < floorY; ++y)
    for (int x = 0; x < kBgW; ++x) {
      const int row = y / 14;
      const int bx = (x + (row % 2) * 16) / 32;
      const bool mortar = y % 14 == 0 || (x + (row % 2) * 16) % 32 == 0;
      int level = mortar ? 0 : 1 + static_cast<int>(Hash2(bx, row, 5) % 3 == 0);
      if (!mortar && y % 14 == 1) level = std::min(4, level + 1);
      // Each brick takes one step of shade by its place: darker toward the
      // edges and the top.
      const float ex = std::fabs(static_cast<float>(bx * 32 + 8 - (row % 2) * 16 - cx)) / 240.0f;
      const float top = std::max(0.0f, (40.0f - static_cast<float>(row * 14)) / 80.0f);
      const float dark = std::min(0.75f, ex * ex * 0.7f + top);
      const Rgba c = Lerp(Shade(stone, level), {4, 2, 8, 255},
                          static_cast<float>(FloatToInt32(dark * 4.0f)) * 0.18f);
      img.Set(x, y, c);
    }
  // The arch: a ring of voussoirs around a dark opening with a red glow deep
  // inside.
  const float archCy = static_cast<float>(gateTop + gateW);
  for (int y = gateTop - 14; y < floorY; ++y)
    for (int x = cx - gateW - 14; x <= cx + gateW + 14; ++x) {
      const float dx = static_cast<float>(x) + 0.5f - cx;
      const float dy = static_cast<float>(y) + 0.5f - archCy;
      const float d = y < archCy ? std::sqrt(dx * dx + dy * dy) : std::fabs(dx);
      const float gw = static_cast<float>(gateW);
      if (d < gw) {
        // A fire far down the passage.
        const float fy = static_cast<float>(y) - 118.0f;
        const float heat = std::max(0.0f, 1.0f - std::sqrt(dx * dx + fy * fy * 2.0f) / 64.0f);
        Rgba c = Lerp({6, 3, 10, 255}, {120, 24, 20, 255}, heat * 1.3f);
        if (Dither(x, y, heat * 0.8f)) c = Lerp(c, {200, 70, 30, 255}, 0.4f);
        // The portcullis, half raised.
        const bool bar = (x - cx + 200) % 12 == 0 || ((y - gateTop) % 12 == 0 && y < 130);
        if (y < 136 && bar) c = y == 135 ? Rgba{40, 36, 48, 255} : Rgba{28, 24, 36, 255};
        if (y < 136 && y >= 132 && (x - cx + 200) % 12 == 0) c = {54, 50, 62, 255};  // spikes
        img.Set(x, y, c);
      } else if (d < gw + 12) {
        const bool joint = static_cast<float>(y) >= archCy && (y - gateTop) % 14 == 0;
        const int level = d < gw + 2 ? 0 : (d > gw + 10 ? 1 : (dx + dy < 0 ? 3 : 2));
        img.Set(x, y, joint ? Shade(stone, 0) : Shade(MakeRamp(35, 0.12f, 0.42f), level));
      }
    }
  // Keystone.
  for (int y = gateTop - 16; y < gateTop + 2; ++y)
    for (int x = cx - 8 + (y - gateTop + 16) / 4; x <= cx + 8 - (y - gateTop + 16) / 4; ++x)
      img.Set(x, y, Shade(MakeRamp(35, 0.12f, 0.42f), y < gateTop - 13 ? 4 : 3));
  // Torches.
  for (const int tx : {cx - 140, cx + 140}) {
    Glow(img, static_cast<float>(tx), 112, 70, {255, 150, 60, 60}, 0.7f);
    for (int y = 124; y < 150; ++y)
      img.Set(tx, y, {60, 40, 30, 255}), img.Set(tx + 1, y, {44, 28, 22, 255});
    for (int x = tx - 4; x <= tx + 5; ++x) img.Set(x, 124, {90, 84, 100, 255});
    for (int y = 102; y < 124; ++y) {
      const int t = y - 102;
      const int half = t < 12 ? t / 3 : 4 - (t - 12) / 4;
      for (int x = tx - half; x <= tx + 1 + half; ++x) {
        const bool core = std::abs(x - tx) < half - 1 && t > 8;
        img.Set(x, y,
                core ? Rgba{255, 240, 170, 255}
                     : (t < 6 ? Rgba{255, 110, 40, 255} : Rgba{255, 180, 60, 255}));
      }
    }
  }
  // Steps down to the gate.
  for (int y = floorY; y < kBgH; ++y)
    for (int x = 0; x < kBgW; ++x) {
      const int step = (y - floorY) / 10;
      const bool edge = (y - floorY) % 10 == 0;
      const bool joint = (x + step * 13) % 40 == 0;
      img.Set(x, y, Shade(stone, edge ? 3 : (joint ? 0 : 1 + step % 2)));
    }
  return img;
}

// The ending: dawn over the mountains, the castle lit by the rising sun.
Image BgEnding() {
  Image img(kBgW, kBgH, {0, 0, 0, 255});
  Sky(img, {{0, Hsv(262, 0.50f, 0.22f)},
            {70, Hsv(300, 0.42f, 0.42f)},
            {100, Hsv(345, 0.50f, 0.72f)},
            {135, Hsv(28, 0.70f, 0.98f)}});
  Stars(img, 61, 50, 4);
  // The sun behind the far range, and its halo.
  const float sx = 300, sy = 116, sr = 24;
  Glow(img, sx, sy, 120, Hsv(40, 0.45f, 1.0f, 70), 0.9f);
  for (int y = FloatToInt32(sy - sr); y <= FloatToInt32(sy + sr); ++y)
    for (int x = FloatToInt32(sx - sr); x <= FloatToInt32(sx + sr); ++x) {
      const float dx = static_cast<float>(x) - sx, dy = static_cast<float>(y) - sy;
      if (dx * dx + dy * dy < sr * sr) img.Set(x, y, Hsv(48, 0.30f, 1.0f));
    }
  // Long lit clouds.
  ArtRng r(uint64_t{0xE0D});
  for (int i = 0; i < 7; ++i) {
    const int cx = r.Range(20, kBgW - 20), cy = r.Range(20, 96), w = r.Range(40, 90);
    for (int y = cy - 4; y <= cy + 3; ++y)
      for (int x = cx - w; x <= cx + w; ++x) {
        const float u = static_cast<float>(x - cx) / static_cast<float>(w);
        const float v = static_cast<float>(y - cy) / 4.0f;
        if (u * u + v * v * (1.0f - 0.3f * Noise1(static_cast<float>(x), 11, 90u + i)) >= 1.0f)
          continue;
        img.Set(x, y, y >= cy + 1 ? Hsv(25, 0.55f, 1.0f) : Hsv(320, 0.35f, 0.62f));
      }
  }
  Range(img, 146, 50, 67, Hsv(285, 0.30f, 0.34f));
  Mist(img, 126, 166, Hsv(30, 0.55f, 1.0f, 90), 0.6f, 69);
  Range(img, 176, 34, 73, Hsv(292, 0.38f, 0.18f));
  Silhouette s(kBgW, kBgH);
  for (int x = 0; x < kBgW; ++x) {
    const float u = static_cast<float>(x - 96) / 80.0f;
    const int top =
        FloatToInt32(122.0f + u * u * 60.0f + 3.0f * Noise1(static_cast<float>(x), 9, 79));
    s.Rect(x, top, x + 1, kBgH);
  }
  Castle(s, 96, 124, 0.75f);
  s.Paint(img, Hsv(295, 0.45f, 0.12f), Hsv(25, 0.60f, 0.80f), 1, 140);
  CastleWindows(img, 96, 124, 0.75f, Hsv(45, 0.6f, 1.0f));
  // Birds homeward.
  for (const auto &[bx, by] : {std::pair{236, 62}, {250, 56}, {262, 66}, {228, 74}}) {
    for (int d = 0; d < 3; ++d) {
      img.Set(bx - d, by - (d == 2 ? 1 : d / 2), {40, 20, 50, 255});
      img.Set(bx + d, by - (d == 2 ? 1 : d / 2), {40, 20, 50, 255});
    }
  }
  Foreground(img, 250, Hsv(290, 0.50f, 0.07f), 83);
  return img;
}

// ---- names
// -------------------------------------------------------------------------------

struct FrameName {
  const char *name;
  FrameStyle (*style)();
};

FrameStyle PanelStyle() {
  return {kFrameSize, ramps::Bronze(), 3, Hsv(258, 0.55f, 0.06f), Hsv(258, 0.34f, 0.17f),
          true,       ramps::Gold()};
}
FrameStyle PanelDarkStyle() {
  return {kFrameSize, ramps::Iron(), 2, {6, 4, 12, 235}, {12, 9, 20, 214}, false, {}};
}
FrameStyle PanelParchmentStyle() {
  return {kFrameSize, ramps::Wood(), 3, Hsv(30, 0.55f, 0.30f), Hsv(40, 0.26f, 0.86f),
          true,       ramps::Iron()};
}
FrameStyle FrameGoldStyle() {
  return {kFrameSize, ramps::Gold(), 3, {20, 10, 20, 255}, {}, true, ramps::Gem(352)};
}
FrameStyle FrameSilverStyle() {
  return {kFrameSize, ramps::Silver(), 3, {16, 14, 24, 255}, {}, true, ramps::Gem(210)};
}
FrameStyle BarFrameStyle() {
  // Small on purpose: a bar is short, and its border keeps a whole number of
  // screen pixels.
  return {16, ramps::Iron(), 2, {4, 2, 8, 255}, Hsv(262, 0.45f, 0.09f), false, {}};
}

constexpr std::array<FrameName, 6> kFrames = {{{"ui_panel", PanelStyle},
                                               {"ui_panel_dark", PanelDarkStyle},
                                               {"ui_panel_parchment", PanelParchmentStyle},
                                               {"ui_frame_gold", FrameGoldStyle},
                                               {"ui_frame_silver", FrameSilverStyle},
                                               {"ui_bar_frame", BarFrameStyle}}};

struct BarName {
  const char *name;
  float h, s, v;
};
constexpr std::array<BarName, 4> kBars = {{{"ui_bar_fill_gold", 42, 0.80f, 0.90f},
                                           {"ui_bar_fill_red", 356, 0.72f, 0.80f},
                                           {"ui_bar_fill_green", 110, 0.62f, 0.72f},
                                           {"ui_bar_fill_blue", 205, 0.70f, 0.85f}}};

struct PictureName {
  const char *name;
  Image (*draw)();
};
constexpr std::array<PictureName, 13> kPictures = {{{"ui_icon_close", IconClose},
                                                    {"ui_icon_backspace", IconBackspace},
                                                    {"ui_icon_enter", IconEnter},
                                                    {"ui_badge_new", BadgeNew},
                                                    {"ui_icon_lock", IconLock},
                                                    {"ui_icon_unlock", IconUnlock},
                                                    {"ui_arrow_next", IconArrow},
                                                    {"ui_divider", Divider},
                                                    {"title_logo", TitleLogo},
                                                    {"bg_loading", BgLoading},
                                                    {"bg_prologue", BgPrologue},
                                                    {"bg_story", BgStory},
                                                    {"bg_ending", BgEnding}}};

constexpr std::array<const char *, 3> kStates = {"", "_pressed", "_disabled"};

bool ParseButton(std::string_view name, const ButtonColour *&colour, ButtonState &state) {
  if (!StartsWith(name, "ui_btn_")) return false;
  name.remove_prefix(7);
  for (const ButtonColour &c : kButtonColours) {
    if (!StartsWith(name, c.name)) continue;
    const std::string_view rest = name.substr(std::char_traits<char>::length(c.name));
    for (size_t s = 0; s < kStates.size(); ++s)
      if (rest == kStates[s]) {
        colour = &c;
        state = static_cast<ButtonState>(s);
        return true;
      }
  }
  return false;
}

template <class Table>
const typename Table::value_type *Lookup(std::string_view name, const Table &table) {
  for (const auto &e : table)
    if (name == e.name) return &e;
  return nullptr;
}

bool Knows(std::string_view name) {
  const ButtonColour *c = nullptr;
  ButtonState s{};
  return ParseButton(name, c, s) || Lookup(name, kFrames) || Lookup(name, kBars) ||
         Lookup(name, kPictures);
}

Image Draw(std::string_view name) {
  const ButtonColour *c = nullptr;
  ButtonState s{};
  if (ParseButton(name, c, s)) return Button(*c, s);
  if (const auto *f = Lookup(name, kFrames)) return Frame(f->style());
  if (const auto *b = Lookup(name, kBars)) return BarFill(MakeRamp(b->h, b->s, b->v));
  return Lookup(name, kPictures)->draw();
}

void List(std::vector<SpriteFamily> &out) {
  SpriteFamily ui{
      "ui", "Panel frames, buttons, bars and icons (frames and buttons cut in nine)", {}, 6};
  for (const FrameName &f : kFrames) ui.names.push_back(f.name);
  for (const ButtonColour &c : kButtonColours)
    for (const char *s : kStates) ui.names.push_back(std::string("ui_btn_") + c.name + s);
  for (const BarName &b : kBars) ui.names.push_back(b.name);
  for (const char *n : {"ui_icon_close", "ui_icon_backspace", "ui_icon_enter", "ui_badge_new",
                        "ui_icon_lock", "ui_icon_unlock", "ui_arrow_next", "ui_divider"})
    ui.names.push_back(n);
  out.push_back(std::move(ui));
  SpriteFamily title{"title", "The title logo and the screen backdrops (480x270)", {}, 1};
  for (const char *n : {"title_logo", "bg_loading", "bg_prologue", "bg_story", "bg_ending"})
    title.names.push_back(n);
  out.push_back(std::move(title));
}

}  // namespace

const Drawer kUiDrawer = {Knows, Draw, List};

bool IsFrameOrButton(std::string_view name) {
  const ButtonColour *c = nullptr;
  ButtonState s{};
  return ParseButton(name, c, s) || Lookup(name, kFrames);
}

}  // namespace mk::art
