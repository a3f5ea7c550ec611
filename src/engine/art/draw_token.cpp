// Special masks, totems, padlocks and the small badges: difficulty, world-boss rank, event
// letters, treasures, set-effect tiers, stat types and rank frames.
#include <array>

#include "engine/art/art_detail.h"

namespace mk::art {
namespace {

// Turns a sprite name into a small picture, painted in code. Parse reduces the name to a kind and
// up to two numbers; Knows only asks whether that worked, while Draw passes the numbers to the
// matching painter. A painter registers its colour ramps on a base canvas, draws shapes on layers
// taken from it, lays them over the base from back to front, and renders at the end. Random
// variety comes from generators with fixed seeds, so it depends on the name alone. List publishes
// the names, and kTokenDrawer hands the three entry points out.
constexpr int kIcon = 32;

// ---- special masks ------------------------------------------------------------------------

Image DrawMask(int index) {
  // The rolls below share this one sequence: crown, stripe, eyes, mouth. Adding, removing or
  // moving a roll changes every later choice and so the look of existing masks.
  ArtRng r(HashName("mask") + static_cast<uint64_t>(index) * 0x51ED27u);
  Canvas c(kIcon, kIcon);
  // Steps of 67 degrees keep neighbouring masks apart in colour: index 6 gives 422 % 360 = 62. The
  // offsets added to hue below are not wrapped again and can pass 360.
  const float hue = static_cast<float>((index * 67 + 20) % 360);
  // Indices 3, 7, 11 and so on take bone instead of the hue; they are the same ones that reach the
  // default shape in the switch.
  const int face = c.AddRamp(index % 4 == 3 ? ramps::Bone() : MakeRamp(hue, 0.55f, 0.8f));
  const int paint = c.AddRamp(MakeRamp(hue + 150.0f, 0.75f, 0.85f));
  const int gold = c.AddRamp(ramps::Gold());
  const int ink = c.AddRamp(ramps::Ink());
  const int glowR = c.AddRamp(FlatRamp(Hsv(hue + 180.0f, 0.4f, 1.0f)));
  const int shape = index % 4;
  Canvas m = c.Layer();
  // With mirroring on, the points describe only the left half, up to x = 16.
  m.SetMirror(true);
  switch (shape) {
    case 0:
      m.Ellipse(16, 16, 11, 13, face, Sphere(0));
      break;  // oval
    case 1:
      m.Polygon({{16, 2}, {5, 8}, {6, 20}, {16, 30}}, face, Flat(2));
      break;  // shield
    case 2:
      m.Polygon({{16, 4}, {4, 6}, {5, 18}, {11, 27}, {16, 29}}, face, Flat(2));
      break;
    default:
      m.Ellipse(16, 15, 10, 12, face, Sphere(0));
      break;  // skull-like
  }
  // Only the two flat polygons need lit edges; the ellipses already get their form from Sphere
  // shading.
  if (shape == 1 || shape == 2) m.EdgeLight();
  c.Over(m, true);
  // Horns, crests or ears by the mask's own roll.
  const int crown = r.Range(0, 4);
  if (crown > 0) {
    Canvas h = c.Layer();
    h.SetMirror(true);
    if (crown == 1)
      h.Polygon({{8, 8}, {2, 1}, {5, 10}}, gold, Flat(3));
    else if (crown == 2)
      h.Polygon({{10, 5}, {9, 0}, {14, 4}}, paint, Flat(3));
    else
      h.Polygon({{6, 12}, {0, 10}, {5, 17}}, paint, Flat(2));
    // Horns and crests belong behind the face, yet the face is already on c. So a fresh layer
    // takes the crown first and the old picture second, then replaces c. Ramp numbers such as
    // paint and ink are still used on c after the swap, so the replacement has to come from
    // c.Layer().
    Canvas under = c.Layer();
    under.Over(h, true);
    under.Over(c, false);
    c = under;
  }
  // Painted stripes.
  Canvas p = c.Layer();
  p.SetMirror(true);
  const int stripe = r.Range(0, 3);
  if (stripe == 0)
    p.Polygon({{9, 20}, {12, 20}, {11, 27}}, paint, Flat(2));
  else if (stripe == 1)
    p.Rect(7, 10, 13, 12, paint, Flat(2));
  else
    p.Polygon({{16, 3}, {14, 9}, {16, 12}}, paint, Flat(3));
  c.Over(p, false);
  // Eyes and mouth.
  Canvas e = c.Layer();
  e.SetMirror(true);
  if (r.Chance(50))
    e.Polygon({{8, 13}, {14, 14}, {13, 17}, {9, 16}}, ink, Flat(1));
  else
    e.Ellipse(11.5f, 15, 2.8f, 2.2f, ink, Flat(1));
  if (r.Chance(60)) e.Rect(13, 23, 16, 25, ink, Flat(1));
  c.Over(e, false);
  // The small light in each eye lies inside the ink shape, so this layer must follow the eye layer
  // or the ink would hide it.
  Canvas g = c.Layer();
  g.SetMirror(true);
  g.Rect(11, 15, 12, 16, glowR, Flat(2));
  c.Over(g, false);
  // Masks from index 8 up carry a forehead gem. It comes last, so it also covers part of the
  // centre stripe, which runs from y = 3 to 12.
  if (index >= 8) MotifGem(c, 16, 8, 5, 5, paint);
  return c.Render(true);
}

// ---- totems -------------------------------------------------------------------------------

Image DrawTotem(int kind) {  // 0 mask, 1 key, 2 bone
  Canvas c(kIcon, kIcon);
  const int wood = c.AddRamp(ramps::Wood());
  const int bone = c.AddRamp(ramps::Bone());
  const int gold = c.AddRamp(ramps::Gold());
  const int ink = c.AddRamp(ramps::Ink());
  const int paint = c.AddRamp(MakeRamp(10, 0.8f, 0.8f));
  const int teal = c.AddRamp(MakeRamp(170, 0.7f, 0.7f));
  if (kind == 0) {
    Canvas m = c.Layer();
    m.SetMirror(true);
    m.Polygon({{16, 2}, {7, 4}, {5, 14}, {8, 24}, {16, 30}}, wood, Flat(2));
    m.EdgeLight();
    c.Over(m, true);
    Canvas d = c.Layer();
    d.SetMirror(true);
    d.Polygon({{8, 11}, {14, 12}, {13, 16}, {9, 15}}, ink, Flat(1));
    d.Rect(12, 22, 16, 25, ink, Flat(1));
    d.Rect(6, 7, 12, 9, paint, Flat(2));
    d.Polygon({{16, 17}, {14, 20}, {16, 21}}, teal, Flat(3));
    c.Over(d, false);
    Canvas f = c.Layer();
    f.SetMirror(true);
    f.Polygon({{6, 5}, {1, 1}, {4, 9}}, teal, Flat(3));
    // The same swap as in DrawMask: the side pieces go down first and the finished face over them.
    Canvas under = c.Layer();
    under.Over(f, true);
    under.Over(c, false);
    c = under;
  } else if (kind == 1) {
    // The key lies on the diagonal, so this layer is not mirrored. The shaft starts on the ring's
    // lower right, and the two short lines branch off it as teeth.
    Canvas k = c.Layer();
    k.Ring(10, 10, 7, 7, 3, gold, Flat(2));
    k.Line(14, 14, 27, 27, 3.2f, gold, Flat(2));
    k.Line(22, 22, 19, 25, 2.5f, gold, Flat(2));
    k.Line(25, 25, 23, 28, 2.5f, gold, Flat(2));
    k.EdgeLight();
    c.Over(k, true);
    MotifGem(c, 10, 10, 5, 5, teal);
  } else {
    Canvas b = c.Layer();
    // The shaft's ends each get two knobs, set to either side of the end point: (6, 23) and (9,
    // 26) flank (9, 23), the other two flank (23, 9).
    b.Line(9, 23, 23, 9, 4.5f, bone, Flat(2));
    for (const Pt& q : {Pt{6, 23}, Pt{9, 26}, Pt{23, 6}, Pt{26, 9}})
      b.Ellipse(q.x, q.y, 3.2f, 3.2f, bone, Flat(2));
    b.EdgeLight();
    c.Over(b, true);
  }
  return c.Render(true);
}

// ---- padlocks -----------------------------------------------------------------------------

Image DrawPadlock(int index) {
  Canvas c(kIcon, kIcon);
  // One hue for each index from 0 to 9. Parse adds no range test of its own for padlocks, so the
  // width of 1 it passes to ParseNumbered is what bounds this lookup.
  static constexpr float kHue[10] = {30, 220, 45, 220, 0, 120, 200, 44, 280, 330};
  const bool plain = index == 3 || index == 1;
  const int body =
      c.AddRamp(plain ? MakeRamp(kHue[index], 0.08f, 0.55f) : MakeRamp(kHue[index], 0.75f, 0.85f));
  const int shackle = c.AddRamp(ramps::Steel());
  const int hole = c.AddRamp(ramps::Ink());
  MotifPadlock(c, 16, 16.5f, 20, body, shackle, hole);
  return c.Render(true);
}

// ---- difficulty badges --------------------------------------------------------------------

Image DrawDifficulty(int level) {  // 1..7
  Canvas c(kIcon, kIcon);
  // Read with level - 1, so level must be 1 to 7; Parse rejects the rest.
  static constexpr float kHue[7] = {120, 200, 50, 28, 0, 285, 260};
  const float sat = level == 7 ? 0.35f : 0.75f;
  const float val = level == 7 ? 0.35f : 0.8f;
  const int shield = c.AddRamp(MakeRamp(kHue[level - 1], sat, val));
  const int rim = c.AddRamp(level >= 5 ? ramps::Gold() : ramps::Silver());
  const int bone = c.AddRamp(ramps::Bone());
  const int ink = c.AddRamp(ramps::Ink());
  Canvas s = c.Layer();
  s.SetMirror(true);
  s.Polygon({{16, 2}, {4, 6}, {5, 18}, {16, 30}}, rim, Flat(2));
  c.Over(s, true);
  // The same shield about 2.5 pixels further in, so what stays visible of the first one forms the
  // rim.
  Canvas in = c.Layer();
  in.SetMirror(true);
  in.Polygon({{16, 4.5f}, {6.5f, 7.5f}, {7.5f, 17.5f}, {16, 27}}, shield, Sphere(0));
  c.Over(in, false);
  // Skulls for the higher levels, pips below.
  if (level >= 4) MotifSkull(c, 16, 13, 11, bone, ink);
  // The count restarts once the skull appears: levels 1 to 3 show one to three pips, levels 4 to 7
  // show one to four smaller ones below the skull.
  const int pips = level >= 4 ? level - 3 : level;
  const float y = level >= 4 ? 22.0f : 15.0f;
  for (int i = 0; i < pips; ++i) {
    // Centres the row on x = 16 for any count. Level 6 has three pips 4.5 apart, at 11.5, 16 and
    // 20.5; level 2 has two, at 12.75 and 19.25.
    const float x = 16.0f + (static_cast<float>(i) - static_cast<float>(pips - 1) * 0.5f) *
                                (level >= 4 ? 4.5f : 6.5f);
    MotifStar(c, x, y, level >= 4 ? 2.2f : 3.6f, level >= 4 ? 1.0f : 1.6f, 4, bone, Flat(3));
  }
  if (level == 7) {
    // The glow works on the finished image, not on a canvas, so this level has to render before it
    // returns.
    Image img = c.Render(true);
    AddGlow(img, {200, 40, 255, 255}, 2);
    return img;
  }
  return c.Render(true);
}

// ---- world-boss ranks ---------------------------------------------------------------------

Image DrawRank(int index) {  // 0..39: eight medals of five steps
  Canvas c(kIcon, kIcon);
  // Index 23 is tier 4, step 3. The tables below have eight entries, so an index of 40 or more
  // would read past them; Parse keeps it below that.
  const int tier = index / 5, step = index % 5;
  static constexpr float kHue[8] = {28, 220, 46, 190, 140, 215, 350, 280};
  static constexpr float kSat[8] = {0.6f, 0.06f, 0.8f, 0.25f, 0.7f, 0.75f, 0.75f, 0.45f};
  static constexpr float kVal[8] = {0.68f, 0.82f, 0.9f, 0.9f, 0.75f, 0.85f, 0.85f, 0.95f};
  const int metal = c.AddRamp(MakeRamp(kHue[tier], kSat[tier], kVal[tier]));
  const int ribbon = c.AddRamp(MakeRamp(static_cast<float>((tier * 47 + 200) % 360), 0.65f, 0.65f));
  const int star = c.AddRamp(ramps::White());
  const int gem = c.AddRamp(ramps::Gem(kHue[tier] + 180.0f));
  // The ribbon goes first because its lower end, down to y = 14, must disappear behind the medal,
  // which starts at about y = 8.
  Canvas rb = c.Layer();
  rb.SetMirror(true);
  rb.Polygon({{9, 1}, {14, 1}, {16, 12}, {12, 14}}, ribbon, Flat(2));
  c.Over(rb, true);
  Canvas m = c.Layer();
  // The medal's form grows with the tier: 0 and 1 are discs with a star, 2 and 3 discs with a gem,
  // 4 to 7 shields with a gem.
  if (tier >= 4) {
    m.SetMirror(true);
    m.Polygon({{16, 8}, {7, 12}, {6, 22}, {16, 30}}, metal, Flat(2));
    m.EdgeLight();
  } else {
    m.Ellipse(16, 19, 10, 10, metal, Sphere(0));
  }
  c.Over(m, true);
  if (tier >= 2)
    MotifGem(c, 16, 18, 7, 7, gem);
  else
    MotifStar(c, 16, 19, 5, 2.2f, 5, metal, Flat(4));
  // The step within the medal: one to five small stars on the ribbon.
  const int stars = step + 1;
  for (int i = 0; i < stars; ++i) {
    // Offsets are multiples of 2, so the casts to int lose nothing: four stars sit at 10, 14, 18
    // and 22. Another spacing could make the row uneven.
    const float x = 16.0f + (static_cast<float>(i) - static_cast<float>(stars - 1) * 0.5f) * 4.0f;
    c.Plot(static_cast<int>(x), 28, star, 4);
    c.Plot(static_cast<int>(x) - 1, 28, star, 3);
    c.Plot(static_cast<int>(x), 27, star, 3);
  }
  Image img = c.Render(true);
  if (tier == 7) AddGlow(img, {220, 160, 255, 255}, 1);
  return img;
}

// ---- event letters ------------------------------------------------------------------------

Image DrawLetter(char ch) {
  Canvas c(kIcon, kIcon);
  const int disc = c.AddRamp(MakeRamp(28, 0.55f, 0.5f));
  const int rim = c.AddRamp(ramps::Gold());
  const int glyph = c.AddRamp(MakeRamp(48, 0.5f, 1.0f));
  Canvas d = c.Layer();
  d.Ellipse(16, 16, 14, 14, rim, Sphere(0));
  c.Over(d, true);
  Canvas in = c.Layer();
  in.Ellipse(16, 16, 11.5f, 11.5f, disc, Sphere(-1));
  c.Over(in, true);
  Canvas g = c.Layer();
  // The factor 3 must equal the scale given to DrawGlyph, or the letter is off centre. A glyph 5
  // wide gives w = 15 and starts at x = 9.
  const int w = GlyphWidth(ch) * 3;
  DrawGlyph(g, ch, 16 - w / 2, 6, 3, glyph, 3);
  g.EdgeLight();
  c.Over(g, true);
  return c.Render(true);
}

// ---- treasures ----------------------------------------------------------------------------

Image DrawTreasure(int index) {
  // Hue and metal are rolled here for every index, even when the chosen shape uses neither, so the
  // sequence does not depend on the shape.
  ArtRng r(HashName("treasure") + static_cast<uint64_t>(index) * 0x2545F491u);
  Canvas c(kIcon, kIcon);
  const float hue = static_cast<float>(r.Range(0, 12) * 30);
  const int gold = c.AddRamp(r.Chance(70) ? ramps::Gold() : ramps::Silver());
  const int gem = c.AddRamp(ramps::Gem(hue));
  const int cloth = c.AddRamp(ramps::Cloth(hue + 90.0f));
  const int paper = c.AddRamp(MakeRamp(40, 0.25f, 0.9f));
  const int ink = c.AddRamp(ramps::Ink());
  const int wood = c.AddRamp(ramps::Wood());
  // Shapes repeat every eight indices: 1, 9 and 17 are all idols and differ only by their rolled
  // hue and metal.
  switch (index % 8) {
    case 0:
      MotifGem(c, 16, 16, 20, 20, gem);
      break;
    case 1: {  // idol
      Canvas i = c.Layer();
      i.SetMirror(true);
      i.Ellipse(16, 9, 6, 6, gold, Sphere(0));
      i.Polygon({{16, 13}, {9, 17}, {10, 29}, {16, 29}}, gold, Flat(2));
      i.EdgeLight();
      c.Over(i, true);
      c.Plot(14, 9, gem, 3);
      c.Plot(18, 9, gem, 3);
      break;
    }
    case 2: {  // ring
      Canvas l = c.Layer();
      l.Ring(16, 20, 9, 7, 3, gold, Flat(2));
      l.EdgeLight();
      c.Over(l, true);
      MotifGem(c, 16, 11, 9, 8, gem);
      break;
    }
    case 3: {  // amulet
      Canvas ch = c.Layer();
      ch.Ring(16, 12, 9, 9, 1.2f, gold, Flat(3));
      // Only the part of the ring above y = 13 stays, as the chain. The pendant, centred at y = 20
      // with radius 7, begins just where it ends.
      for (int x = 0; x < 32; ++x)
        for (int y = 13; y < 32; ++y) ch.Erase(x, y);
      c.Over(ch, false);
      Canvas a = c.Layer();
      a.Ellipse(16, 20, 7, 7, gold, Sphere(0));
      c.Over(a, true);
      MotifGem(c, 16, 20, 8, 8, gem);
      break;
    }
    case 4: {  // scroll
      Canvas s = c.Layer();
      s.Rect(7, 7, 25, 25, paper, Flat(2));
      s.EdgeLight();
      c.Over(s, true);
      Canvas rolls = c.Layer();
      rolls.Rect(5, 4, 27, 8, wood, CylY(0));
      rolls.Rect(5, 24, 27, 28, wood, CylY(0));
      c.Over(rolls, true);
      // Four lines of writing at y = 11, 14, 17 and 20. Odd rows stop at x = 18 and even ones at
      // 21, for a ragged right edge.
      for (int y = 11; y <= 20; y += 3) c.Stroke(10, y, 21 - (y % 2) * 3, y, ink, 2);
      Canvas seal = c.Layer();
      seal.Rect(14, 24, 18, 31, cloth, Flat(2));
      c.Over(seal, true);
      break;
    }
    case 5: {  // coin pile
      // Three flat coins at x = 10, 16 and 22, the middle one 3 pixels higher; the upright coin is
      // added afterwards so that it stands in front.
      for (int i = 0; i < 3; ++i) {
        Canvas l = c.Layer();
        l.Ellipse(10.0f + static_cast<float>(i) * 6.0f, 24.0f - static_cast<float>(i % 2) * 3, 7, 3,
                  gold, CylX(0));
        c.Over(l, true);
      }
      MotifCoin(c, 16, 14, 8, gold);
      break;
    }
    case 6: {  // crowned orb
      Canvas o = c.Layer();
      o.Ellipse(16, 19, 10, 10, gem, Sphere(0));
      c.Over(o, true);
      Canvas b = c.Layer();
      b.Rect(6, 17, 26, 20, gold, Flat(3));
      b.Rect(14.5f, 3, 17.5f, 11, gold, Flat(3));
      b.Rect(12, 5, 20, 7.5f, gold, Flat(3));
      c.Over(b, true);
      break;
    }
    default: {  // chalice
      Canvas g = c.Layer();
      g.Polygon({{7, 5}, {25, 5}, {23, 13}, {18, 17}, {14, 17}, {9, 13}}, gold, CylX(0));
      g.Rect(14.5f, 16, 17.5f, 24, gold, CylX(0));
      g.Polygon({{9, 28}, {12, 24}, {20, 24}, {23, 28}}, gold, CylX(0));
      c.Over(g, true);
      MotifGem(c, 16, 11, 5, 5, gem);
      break;
    }
  }
  return c.Render(true);
}

// ---- set-effect tiers, stat types, rank frames --------------------------------------------

Image DrawSetTier(int set, int tier) {
  Canvas c(kIcon, kIcon);
  // Read with set - 1; Parse admits sets 1 to 6. The outer diamond keeps one green for all sets,
  // so only the inner one tells them apart.
  static constexpr float kHue[6] = {0, 30, 120, 200, 270, 320};
  const int emblem = c.AddRamp(MakeRamp(kHue[set - 1], 0.7f, 0.8f));
  const int green = c.AddRamp(GradeRamp(7));
  const int gold = c.AddRamp(ramps::Gold());
  Canvas d = c.Layer();
  d.Polygon({{16, 1}, {30, 16}, {16, 31}, {2, 16}}, green, Flat(2));
  d.EdgeLight();
  c.Over(d, true);
  Canvas in = c.Layer();
  in.Polygon({{16, 5}, {26, 16}, {16, 27}, {6, 16}}, emblem, Sphere(0));
  c.Over(in, true);
  for (int i = 0; i < tier; ++i) {
    // Tier 3 puts its stars at x = 10, 16 and 22; tier 1 has a single one at 16.
    const float x = 16.0f + (static_cast<float>(i) - static_cast<float>(tier - 1) * 0.5f) * 6.0f;
    MotifStar(c, x, 16, 3.5f, 1.5f, 4, gold, Flat(3));
  }
  return c.Render(true);
}

Image DrawStatType(int kind) {  // 0 strength, 1 dexterity, 2 intelligence
  Canvas c(kIcon, kIcon);
  static constexpr float kHue[3] = {5, 120, 215};
  const int disc = c.AddRamp(MakeRamp(kHue[kind], 0.65f, 0.6f));
  const int rim = c.AddRamp(ramps::Gold());
  const int steel = c.AddRamp(ramps::Steel());
  const int wood = c.AddRamp(ramps::Wood());
  const int gem = c.AddRamp(ramps::Gem(190));
  Canvas d = c.Layer();
  d.Ellipse(16, 16, 14.5f, 14.5f, rim, Sphere(0));
  c.Over(d, true);
  Canvas in = c.Layer();
  in.Ellipse(16, 16, 12, 12, disc, Sphere(-1));
  c.Over(in, true);
  Canvas s = c.Layer();
  if (kind == 0) {  // a war axe
    s.Line(9, 24, 21, 10, 2.4f, wood, Flat(2));
    s.Polygon({{17, 9}, {20, 4}, {27, 8}, {27, 15}, {23, 16}}, steel, Flat(2));
  } else if (kind == 1) {  // a bow and arrow
    s.Ring(10, 22, 14, 14, 1.8f, wood, Flat(2));
    // Cuts the ring down to its upper right quarter, the bow. The arrow must be drawn after this,
    // because its tail at (8, 24) lies in the erased area.
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x)
        if (x < 10 || y > 22 || x > 26 || y < 5) s.Erase(x, y);
    s.Line(8, 24, 24, 8, 1.3f, steel, Flat(3));
    s.Polygon({{24, 6}, {27, 5}, {26, 9}}, steel, Flat(3));
  } else {  // a staff with an orb
    s.Line(10, 25, 19, 12, 2.2f, wood, Flat(2));
    s.Ellipse(21, 10, 4.5f, 4.5f, gem, Sphere(0));
  }
  s.EdgeLight();
  c.Over(s, true);
  return c.Render(true);
}

Image DrawRibbonFrame(int kind) {  // 0 gold, 1 silver, 2 bronze, 3 plain iron
  Canvas c(48, 32);
  const int stone = c.AddRamp(ramps::Stone());
  const int metal = c.AddRamp(kind == 0   ? ramps::Gold()
                              : kind == 1 ? ramps::Silver()
                              : kind == 2 ? ramps::Bronze()
                                          : ramps::Iron());
  // The ribbon ends are laid down before the stone, which starts at x = 6 and so covers their
  // inner edge at x = 8.
  if (kind < 3) {  // the plain frame has no ribbon
    const int ribbon =
        c.AddRamp(MakeRamp(kind == 0 ? 355.0f : (kind == 1 ? 215.0f : 140.0f), 0.7f, 0.62f));
    Canvas rb = c.Layer();
    rb.SetMirror(true);
    rb.Polygon({{1, 12}, {8, 12}, {8, 24}, {1, 24}, {4, 18}}, ribbon, Flat(2));
    c.Over(rb, true);
  }
  Canvas s = c.Layer();
  s.Rect(6, 3, 42, 29, stone, Flat(2));
  s.EdgeLight(1, 1);
  c.Over(s, true);
  // Speckled stone.
  ArtRng r(HashName("ribbon_stone"));
  // The seed does not include the kind, so the four frames share one speckle pattern. Tinting
  // comes before the metal border, which then covers the outermost specks.
  for (int i = 0; i < 40; ++i) c.Tint(r.Range(8, 40), r.Range(5, 27), r.Chance(50) ? 1 : -1);
  Canvas f = c.Layer();
  f.Rect(8, 5, 40, 27, metal, Flat(2));
  // Filling with 0 clears the middle of the metal, leaving a border 2 pixels wide with the stone
  // visible inside. It comes before EdgeLight so that the inner edge is lit too.
  f.Rect(10, 7, 38, 25, 0);
  f.EdgeLight();
  c.Over(f, true);
  return c.Render(true);
}

// ---- names --------------------------------------------------------------------------------

enum class Kind {
  // The value of a default Parsed, and the one Knows tests for.
  None,
  Mask,
  Totem,
  Padlock,
  Difficulty,
  Rank,
  Letter,
  Treasure,
  SetTier,
  StatType,
  Ribbon
};

// The result of Parse. For letters a holds the character code, for fixed names the position in
// their table, otherwise the number in the name; b is used only for the tier of a set.
struct Parsed {
  Kind kind = Kind::None;
  int a = 0, b = 0;
};

// The position in each of these three tables is the kind number its painter switches on, so
// reordering entries swaps pictures.
constexpr std::array<const char*, 3> kTotems = {"mask_t_01", "totem_key", "totem_bone"};
constexpr std::array<const char*, 3> kStatTypes = {"type_strength", "type_dexterity",
                                                   "type_intelligence"};
constexpr std::array<const char*, 4> kRibbons = {
    "ribbon_on_stone_frame_gold", "ribbon_on_stone_frame_silver", "ribbon_on_stone_frame_bronze",
    "ribbon_on_stone_frame_iron"};

// Tries the fixed names first, then the numbered patterns, then letters and sets. A pattern that
// fails, or whose number is out of range, falls through to the next test, and a name that matches
// nothing returns Kind::None.
Parsed Parse(std::string_view name) {
  Parsed p;
  int n = 0;
  for (size_t i = 0; i < kTotems.size(); ++i)
    if (name == kTotems[i]) return {Kind::Totem, static_cast<int>(i), 0};
  for (size_t i = 0; i < kStatTypes.size(); ++i)
    if (name == kStatTypes[i]) return {Kind::StatType, static_cast<int>(i), 0};
  for (size_t i = 0; i < kRibbons.size(); ++i)
    if (name == kRibbons[i]) return {Kind::Ribbon, static_cast<int>(i), 0};
  // No upper limit here: DrawMask accepts any index through its remainders, so names beyond the
  // sixteen in List can still be drawn.
  if (ParseNumbered(name, "mask_", 2, n)) return {Kind::Mask, n, 0};
  if (ParseNumbered(name, "padlock_", 1, n)) return {Kind::Padlock, n, 0};
  if (ParseNumbered(name, "difficulty_", 1, n) && n >= 1 && n <= 7) return {Kind::Difficulty, n, 0};
  if (ParseNumbered(name, "rank_", 3, n) && n < 40) return {Kind::Rank, n, 0};
  // Zero is refused, but no upper limit is needed, since DrawTreasure takes the index modulo 8.
  if (ParseNumbered(name, "treasure_", 2, n) && n >= 1) return {Kind::Treasure, n, 0};
  // The length is tested first, which makes reading name[7] valid. Only lower-case letters pass.
  if (name.size() == 8 && StartsWith(name, "letter_") && name[7] >= 'a' && name[7] <= 'z')
    return {Kind::Letter, name[7], 0};
  // For example, "set3_2" gives a = 3 and b = 2. These limits protect the hue lookup in
  // DrawSetTier.
  if (name.size() == 6 && StartsWith(name, "set") && name[3] >= '1' && name[3] <= '6' &&
      name[4] == '_' && name[5] >= '1' && name[5] <= '3')
    return {Kind::SetTier, name[3] - '0', name[5] - '0'};
  return p;
}

bool Knows(std::string_view name) { return Parse(name).kind != Kind::None; }

// Call it only with names Knows accepts: Kind::None has no case of its own and would share the
// default branch with the ribbon frames.
Image Draw(std::string_view name) {
  const Parsed p = Parse(name);
  switch (p.kind) {
    case Kind::Mask:
      return DrawMask(p.a);
    case Kind::Totem:
      return DrawTotem(p.a);
    case Kind::Padlock:
      return DrawPadlock(p.a);
    case Kind::Difficulty:
      return DrawDifficulty(p.a);
    case Kind::Rank:
      return DrawRank(p.a);
    case Kind::Letter:
      return DrawLetter(static_cast<char>(p.a));
    case Kind::Treasure:
      return DrawTreasure(p.a);
    case Kind::SetTier:
      return DrawSetTier(p.a, p.b);
    case Kind::StatType:
      return DrawStatType(p.a);
    default:
      return DrawRibbonFrame(p.a);
  }
}

// Appends five families to out and leaves what is already there. Names must be spelled as Parse
// expects, including the zero padding, or Draw cannot match them.
void List(std::vector<SpriteFamily>& out) {
  SpriteFamily masks{"masks", "Special masks mask_01..mask_16 and the three totems", {}, 8};
  for (int i = 1; i <= 16; ++i) masks.names.push_back("mask_" + Pad(i, 2));
  for (const char* t : kTotems) masks.names.push_back(t);
  out.push_back(std::move(masks));
  SpriteFamily badges{
      "badges", "Padlocks, difficulty badges, set-effect tiers, stat types, rank frames", {}, 10};
  for (int i = 0; i <= 9; ++i) badges.names.push_back("padlock_" + std::to_string(i));
  for (int i = 1; i <= 7; ++i) badges.names.push_back("difficulty_" + std::to_string(i));
  for (int s = 1; s <= 6; ++s)
    for (int t = 1; t <= 3; ++t)
      badges.names.push_back("set" + std::to_string(s) + "_" + std::to_string(t));
  for (const char* t : kStatTypes) badges.names.push_back(t);
  for (const char* t : kRibbons) badges.names.push_back(t);
  out.push_back(std::move(badges));
  SpriteFamily ranks{"ranks", "World-boss ranks rank_000..rank_039", {}, 10};
  for (int i = 0; i < 40; ++i) ranks.names.push_back("rank_" + Pad(i, 3));
  out.push_back(std::move(ranks));
  SpriteFamily letters{"letters", "Event letters letter_a..letter_z", {}, 13};
  for (char ch = 'a'; ch <= 'z'; ++ch) letters.names.push_back(std::string("letter_") + ch);
  out.push_back(std::move(letters));
  SpriteFamily treasures{
      "treasures", "Treasure icons treasure_01..treasure_24 (the scheme goes to 99)", {}, 8};
  for (int i = 1; i <= 24; ++i) treasures.names.push_back("treasure_" + Pad(i, 2));
  out.push_back(std::move(treasures));
}

}  // namespace

// The functions above are local to this source, so this table is how other code reaches them.
const Drawer kTokenDrawer = {Knows, Draw, List};

}  // namespace mk::art
