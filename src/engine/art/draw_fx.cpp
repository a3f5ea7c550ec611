// Hit effects by hit code: "fx_<code>_<frame>" with the lower-case name of the hit code
// ("fx_normal1_0", "fx_set3_2_1", "fx_dodge_3") and frames 0-3, 64x64, on transparency.
#include <array>

#include "engine/art/art_detail.h"

namespace mk::art {
namespace {

// Turns a sprite name into a rendered effect. Parse splits the name into an index in this table
// and a frame, LookFor maps the index to a style and colour, and DrawFx paints layers on a canvas,
// renders them and then post-processes the pixels. List builds its names from the same table, so
// what it offers is what Parse accepts. The order of the entries is a contract: LookFor and DrawFx
// test numeric ranges of the index, so inserting or moving a name shifts the look of those after
// it.
constexpr std::array<const char*, 49> kCodes = {
    "normal1",  "normal2",  "normal3", "normal4", "critical", "fire",    "ice",
    "thunder1", "thunder2", "blue1",   "blue2",   "blue3",    "blue4",   "green1",
    "green2",   "green3",   "green4",  "purple1", "purple2",  "purple3", "purple4",
    "red1",     "red2",     "red3",    "red4",    "rock1",    "rock2",   "rock3",
    "rock4",    "combo1",   "combo2",  "combo3",  "holy1",    "holy2",   "holy3",
    "holy4",    "set1_1",   "set1_2",  "set2_1",  "set2_2",   "set3_1",  "set3_2",
    "set4_1",   "set4_2",   "set5_1",  "set5_2",  "set6_1",   "set6_2",  "dodge"};

// The first four values must stay in this order, because LookFor casts codes 0-3 straight to
// Style.
enum class Style {
  Slash,
  Cross,
  Claw,
  Impact,
  Burst,
  Flames,
  Shards,
  Bolt,
  Orb,
  Ring,
  Beam,
  Nova,
  Rocks,
  Pillar,
  Whoosh
};

struct FxLook {
  Style style;
  float hue, sat;
};

// The tests run in ascending order and each relies on the earlier ones having returned, so "code
// <= 24" really means 9-24. What is left at the end is 48, dodge.
FxLook LookFor(int code) {
  if (code <= 3)
    return {static_cast<Style>(code), 50, 0.1f};  // slash, cross, claw, impact in white
  if (code == 4) return {Style::Burst, 40, 0.9f};
  if (code == 5) return {Style::Flames, 18, 0.9f};
  if (code == 6) return {Style::Shards, 195, 0.5f};
  if (code <= 8) return {Style::Bolt, code == 7 ? 55.0f : 200.0f, 0.6f};
  if (code <= 24) {
    static constexpr float kHue[4] = {210, 115, 285, 8};
    static constexpr Style kTier[4] = {Style::Orb, Style::Ring, Style::Beam, Style::Nova};
    // Colour group and tier within it: purple1 is code 17, so g = 8 / 4 = 2 (hue 285) and t = 8 %
    // 4 = 0 (Orb).
    const int g = (code - 9) / 4, t = (code - 9) % 4;
    return {kTier[t], kHue[g], 0.75f};
  }
  if (code <= 28) return {Style::Rocks, 30, 0.3f};
  if (code <= 31) return {code == 31 ? Style::Cross : Style::Slash, 46, 0.85f};
  if (code <= 35) return {Style::Pillar, 48, 0.55f};
  if (code <= 47) {
    static constexpr float kSet[6] = {0, 30, 120, 200, 270, 320};
    // Codes come in pairs per set: set3_2 is 41, so 5 % 2 = 1 picks Nova and 5 / 2 = 2 picks hue
    // 120.
    return {(code - 36) % 2 ? Style::Nova : Style::Burst, kSet[(code - 36) / 2], 0.8f};
  }
  return {Style::Whoosh, 200, 0.15f};
}

// Effects are light: a bright ramp whose outline is its own deep colour.
Ramp FxRamp(float hue, float sat) {
  Ramp r = MakeRamp(hue, sat, 1.0f);
  // The clamp matters for strong colours: a saturation of 0.9 would otherwise become 1.2.
  r.outline = MakeRamp(hue, std::min(1.0f, sat + 0.3f), 0.55f).c[1];
  return r;
}

// Expects code 0-48 and frame 0-3; both index arrays without a check, and Parse yields only such
// values.
Image DrawFx(int code, int frame) {
  const FxLook look = LookFor(code);
  // Seeded by the code's name and not by the frame, so a style that makes the same calls in each
  // frame gets the same numbers. That keeps each falling rock at one x and size through the
  // animation.
  ArtRng r(HashName(kCodes[static_cast<size_t>(code)]));
  Canvas c(64, 64);
  const int main = c.AddRamp(FxRamp(look.hue, look.sat));
  const int core = c.AddRamp(FxRamp(look.hue, look.sat * 0.3f));
  const int stone = c.AddRamp(ramps::Stone());
  // Size factor per frame: small at first, full on frame 1, then spreading slightly. Shapes that
  // must not outgrow their full size clamp it with min(1, g).
  const float grow[4] = {0.45f, 1.0f, 1.2f, 1.3f};
  const float g = grow[frame];
  const int variant = code % 4;
  switch (look.style) {
    case Style::Slash:
    case Style::Cross:
    case Style::Claw: {
      // Crescent strokes: lens shapes along diagonals.
      const int strokes = look.style == Style::Claw
                              ? 3
                              : (look.style == Style::Cross ? 2 : 1 + (code >= 29 ? code - 29 : 0));
      // Stroke counts: normal1 and combo1 draw one, combo2 two, both crosses two and the claw
      // three.
      for (int i = 0; i < strokes; ++i) {
        Canvas l = c.Layer();
        const bool back = look.style == Style::Cross && i == 1;
        // Spreads strokes evenly around the centre, 9 apart: three give -9, 0 and 9, two give -4.5
        // and 4.5. The plain cross stays at 0 so its strokes meet in the middle.
        const float off =
            (look.style == Style::Claw || code >= 29)
                ? (static_cast<float>(i) - static_cast<float>(strokes - 1) * 0.5f) * 9.0f
                : 0.0f;
        const float len = 26.0f * std::min(1.0f, g);
        const float w = frame >= 2 ? 3.0f : 6.0f;
        // Moves the stroke at right angles to its own direction; the mirrored stroke needs the
        // opposite sign in y for that.
        const float cx = 32 + off, cy = 32 + off * (back ? -1.0f : 1.0f);
        const float dx = back ? -len : len, dy = -len;
        // Perpendicular to the stroke; the lens bulges to one side like a swung blade.
        const float px = back ? 1.0f : 1.0f, py = back ? -1.0f : 1.0f;
        l.Polygon({{cx - dx * 0.5f, cy - dy * 0.5f},
                   {cx + px * w, cy + py * w},
                   {cx + dx * 0.5f, cy + dy * 0.5f},
                   {cx - px * w * 0.3f, cy - py * w * 0.3f}},
                  main, Flat(3));
        l.Line(cx - dx * 0.35f, cy - dy * 0.35f, cx + dx * 0.35f, cy + dy * 0.35f, 1.2f, core,
               Flat(4));
        c.Over(l, true);
      }
      break;
    }
    case Style::Impact:
    case Style::Burst:
    case Style::Nova: {
      const int points = look.style == Style::Nova ? 6 : (look.style == Style::Impact ? 4 : 5);
      // The outer radius peaks at 24 * 1.3 = 31.2, just inside the 32 pixels from centre to edge.
      MotifStar(c, 32, 32, 24 * g, 9 * g, points, main, Flat(3));
      if (frame < 3) MotifStar(c, 32, 32, 12 * g, 5 * g, points, core, Flat(4));
      // The first hit of each set is a Burst too, so the code is tested as well as the style.
      if (look.style == Style::Burst && code == 4 && frame >= 1) {
        // The critical mark.
        Canvas ex = c.Layer();
        ex.Rect(30, 20, 34, 36, c.AddRamp(FxRamp(0, 0.9f)), Flat(2));
        ex.Rect(30, 39, 34, 43, c.AddRamp(FxRamp(0, 0.9f)), Flat(2));
        c.Over(ex, true);
      }
      break;
    }
    case Style::Flames: {
      for (int i = 0; i < 5; ++i) {
        Canvas l = c.Layer();
        const float x = 14.0f + static_cast<float>(i) * 9.0f;
        // The remainder gives uneven but fixed heights: 14, 21, 17, 24 and 20 before scaling.
        const float h = (14.0f + static_cast<float>((i * 7) % 11)) * g;
        const float base = 52.0f;
        l.Polygon({{x - 5, base},
                   {x - 3, base - h * 0.6f},
                   {x + static_cast<float>(i % 2 ? 2 : -2), base - h},
                   {x + 3, base - h * 0.5f},
                   {x + 5, base}},
                  main, Flat(2));
        c.Over(l, true);
        Canvas k = c.Layer();
        k.Polygon({{x - 2.5f, base}, {x, base - h * 0.5f}, {x + 2.5f, base}}, core, Flat(4));
        c.Over(k, false);
      }
      break;
    }
    case Style::Shards: {
      static constexpr float kDx[8] = {0, 0.7f, 1, 0.7f, 0, -0.7f, -1, -0.7f};
      static constexpr float kDy[8] = {-1, -0.7f, 0, 0.7f, 1, 0.7f, 0, -0.7f};
      for (int i = 0; i < 8; ++i) {
        Canvas l = c.Layer();
        const float d = 8.0f + 14.0f * g;
        const float x = 32 + kDx[i] * d, y = 32 + kDy[i] * d;
        // A kite pointing outward: (-kDy, kDx) is the direction turned by a right angle, which
        // gives the two side corners.
        l.Polygon({{x + kDx[i] * 7, y + kDy[i] * 7},
                   {x - kDy[i] * 3, y + kDx[i] * 3},
                   {x - kDx[i] * 4, y - kDy[i] * 4},
                   {x + kDy[i] * 3, y - kDx[i] * 3}},
                  main, Flat(3));
        c.Over(l, true);
      }
      if (frame <= 1) MotifStar(c, 32, 32, 10, 4, 6, core, Flat(4));
      break;
    }
    case Style::Bolt: {
      Canvas l = c.Layer();
      float x = 32.0f + static_cast<float>(r.Range(-6, 7)), y = 2.0f;
      const float w = frame == 1 ? 4.0f : 2.5f;
      // Each step moves y down by a positive amount, which ends the loop. Afterwards x holds the
      // last node, where the impact star goes.
      while (y < 56) {
        const float nx = 32.0f + static_cast<float>(r.Range(-10, 11)),
                    ny = y + static_cast<float>(r.Range(7, 12));
        l.Line(x, y, nx, ny, w, main, Flat(3));
        if (r.Chance(35) && frame >= 1)
          l.Line(nx, ny, nx + static_cast<float>(r.Range(-12, 13)), ny + 8, 1.5f, main, Flat(3));
        x = nx;
        y = ny;
      }
      c.Over(l, true);
      if (frame == 1) MotifStar(c, x, 56, 12, 4, 4, core, Flat(4));
      break;
    }
    case Style::Orb: {
      Canvas l = c.Layer();
      l.Ellipse(32, 32, 8 + 8 * g, 8 + 8 * g, main, Sphere(1));
      c.Over(l, true);
      Canvas k = c.Layer();
      k.Ellipse(29, 29, 4 * g, 4 * g, core, Flat(4));
      c.Over(k, false);
      break;
    }
    case Style::Ring: {
      for (int i = 0; i < 2; ++i) {
        Canvas l = c.Layer();
        const float rad = (10.0f + 14.0f * g) * (i == 0 ? 1.0f : 0.6f);
        l.Ring(32, 32, rad, rad * 0.55f, frame >= 2 ? 2.0f : 3.5f, i == 0 ? main : core, Flat(3));
        c.Over(l, true);
      }
      break;
    }
    case Style::Beam: {
      Canvas l = c.Layer();
      // Widest on frame 1 at 14; the halved factor holds the others to 7.8, 10.8 and 11.2.
      const float w = 6.0f + 8.0f * (frame == 1 ? 1.0f : g * 0.5f);
      l.Rect(0, 32 - w * 0.5f, 64, 32 + w * 0.5f, main, CylY(1));
      c.Over(l, true);
      Canvas k = c.Layer();
      k.Rect(0, 32 - w * 0.15f, 64, 32 + w * 0.15f, core, Flat(4));
      c.Over(k, false);
      break;
    }
    case Style::Rocks: {
      const int count = 2 + variant;
      for (int i = 0; i < count; ++i) {
        Canvas l = c.Layer();
        const float x = 14.0f + static_cast<float>(i) * (36.0f / static_cast<float>(count)) +
                        static_cast<float>(r.Range(0, 6));
        const float fall = std::min(1.0f, g);
        // Rocks drop from y 24 on frame 0 to 46 from frame 1 on, with odd ones 6 higher.
        const float y = 6.0f + 40.0f * fall - static_cast<float>(i % 2) * 6.0f;
        const float s = 5.0f + static_cast<float>(r.Range(0, 4));
        l.Polygon({{x - s, y + s * 0.6f},
                   {x - s * 0.6f, y - s * 0.7f},
                   {x + s * 0.5f, y - s},
                   {x + s, y},
                   {x + s * 0.4f, y + s * 0.8f}},
                  stone, Sphere(0));
        c.Over(l, true);
      }
      if (frame >= 2) {
        Canvas d = c.Layer();
        d.Ellipse(32, 56, 26 * (g - 0.6f), 5, c.AddRamp(FxRamp(35, 0.25f)), Flat(2));
        c.Over(d, true);
      }
      break;
    }
    case Style::Pillar: {
      Canvas l = c.Layer();
      const float w = 8.0f + 10.0f * (frame == 1 ? 1.0f : g * 0.6f);
      l.Rect(32 - w * 0.5f, 0, 32 + w * 0.5f, 60, main, CylX(1));
      c.Over(l, true);
      MotifStar(c, 32, 50, 10 * g, 3 * g, 4, core, Flat(4));
      // Codes 32-35 give variants 0-3, so holy3 and holy4 get the second star.
      if (variant >= 2) MotifStar(c, 32, 20, 6 * g, 2 * g, 4, core, Flat(4));
      break;
    }
    case Style::Whoosh: {
      for (int i = 0; i < 3; ++i) {
        Canvas l = c.Layer();
        const float y = 22.0f + static_cast<float>(i) * 10.0f;
        const float len = 40.0f * g;
        l.Line(52 - len, y, 52, y - 4, 2, main, Flat(3));
        c.Over(l, true);
      }
      break;
    }
  }
  Image img = c.Render(false);
  if (frame == 3) {
    // Fading out: half the pixels go, the rest thin out.
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) {
        Rgba p = img.At(x, y);
        // Empty pixels must be skipped, or the odd squares of the checkerboard would gain alpha
        // and show up as background.
        if (p.a == 0) continue;
        if ((x + y) % 2 == 0)
          img.Set(x, y, {});
        else
          img.Set(x, y, WithAlpha(p, 170));
      }
  }
  if (frame == 1 && look.style != Style::Rocks)
    AddGlow(img, Hsv(look.hue, look.sat * 0.7f, 1.0f), 2);
  return img;
}

// Leaves code and frame untouched when it returns false. The minimum of 6 covers the prefix, one
// character, the underscore and the digit; without it "fx_3" would pass the underscore test and
// size - 5 would wrap around.
bool Parse(std::string_view name, int& code, int& frame) {
  if (!StartsWith(name, "fx_") || name.size() < 6 || name[name.size() - 2] != '_') return false;
  const char f = name.back();
  if (f < '0' || f > '3') return false;
  // Cuts off the prefix and the last two characters only, so codes with underscores survive:
  // "fx_set3_2_1" gives "set3_2" and frame 1.
  const std::string_view body = name.substr(3, name.size() - 5);
  for (size_t i = 0; i < kCodes.size(); ++i)
    if (body == kCodes[i]) {
      code = static_cast<int>(i);
      frame = f - '0';
      return true;
    }
  return false;
}

bool Knows(std::string_view name) {
  int a = 0, b = 0;
  return Parse(name, a, b);
}

// The result of Parse is not checked: a name it rejects leaves both zeros and draws normal1, frame
// 0. Call Knows first to tell the two apart.
Image Draw(std::string_view name) {
  int code = 0, frame = 0;
  Parse(name, code, frame);
  return DrawFx(code, frame);
}

// Appends one family to out and keeps what is there. The four frames of a code are adjacent, 49 *
// 4 = 196 names in table order.
void List(std::vector<SpriteFamily>& out) {
  SpriteFamily fx{"fx", "Hit effects fx_<hit code>_<0-3> for the 49 hit codes", {}, 8};
  for (const char* code : kCodes)
    for (int f = 0; f < 4; ++f)
      fx.names.push_back(std::string("fx_") + code + "_" + std::to_string(f));
  out.push_back(std::move(fx));
}

}  // namespace

const Drawer kFxDrawer = {Knows, Draw, List};

}  // namespace mk::art
