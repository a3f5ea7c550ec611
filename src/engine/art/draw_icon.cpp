// Skill icons, material icons and the postbox gift icons (32x32).
#include <array>

#include "engine/art/art_detail.h"

namespace mk::art {
namespace {

// Changing this alone would not rescale the icons: the shapes below give their coordinates in
// pixels of a 32x32 canvas.
constexpr int kIcon = 32;

// ---- skills -------------------------------------------------------------------------------

struct SkillGroup {
  // The name up to its tier digit; "skill_red3" is this prefix plus tier 3.
  const char* prefix;
  float hue;
};
// The order decides which symbol a name gets: DrawSkill computes its case from the position here,
// so "skill_blue" at position 1 owns cases 4 to 7. Moving or inserting a group shifts the symbols
// of those after it.
constexpr std::array<SkillGroup, 5> kSkillGroups = {{{"passive_", 42},
                                                     {"skill_blue", 210},
                                                     {"skill_green", 120},
                                                     {"skill_purple", 285},
                                                     {"skill_red", 8}}};

// The icon's tile: a bevelled square in the group's colour, darker toward the bottom.
void SkillTile(Canvas& c, int bg) {
  // Pixels 1 to 30 are used in both directions, which leaves a one-pixel border free for the
  // outline that Render adds.
  c.Rect(1, 1, 31, 31, bg, Flat(2));
  for (int y = 1; y < 31; ++y)
    for (int x = 1; x < 31; ++x) {
      const int d = x + y;
      // The level falls along the diagonal, away from the light at the top left: (5, 5) sums to 10
      // and gets 3, (16, 16) gets 2, (20, 20) gets 1 and (28, 28) gets 0.
      int level = d < 18 ? 3 : (d < 34 ? 2 : (d < 48 ? 1 : 0));
      // On the first diagonal of a darker band every second pixel keeps the lighter level, which
      // softens the step. With the sum 18, (4, 14) is raised from 2 to 3 while (5, 13) stays at 2.
      if ((d == 18 || d == 34 || d == 48) && x % 2 == 0) level += 1;
      c.Plot(x, y, bg, level);
    }
  for (int i = 1; i < 31; ++i) {
    c.Plot(i, 1, bg, 4);
    c.Plot(1, i, bg, 4);
    c.Plot(i, 30, bg, 0);
    c.Plot(30, i, bg, 0);
  }
  // Takes away the four corner pixels to round the tile. This has to follow the bevel loop, which
  // plots on the same corners.
  for (int i : {1, 30}) {
    c.Erase(i, 1);
    c.Erase(i, 30);
  }
}

// (ox, oy) is the top left of the bolt's own grid and s scales it; with s = 1 at (6, 4) the shape
// spans x 8 to 19 and y 4 to 26. It is drawn on a layer of its own so that EdgeLight changes the
// bolt and not the tile, and so that Over can put an outline around it.
void Bolt(Canvas& c, int ramp, float ox, float oy, float s) {
  Canvas l = c.Layer();
  l.Polygon({{ox + 8 * s, oy},
             {ox + 2 * s, oy + 11 * s},
             {ox + 7 * s, oy + 11 * s},
             {ox + 3 * s, oy + 22 * s},
             {ox + 13 * s, oy + 8 * s},
             {ox + 8 * s, oy + 8 * s},
             {ox + 12 * s, oy}},
            ramp, Flat(3));
  l.EdgeLight();
  c.Over(l, true);
}

// Stands on the base line `by`, centred on cx, with its tip 16 * s higher: a base of 29 and s =
// 0.7 put the tip at 17.8. The core goes on a second layer without an outline, so it reads as the
// hot inside of the flame and not as a separate part.
void Flame(Canvas& c, int fire, int core, float cx, float by, float s) {
  Canvas l = c.Layer();
  l.Polygon({{cx, by - 16 * s},
             {cx + 4 * s, by - 9 * s},
             {cx + 6 * s, by - 13 * s},
             {cx + 8 * s, by - 5 * s},
             {cx + 6 * s, by},
             {cx - 6 * s, by},
             {cx - 8 * s, by - 6 * s},
             {cx - 5 * s, by - 10 * s},
             {cx - 3 * s, by - 7 * s}},
            fire, Flat(2));
  c.Over(l, true);
  Canvas k = c.Layer();
  k.Polygon({{cx, by - 9 * s},
             {cx + 3.5f * s, by - 3 * s},
             {cx + 2 * s, by},
             {cx - 2 * s, by},
             {cx - 3.5f * s, by - 3 * s}},
            core, Flat(3));
  c.Over(k, false);
}

// Three bars through the centre, 60 degrees apart. 0.87 and 0.5 are the rounded cosine and sine of
// 30 degrees, which makes the slanted arms about as long as the upright ones.
void Snowflake(Canvas& c, int ice, float cx, float cy, float r) {
  Canvas l = c.Layer();
  l.Line(cx, cy - r, cx, cy + r, 2, ice, Flat(3));
  l.Line(cx - r * 0.87f, cy - r * 0.5f, cx + r * 0.87f, cy + r * 0.5f, 2, ice, Flat(3));
  l.Line(cx - r * 0.87f, cy + r * 0.5f, cx + r * 0.87f, cy - r * 0.5f, 2, ice, Flat(3));
  // Small twigs on the upright arms, one pair at each end. They start at 0.6 of the radius and run
  // 2.5 outward and sideways whatever the size: with r = 7, from 4.2 to 6.7 off the centre.
  for (float sgn : {-1.0f, 1.0f}) {
    l.Line(cx, cy + sgn * r * 0.6f, cx - 2.5f, cy + sgn * (r * 0.6f + 2.5f), 1.3f, ice, Flat(4));
    l.Line(cx, cy + sgn * r * 0.6f, cx + 2.5f, cy + sgn * (r * 0.6f + 2.5f), 1.3f, ice, Flat(4));
  }
  c.Over(l, true);
}

// Takes a group position in kSkillGroups and a tier from 1 to 4, as ParseSkill yields them. The
// tile goes down first and the symbol is built over it, later parts covering earlier ones. The
// ramp ids work on the layers too, because a layer shares the ramps of its canvas.
Image DrawSkill(int group, int tier) {
  Canvas c(kIcon, kIcon);
  const SkillGroup& sg = kSkillGroups[static_cast<size_t>(group)];
  const int bg = c.AddRamp(MakeRamp(sg.hue, 0.6f, 0.45f));
  const int sym = c.AddRamp(MakeRamp(sg.hue, 0.35f, 0.95f));
  const int white = c.AddRamp(ramps::White());
  const int fire = c.AddRamp(MakeRamp(18, 0.9f, 0.95f));
  const int core = c.AddRamp(MakeRamp(50, 0.7f, 1.0f));
  const int bone = c.AddRamp(ramps::Bone());
  const int ink = c.AddRamp(ramps::Ink());
  const int steel = c.AddRamp(ramps::Steel());
  const int gold = c.AddRamp(ramps::Gold());
  const int poison = c.AddRamp(MakeRamp(100, 0.8f, 0.85f));
  const int heart = c.AddRamp(MakeRamp(350, 0.75f, 0.9f));
  SkillTile(c, bg);
  // Turns the pair into one number from 0 to 19: "skill_purple2" is group 3, tier 2, so 3 * 4 + 2
  // - 1 = 13, the fist. "skill_red4" gives 19 and is drawn by the default branch.
  switch (group * 4 + tier - 1) {
    case 0:  // holy: a radiant cross
      MotifStar(c, 16, 16, 12, 4, 4, gold, Flat(3));
      c.Rect(14, 7, 18, 25, white, Flat(3));
      c.Rect(9, 12, 23, 16, white, Flat(3));
      break;
    case 1: {  // focus: an eye
      Canvas e = c.Layer();
      e.Ellipse(16, 16, 12, 7, white, Flat(3));
      c.Over(e, true);
      Canvas i = c.Layer();
      i.Ellipse(16, 16, 5, 5, sym, Sphere(-1));
      i.Ellipse(16, 16, 2, 2, ink, Flat(2));
      c.Over(i, false);
      // The glint is plotted after the layers are down; any earlier and the iris would cover it.
      c.Plot(14, 14, white, 4);
      break;
    }
    case 2: {  // focus, sharpened: crosshair
      Canvas r = c.Layer();
      r.Ring(16, 16, 10, 10, 2, white, Flat(3));
      r.Rect(15, 3, 17, 11, white, Flat(3));
      r.Rect(15, 21, 17, 29, white, Flat(3));
      r.Rect(3, 15, 11, 17, white, Flat(3));
      r.Rect(21, 15, 29, 17, white, Flat(3));
      c.Over(r, true);
      Canvas d = c.Layer();
      d.Ellipse(16, 16, 2, 2, heart, Flat(3));
      c.Over(d, true);
      break;
    }
    case 3: {  // afterlife: a winged heart
      Canvas w = c.Layer();
      // Only the left wing is given. The mirror line is x = 16, so its span from 2 to 12 is
      // repeated from 20 to 30.
      w.SetMirror(true);
      w.Polygon({{12, 14}, {2, 8}, {4, 14}, {2, 18}, {11, 20}}, white, Flat(3));
      c.Over(w, true);
      Canvas h = c.Layer();
      h.SetMirror(true);
      // The lobe at 12.5 is repeated at 19.5. The half below it reaches x = 16 exactly, so that
      // the two halves join; a gap there would be outlined and split the heart.
      h.Ellipse(12.5f, 13, 4.5f, 4.5f, heart, Sphere(0));
      h.Polygon({{8.2f, 14.5f}, {16, 25}, {16, 12}}, heart, Flat(2));
      c.Over(h, true);
      break;
    }
    case 4:  // chain lightning
      Bolt(c, white, 6, 4, 1.0f);
      Bolt(c, sym, 15, 8, 0.85f);
      break;
    case 5:  // ice crystal
      MotifCrystals(c, sym, 0xC1C1, 0.85f);
      break;
    case 6: {  // frozen bolt: an icy arrow
      Canvas a = c.Layer();
      a.Line(6, 26, 22, 10, 3, white, Flat(3));
      a.Polygon({{18, 6}, {27, 5}, {26, 14}}, sym, Flat(3));
      a.Polygon({{5, 21}, {8, 24}, {4, 28}, {3, 24}}, sym, Flat(2));
      a.EdgeLight();
      c.Over(a, true);
      break;
    }
    case 7:  // ice burst
      MotifStar(c, 16, 16, 13, 5, 6, sym, Flat(2));
      Snowflake(c, white, 16, 16, 7);
      break;
    case 8:  // curse drop: a poison drop with a skull
      MotifDrop(c, 16, 17, 9, poison);
      MotifSkull(c, 16, 19, 9, bone, ink);
      break;
    case 9: {  // corrosion beam
      Canvas b = c.Layer();
      // Both lines share one layer, so the narrow white one replaces the middle of the wide beam
      // with no outline between them.
      b.Line(4, 28, 26, 6, 6, poison, Flat(2));
      b.Line(4, 28, 26, 6, 2.5f, white, Flat(3));
      c.Over(b, true);
      for (const Pt& q : {Pt{10, 14}, Pt{22, 22}, Pt{7, 8}}) {
        Canvas d = c.Layer();
        d.Ellipse(q.x, q.y, 2, 2, poison, Sphere(0));
        c.Over(d, true);
      }
      break;
    }
    case 10: {  // death ray: a skull breathing a ray
      Canvas b = c.Layer();
      b.Polygon({{16, 18}, {30, 26}, {30, 31}, {20, 31}}, poison, Flat(3));
      c.Over(b, true);
      MotifSkull(c, 13, 13, 16, bone, ink);
      break;
    }
    case 11: {  // tip of hell: a trident
      Canvas t = c.Layer();
      t.Rect(15, 10, 17, 30, steel, Flat(2));
      t.Polygon({{9, 3}, {11, 11}, {21, 11}, {23, 3}, {20, 8}, {17, 8}, {16, 2}, {15, 8}, {12, 8}},
                steel, Flat(3));
      t.EdgeLight();
      c.Over(t, true);
      // The ordinary flame in other colours: its tip lies 7.2 above the base at 30, so it licks
      // only the foot of the shaft.
      Flame(c, poison, white, 16, 30, 0.45f);
      break;
    }
    case 12:  // blizzard: flakes in a swirl
      Snowflake(c, white, 12, 12, 7);
      Snowflake(c, sym, 22, 21, 5);
      Snowflake(c, sym, 8, 24, 3.5f);
      break;
    case 13: {  // barbaric smash: a fist
      Canvas f = c.Layer();
      f.Rect(8, 9, 24, 22, bone, Sphere(0));
      f.Rect(11, 21, 22, 28, bone, CylX(0));
      c.Over(f, true);
      // Three dark lines at x = 12, 16 and 20 part the block, which starts at 8 and ends at 24,
      // into four fingers of 4 pixels. They are drawn straight on the canvas, since a layer laid
      // with an outline would thicken them.
      for (int x = 12; x <= 20; x += 4) c.Stroke(x, 10, x, 15, bone, 0);
      c.Stroke(8, 16, 20, 16, bone, 0);
      Canvas burst = c.Layer();
      burst.Polygon({{24, 4}, {26, 9}, {30, 7}, {27, 12}, {31, 15}, {25, 14}}, core, Flat(3));
      c.Over(burst, true);
      break;
    }
    case 14: {  // dogfight: crossed swords
      // One sword for each pass: the first blade rises from (6, 26) to (25, 6), the second from
      // (26, 26) to (7, 6). With a layer each, the second gets an outline where it crosses the
      // first, which keeps the blades apart to the eye.
      for (int side = 0; side < 2; ++side) {
        Canvas s = c.Layer();
        const float x0 = side ? 26.0f : 6.0f, x1 = side ? 7.0f : 25.0f;
        s.Line(x0, 26, x1, 6, 3, steel, Flat(3));
        s.Line(side ? 23.0f : 6.0f, 19, side ? 26.0f : 9.0f, 22, 2, gold, Flat(2));
        s.Line(side ? 28.0f : 4.0f, 28, side ? 26.0f : 6.0f, 26, 2.5f, gold, Flat(2));
        s.EdgeLight();
        c.Over(s, true);
      }
      break;
    }
    case 15: {  // frenzy meteor
      Canvas t = c.Layer();
      t.Polygon({{4, 4}, {20, 14}, {14, 20}}, fire, Flat(2));
      t.Polygon({{2, 12}, {17, 18}, {13, 22}}, core, Flat(3));
      c.Over(t, true);
      Canvas m = c.Layer();
      m.Ellipse(20, 20, 7, 7, sym, Sphere(0));
      c.Over(m, true);
      break;
    }
    case 16:  // flame rain
      Flame(c, fire, core, 9, 17, 0.55f);
      Flame(c, fire, core, 22, 14, 0.5f);
      Flame(c, fire, core, 15, 29, 0.7f);
      break;
    case 17: {  // fireball
      Canvas t = c.Layer();
      t.Polygon({{3, 28}, {13, 12}, {20, 19}}, fire, Flat(2));
      c.Over(t, true);
      Canvas b = c.Layer();
      b.Ellipse(19, 13, 8, 8, fire, Sphere(1));
      c.Over(b, true);
      Canvas k = c.Layer();
      // The core sits one pixel up and left of the ball's centre, toward the light, and has no
      // outline, so it looks like a glow inside the ball.
      k.Ellipse(18, 12, 4, 4, core, Flat(3));
      c.Over(k, false);
      break;
    }
    case 18:  // doomsday: a black sun
      MotifStar(c, 16, 16, 14, 8, 6, fire, Flat(2));
      {
        // The inner braces end this layer's scope before the default label; without them the jump
        // to that label would pass its initialisation, which C++ does not allow.
        Canvas s = c.Layer();
        s.Ellipse(16, 16, 7, 7, ink, Sphere(1));
        c.Over(s, true);
      }
      break;
    default: {  // implode: rings falling inward
      for (int i = 0; i < 3; ++i) {
        Canvas r = c.Layer();
        // The radii are 12, 8 and 4, with the outer and inner rings in the fire colour and the
        // middle one in the core colour.
        const float rad = 12.0f - static_cast<float>(i) * 4.0f;
        r.Ring(16, 16, rad, rad, 1.6f, i % 2 ? core : fire, Flat(3));
        c.Over(r, true);
      }
      Canvas k = c.Layer();
      k.Ellipse(16, 16, 2, 2, white, Flat(3));
      c.Over(k, true);
      break;
    }
  }
  return c.Render(true);
}

// Accepts a group prefix followed by exactly one digit from 1 to 4, so "skill_red5" and
// "skill_red12" are refused. Read group and tier only when the result is true.
bool ParseSkill(std::string_view name, int& group, int& tier) {
  for (size_t g = 0; g < kSkillGroups.size(); ++g)
    if (ParseNumbered(name, kSkillGroups[g].prefix, 1, tier) && tier >= 1 && tier <= 4) {
      group = static_cast<int>(g);
      return true;
    }
  return false;
}

// ---- materials and gift icons -------------------------------------------------------------

constexpr std::array<const char*, 7> kMaterials = {
    "powder", "resource_beige",      "potion_gray",  "resource_orange",
    "leaf1",  "resource_pinkpurple", "resource_dark"};
// DrawItem counts these on from the seven materials, so the position here plus 7 is the case that
// draws the name: "book_red" at 3 is case 10, "27" at 13 is case 20. A new name needs its case at
// the matching number.
constexpr std::array<const char*, 15> kGifts = {"resource_bluecyan",
                                                "potion_sklyblue",
                                                "potion_green",
                                                "book_red",
                                                "currency_goldcoin",
                                                "currency_goldstack",
                                                "letter1",
                                                "forge_tool1",
                                                "blood_t_01",
                                                "cup_t_01",
                                                "cr_t_02",
                                                "box1",
                                                "chest_red",
                                                "27",
                                                "28"};

// Puts both tables into one numbering: 0 to 6 for the materials, 7 to 21 for the gifts, and -1 for
// a name in neither.
int ItemIndex(std::string_view name) {
  for (size_t i = 0; i < kMaterials.size(); ++i)
    if (name == kMaterials[i]) return static_cast<int>(i);
  for (size_t i = 0; i < kGifts.size(); ++i)
    if (name == kGifts[i]) return static_cast<int>(kMaterials.size() + i);
  return -1;
}

// Expects an index that ItemIndex found. There is no check: -1 would land in the default branch
// and draw the clover, which is why a name has to pass Knows first.
Image DrawItem(int index) {
  Canvas c(kIcon, kIcon);
  const int glass = c.AddRamp(MakeRamp(200, 0.12f, 0.85f));
  const int cork = c.AddRamp(ramps::Wood());
  const int gold = c.AddRamp(ramps::Gold());
  const int ink = c.AddRamp(ramps::Ink());
  const int white = c.AddRamp(ramps::White());
  const int steel = c.AddRamp(ramps::Steel());
  const int wood = c.AddRamp(ramps::Wood());
  // Registers a new ramp at each call and returns its id. Calling it inside a case keeps the
  // canvas to the shared ramps above plus the colours that one icon needs.
  auto ramp = [&c](float h, float s, float v) { return c.AddRamp(MakeRamp(h, s, v)); };
  bool glow = false;
  Rgba glowColor{};
  switch (index) {
    case 0: {  // powder: a heap with a few sparkles
      const int pw = ramp(40, 0.15f, 0.92f);
      Canvas h = c.Layer();
      // The ellipse reaches from y 17 to 35; erasing from row 27 down leaves a dome. The flat base
      // is drawn after the erasing because it fills rows 26 and 27, and the second of these would
      // be wiped.
      h.Ellipse(16, 26, 13, 9, pw, Sphere(0));
      for (int x = 0; x < 32; ++x)
        for (int y = 27; y < 32; ++y) h.Erase(x, y);
      h.Rect(3, 26, 29, 28, pw, Flat(1));
      c.Over(h, true);
      for (const Pt& q : {Pt{9, 9}, Pt{22, 6}, Pt{26, 13}})
        MotifStar(c, q.x, q.y, 3, 1, 4, white, Flat(4));
      break;
    }
    case 1: {  // beige ore
      const int ore = ramp(35, 0.3f, 0.8f);
      Canvas o = c.Layer();
      o.Polygon({{5, 20}, {9, 9}, {18, 5}, {26, 10}, {28, 21}, {20, 28}, {10, 27}}, ore, Flat(2));
      o.EdgeLight();
      c.Over(o, true);
      // Two facets over the stone's middle level, lighter at the upper left and darker at the
      // lower right. Without an outline they read as faces of one stone.
      Canvas f = c.Layer();
      f.Polygon({{9, 9}, {18, 5}, {17, 15}, {8, 17}}, ore, Flat(3));
      f.Polygon({{17, 15}, {28, 21}, {20, 28}}, ore, Flat(1));
      c.Over(f, false);
      break;
    }
    case 2:
      MotifPotion(c, glass, ramp(220, 0.05f, 0.6f), cork, 0);
      break;
    case 3:
      MotifCrystals(c, ramp(28, 0.85f, 0.95f), 0x0A4A, 1.0f);
      break;
    case 4:
      MotifLeaf(c, ramp(110, 0.65f, 0.7f), ramp(100, 0.6f, 0.45f));
      break;
    case 5:
      MotifCrystals(c, ramp(315, 0.6f, 0.9f), 0x9191, 1.0f);
      glow = true;
      glowColor = {255, 120, 230, 255};
      break;
    case 6:
      MotifCrystals(c, ramp(270, 0.5f, 0.38f), 0xDA4C, 1.0f);
      glow = true;
      glowColor = {170, 60, 255, 255};
      break;
    case 7:
      MotifGem(c, 16, 16, 22, 20, ramp(188, 0.8f, 0.95f));
      break;  // blue ruby
    case 8:
      MotifPotion(c, glass, ramp(200, 0.6f, 0.95f), cork, 1);
      break;  // sky blue potion
    case 9:
      MotifPotion(c, glass, ramp(110, 0.75f, 0.8f), cork, 2);
      break;  // green potion
    case 10:
      MotifBook(c, ramp(355, 0.7f, 0.62f), ramp(45, 0.15f, 0.92f), gold);
      break;
    case 11:
      MotifCoin(c, 16, 16, 12, gold);
      break;
    case 12:  // a stack of coins
      // Stacked from the bottom up, from y = 26 to y = 12, so that each coin covers part of the
      // one below and leaves its front edge in sight. The x alternates between 14 and 13 to make
      // the pile uneven.
      for (int i = 0; i < 5; ++i) {
        Canvas l = c.Layer();
        const float y = 26.0f - static_cast<float>(i) * 3.5f;
        l.Ellipse(i % 2 ? 13.0f : 14.0f, y, 9, 3.2f, gold, CylX(0));
        c.Over(l, true);
      }
      MotifCoin(c, 23, 21, 6.5f, gold);
      break;
    case 13: {  // a sealed letter
      const int paper = ramp(40, 0.2f, 0.92f);
      Canvas e = c.Layer();
      e.Rect(3, 8, 29, 25, paper, Flat(2));
      e.EdgeLight();
      c.Over(e, true);
      // The folds of the flap run from the upper corners to a point that the seal then covers.
      // Stroke takes whole pixels, so the right one starts at 28, the last column of a rectangle
      // that ends at 29.
      c.Stroke(3, 8, 16, 18, paper, 1);
      c.Stroke(28, 8, 16, 18, paper, 1);
      Canvas s = c.Layer();
      // This ramp is registered after the layer was made, which works because the layer refers to
      // the same list of ramps and does not hold its own.
      s.Ellipse(16, 18, 3.5f, 3.5f, ramp(355, 0.8f, 0.75f), Sphere(0));
      c.Over(s, true);
      break;
    }
    case 14: {  // forge tool: hammer over an anvil
      Canvas a = c.Layer();
      a.Polygon({{4, 19}, {26, 19}, {22, 23}, {20, 23}, {22, 29}, {9, 29}, {11, 23}, {8, 23}},
                steel, Flat(2));
      a.EdgeLight();
      c.Over(a, true);
      Canvas h = c.Layer();
      h.Line(11, 16, 24, 4, 2.2f, wood, Flat(2));
      h.Polygon({{6, 9}, {12, 3}, {18, 9}, {12, 15}}, steel, Flat(3));
      h.EdgeLight();
      c.Over(h, true);
      break;
    }
    case 15:
      MotifDrop(c, 16, 17, 10, ramp(355, 0.85f, 0.7f));
      break;
    case 16: {  // a goblet
      Canvas g = c.Layer();
      g.Polygon({{6, 4}, {26, 4}, {24, 12}, {18, 17}, {14, 17}, {8, 12}}, gold, CylX(0));
      g.Rect(14.5f, 16, 17.5f, 24, gold, CylX(0));
      g.Polygon({{9, 28}, {12, 24}, {20, 24}, {23, 28}}, gold, CylX(0));
      c.Over(g, true);
      Canvas w = c.Layer();
      w.Ellipse(16, 5, 9, 1.6f, ramp(350, 0.8f, 0.55f), Flat(2));
      c.Over(w, false);
      MotifGem(c, 16, 11, 5, 5, ramp(200, 0.8f, 0.9f));
      break;
    }
    case 17: {  // a crown
      Canvas k = c.Layer();
      k.Polygon({{4, 26}, {3, 8}, {10, 16}, {16, 5}, {22, 16}, {29, 8}, {28, 26}}, gold, Flat(2));
      k.EdgeLight();
      c.Over(k, true);
      Canvas b = c.Layer();
      b.Rect(4, 22, 28, 26, gold, CylY(0));
      c.Over(b, true);
      // The hue follows from the place on the band: x = 9 gives 0, 16 gives 210 and 23 gives 120.
      for (const Pt& q : {Pt{9, 24}, Pt{16, 24}, Pt{23, 24}})
        MotifGem(c, q.x, q.y, 4, 4,
                 ramp(q.x < 12 ? 0.0f : (q.x < 20 ? 210.0f : 120.0f), 0.8f, 0.9f));
      break;
    }
    case 18:
      MotifChest(c, 4, 8, 28, 27, ramp(200, 0.45f, 0.55f), steel, gold);
      break;  // ticket box
    case 19:
      MotifChest(c, 3, 6, 29, 28, ramp(355, 0.65f, 0.6f), gold, gold);
      break;    // red chest
    case 20: {  // research: an hourglass
      Canvas f = c.Layer();
      f.Rect(7, 3, 25, 6, wood, CylY(0));
      f.Rect(7, 26, 25, 29, wood, CylY(0));
      f.Rect(8, 6, 10, 26, wood, Flat(2));
      f.Rect(22, 6, 24, 26, wood, Flat(2));
      c.Over(f, true);
      Canvas gl = c.Layer();
      gl.Polygon({{11, 6}, {21, 6}, {17, 16}, {21, 26}, {11, 26}, {15, 16}}, glass, Flat(3));
      c.Over(gl, true);
      const int sand = ramp(40, 0.6f, 0.9f);
      // Laid last and without an outline, so the sand seems to lie inside the glass: one part
      // narrows toward the neck at y = 16, the other is heaped on the floor.
      Canvas sd = c.Layer();
      sd.Polygon({{12.5f, 9}, {19.5f, 9}, {16.5f, 15}, {15.5f, 15}}, sand, Flat(2));
      sd.Polygon({{16, 20}, {20, 25.5f}, {12, 25.5f}}, sand, Flat(2));
      c.Over(sd, false);
      break;
    }
    default: {  // research: a four-leaf clover
      const int leaf = ramp(120, 0.7f, 0.7f);
      // Each leaf lies 5 pixels from the centre in both directions and has a radius of 6, so
      // neighbours overlap; the separate layers draw the outline that tells them apart.
      for (const Pt& q : {Pt{11, 11}, Pt{21, 11}, Pt{11, 21}, Pt{21, 21}}) {
        Canvas l = c.Layer();
        l.Ellipse(q.x, q.y, 6, 6, leaf, Sphere(0));
        c.Over(l, true);
      }
      // The stem comes after the leaves because it starts at the centre, on top of them.
      Canvas s = c.Layer();
      s.Line(16, 16, 24, 30, 2, leaf, Flat(1));
      c.Over(s, true);
      break;
    }
  }
  (void)ink;
  Image img = c.Render(true);
  // The glow has to wait for Render, since it works on colours and alpha, which the canvas does
  // not have. On the canvas it would also count as a shape and be outlined.
  if (glow) AddGlow(img, glowColor, 2);
  return img;
}

// Uses the same two lookups as Draw, so a name accepted here has a drawing there. Keep them in
// step: a kind of name added to one belongs in the other.
bool Knows(std::string_view name) {
  int g = 0, t = 0;
  return ParseSkill(name, g, t) || ItemIndex(name) >= 0;
}

// Skill names are tried first; whatever is left is taken for an item without a further check.
Image Draw(std::string_view name) {
  int g = 0, t = 0;
  if (ParseSkill(name, g, t)) return DrawSkill(g, t);
  return DrawItem(ItemIndex(name));
}

// Builds the names from the same tables that the lookups read, so a new table entry is listed
// without a change here. The skills come to 5 prefixes times 4 tiers, 20 names.
void List(std::vector<SpriteFamily>& out) {
  SpriteFamily skills{
      "skills", "Skill icons: passive and the four active colours, tiers 1-4", {}, 4};
  for (const SkillGroup& g : kSkillGroups)
    for (int t = 1; t <= 4; ++t) skills.names.push_back(std::string(g.prefix) + std::to_string(t));
  out.push_back(std::move(skills));
  SpriteFamily mats{"materials", "The seven material icons, by material kind", {}, 7};
  for (const char* n : kMaterials) mats.names.push_back(n);
  out.push_back(std::move(mats));
  SpriteFamily gifts{"gifts", "Postbox gift and research icons", {}, 8};
  for (const char* n : kGifts) gifts.names.push_back(n);
  out.push_back(std::move(gifts));
}

}  // namespace

// A const at namespace scope is normally private to its source file; the extern declaration in
// art_detail.h is what lets other files link to this one. The functions must stand in the order of
// Drawer's members.
const Drawer kIconDrawer = {Knows, Draw, List};

}  // namespace mk::art
