/*
 * Draws small pictures such as coins, bottles and chests from ellipses, rectangles and polygons,
 * some placed by a centre and size, others at fixed coordinates. A motif takes a Layer from the
 * canvas, fills it with shapes and hands it back through Over, so the order of the Over calls is
 * the stacking order. Marks such as glints go straight onto the canvas with Stroke or Plot, after
 * the layer they lie on. Colours arrive as int parameters that are passed through to the canvas
 * calls.
 */
#include <algorithm>

#include "engine/art/art_detail.h"

namespace mk::art {
namespace {

// cos and sin of k * 15 degrees.
constexpr float kCos15[24] = {
    1.0f,  0.9659258f,  0.8660254f,  0.7071068f,  0.5f,  0.2588190f,  0.0f,        -0.2588190f,
    -0.5f, -0.7071068f, -0.8660254f, -0.9659258f, -1.0f, -0.9659258f, -0.8660254f, -0.7071068f,
    -0.5f, -0.2588190f, 0.0f,        0.2588190f,  0.5f,  0.7071068f,  0.8660254f,  0.9659258f};
// The second modulo brings negative k into 0..23: k = -6 becomes 18, whose entry is 0.
float Cos15(int k) { return kCos15[((k % 24) + 24) % 24]; }
// sin(a) = cos(a - 90 degrees), and 90 degrees are six table steps.
float Sin15(int k) { return Cos15(k - 6); }

}  // namespace

// Measures the whole text before drawing, so that it is centred on cx. A glyph advances by its
// width plus one blank column, times scale, and the blank after the last glyph is taken off again.
// Two glyphs 5 wide at scale 2 measure 24 - 2 = 22, so drawing starts at cx - 11.
void DrawText(Canvas& c, std::string_view text, int cx, int y, int scale, int ramp, int level) {
  int w = 0;
  for (char ch : text) w += (GlyphWidth(ch) + 1) * scale;
  w -= scale;
  int x = cx - w / 2;
  for (char ch : text) {
    DrawGlyph(c, ch, x, y, scale, ramp, level);
    x += (GlyphWidth(ch) + 1) * scale;
  }
}

void MotifCoin(Canvas& c, float cx, float cy, float r, int gold, bool edgeOn) {
  Canvas l = c.Layer();
  // The narrow radius is 35 percent of r but at least 1.5, so a tiny coin does not vanish as it
  // turns. This view returns early, without rim or mark.
  if (edgeOn) {
    // Seen edge-on while spinning: a narrow ellipse.
    l.Ellipse(cx, cy, std::max(1.5f, r * 0.35f), r, gold, CylX(0));
    c.Over(l, true);
    return;
  }
  l.Ellipse(cx, cy, r, r, gold, Sphere(0));
  c.Over(l, true);
  // Raised rim and a struck mark in the middle.
  Canvas inner = c.Layer();
  inner.Ring(cx, cy, r - 1.0f, r - 1.0f, 1.0f, gold, Flat(1));
  c.Over(inner, false);
  // Half the size of the mark, at least 1 for tiny coins. The strokes form three sides of a box
  // open at the bottom: r = 10 gives m = 3, with the sides at x - 2 and x + 2 and the top at y -
  // 3.
  const int m = std::max(1, static_cast<int>(r * 0.35f));
  const int x = static_cast<int>(cx), y = static_cast<int>(cy);
  c.Stroke(x - m + 1, y - m, x - m + 1, y + m - 1, gold, 4);
  c.Stroke(x - m + 2, y - m, x + m - 1, y - m, gold, 4);
  c.Stroke(x + m - 1, y - m + 1, x + m - 1, y + m - 1, gold, 1);
}

void MotifGem(Canvas& c, float cx, float cy, float w, float h, int gem) {
  // A cut stone: table on top, crown facets, a pointed pavilion.
  Canvas l = c.Layer();
  // y grows downward: cy = 16 and h = 20 put the table at 6, the girdle at 14 and the tip at 26,
  // so the crown takes 40 percent of the height.
  const float top = cy - h * 0.5f, girdle = cy - h * 0.1f, bottom = cy + h * 0.5f;
  l.Polygon({{cx - w * 0.3f, top},
             {cx + w * 0.3f, top},
             {cx + w * 0.5f, girdle},
             {cx, bottom},
             {cx - w * 0.5f, girdle}},
            gem, Flat(2));
  c.Over(l, true);
  // Facets over the base stone: 3 on the left of the crown, 1 and 0 on the two sides of the
  // pavilion. The right of the crown and the wedge between the lower facets are not covered and
  // keep the base's 2.
  Canvas f = c.Layer();
  f.Polygon({{cx - w * 0.3f, top}, {cx, top}, {cx - w * 0.15f, girdle}, {cx - w * 0.5f, girdle}},
            gem, Flat(3));
  f.Polygon({{cx - w * 0.5f, girdle}, {cx - w * 0.1f, girdle}, {cx, bottom}}, gem, Flat(1));
  f.Polygon({{cx + w * 0.1f, girdle}, {cx + w * 0.5f, girdle}, {cx, bottom}}, gem, Flat(0));
  c.Over(f, false);
  c.Plot(static_cast<int>(cx - w * 0.2f), static_cast<int>(top + 1), gem, 4);
}

// The seed decides only the number of shards; their places, sizes and lean follow from i and s.
void MotifCrystals(Canvas& c, int gem, uint64_t seed, float s) {
  ArtRng r(seed);
  const int count = r.Range(3, 5);
  // Back to front: small side shards first, the big one last.
  for (int i = count - 1; i >= 0; --i) {
    Canvas l = c.Layer();
    // Odd shards go left and even ones right, each farther out than the last: i = 1 gives -6, 2
    // gives 8, 3 gives -10. Shard 0 stays in the middle.
    const float side =
        i == 0 ? 0.0f : (i % 2 ? -1.0f : 1.0f) * (4.0f + static_cast<float>(i) * 2.0f);
    const float cx = 16.0f + side * s;
    // Side shards get shorter as i grows, 12 for i = 1 and 11 for i = 2 before scaling, against 20
    // for the middle one.
    const float h = (i == 0 ? 20.0f : 13.0f - static_cast<float>(i)) * s;
    const float w = (i == 0 ? 8.0f : 5.5f) * s;
    // Has the sign of side, so tips lean away from the middle: side = 8 moves the tip 2.8 to the
    // right and the shoulders 30 percent of that. The foot does not move.
    const float lean = side * 0.35f;
    const float base = 27.0f;
    l.Polygon({{cx - w * 0.5f, base},
               {cx - w * 0.5f + lean * 0.3f, base - h * 0.7f},
               {cx + lean, base - h},
               {cx + w * 0.5f + lean * 0.3f, base - h * 0.7f},
               {cx + w * 0.5f, base}},
              gem, Flat(2));
    c.Over(l, true);
    // The lit face on the left of each shard.
    Canvas f = c.Layer();
    f.Polygon({{cx - w * 0.5f, base},
               {cx - w * 0.5f + lean * 0.3f, base - h * 0.7f},
               {cx + lean, base - h},
               {cx + lean * 0.5f, base}},
              gem, Flat(3));
    c.Over(f, false);
    c.Plot(static_cast<int>(cx + lean * 0.6f - 1), static_cast<int>(base - h * 0.8f), gem, 4);
  }
}

// A shape other than 0 or 1 gives the triangular flask. The order matters: glass, then the fluid
// inside it, then glints over both, and the stopper last so that it covers the top of the neck.
void MotifPotion(Canvas& c, int glass, int liquid, int cork, int shape) {
  Canvas bottle = c.Layer();
  if (shape == 0) {  // round flask
    bottle.Ellipse(16, 20, 9, 9, glass, Flat(2));
    bottle.Rect(13, 6, 19, 13, glass, Flat(2));
  } else if (shape == 1) {  // tall bottle
    bottle.Rect(10, 12, 22, 28, glass, Flat(2));
    bottle.Ellipse(16, 12, 6, 3, glass, Flat(2));
    bottle.Rect(13.5f, 5, 18.5f, 11, glass, Flat(2));
  } else {  // triangular flask
    bottle.Polygon({{13, 12}, {19, 12}, {26, 27}, {6, 27}}, glass, Flat(2));
    bottle.Rect(13, 6, 19, 13, glass, Flat(2));
  }
  c.Over(bottle, true);
  Canvas fluid = c.Layer();
  if (shape == 0)
    fluid.Ellipse(16, 20, 7.5f, 7.5f, liquid, Sphere(0));
  else if (shape == 1)
    fluid.Rect(11, 15, 21, 27, liquid, CylX(0));
  else
    fluid.Polygon({{11.5f, 17}, {20.5f, 17}, {25, 26}, {7, 26}}, liquid, Sphere(0));
  // Cuts the fluid to a level surface. The round fluid would reach up to 12.5, and clearing rows 0
  // to 16 makes it start at 17. The other two begin at 15 and 17, so their cut at 15 takes nothing
  // from them.
  for (int x = 0; x < 32; ++x)
    for (int y = 0; y < (shape == 0 ? 17 : 15); ++y) fluid.Erase(x, y);
  c.Over(fluid, false);
  // Glints on the glass.
  if (shape == 0) {
    c.Stroke(11, 17, 11, 20, glass, 4);
    c.Plot(12, 15, glass, 4);
  } else if (shape == 1) {
    c.Stroke(12, 14, 12, 24, glass, 4);
  } else {
    c.Stroke(12, 16, 9, 23, glass, 4);
  }
  Canvas stopper = c.Layer();
  stopper.Rect(12.5f, 3, 19.5f, 7, cork, CylX(0));
  c.Over(stopper, true);
}

void MotifChest(Canvas& c, float x0, float y0, float x1, float y1, int wood, int band, int lock) {
  // The lid takes the top 38 percent: y0 = 10 and y1 = 30 put the seam at 17.6.
  const float lidY = y0 + (y1 - y0) * 0.38f;
  const float cx = (x0 + x1) * 0.5f;
  Canvas body = c.Layer();
  body.Rect(x0, lidY, x1, y1, wood, Flat(2));
  body.EdgeLight();
  c.Over(body, true);
  Canvas lid = c.Layer();
  lid.Ellipse(cx, lidY, (x1 - x0) * 0.5f, (lidY - y0), wood, Sphere(0));
  // Wipes the lower half of the ellipse, which is centred on the seam, and leaves a dome from y0
  // down to lidY. The fixed limits mean the lid must lie within 96 by 64 pixels. The seam strip is
  // added afterwards because this loop would erase part of it.
  for (int y = static_cast<int>(lidY); y < 64; ++y)
    for (int x = 0; x < 96; ++x) lid.Erase(x, y);
  lid.Rect(x0, lidY - 1, x1, lidY + 1.5f, wood, Flat(1));
  c.Over(lid, true);
  Canvas bands = c.Layer();
  const float w = std::max(2.0f, (x1 - x0) * 0.1f);
  // Places the two bands symmetrically, each 0.6 w in from its side: the right one runs from x1 -
  // 1.6 w to x1 - 0.6 w.
  for (float bx : {x0 + w * 0.6f, x1 - w * 1.6f}) {
    bands.Rect(bx, lidY, bx + w, y1, band, CylX(0));
    bands.Rect(bx, y0 + 1.5f, bx + w, lidY, band, CylX(1));
  }
  bands.Rect(x0, lidY - 0.5f, x1, lidY + 1.5f, band, Flat(2));
  c.Over(bands, true);
  Canvas l = c.Layer();
  const float s = std::max(2.0f, (x1 - x0) * 0.14f);
  l.Rect(cx - s * 0.5f, lidY - s * 0.3f, cx + s * 0.5f, lidY + s * 0.9f, lock, Flat(3));
  c.Over(l, true);
  c.Plot(static_cast<int>(cx), static_cast<int>(lidY + s * 0.3f), lock, 0);
}

void MotifBook(Canvas& c, int cover, int pages, int trim) {
  // The pages are the cover's outline moved 3 right and 1 up. Drawn first, they show only as a
  // strip along the top and right once the cover lies over them.
  Canvas pg = c.Layer();
  pg.Polygon({{9, 7}, {26, 5}, {26, 25}, {9, 27}}, pages, Flat(3));
  c.Over(pg, true);
  Canvas cv = c.Layer();
  cv.Polygon({{6, 8}, {23, 6}, {23, 26}, {6, 28}}, cover, Flat(2));
  cv.EdgeLight();
  c.Over(cv, true);
  Canvas spine = c.Layer();
  spine.Rect(6, 8, 9, 28, cover, Flat(1));
  c.Over(spine, false);
  Canvas t = c.Layer();
  t.Polygon({{12, 12}, {20, 11}, {20, 17}, {12, 18}}, trim, Flat(3));
  c.Over(t, true);
  for (int y = 25; y <= 26; ++y) c.Stroke(10, y + 1, 22, y - 0, pages, 2);
}

void MotifLeaf(Canvas& c, int leaf, int vein) {
  Canvas l = c.Layer();
  l.Polygon({{6, 27}, {5, 16}, {10, 8}, {19, 4}, {27, 3}, {26, 12}, {21, 21}, {13, 26}}, leaf,
            Sphere(0));
  c.Over(l, true);
  c.Stroke(6, 27, 24, 6, vein, 1);
  // Branch points climb from (10, 22) to (22, 10), close to the midrib, and each sends one vein
  // upward and one to the right.
  for (int i = 0; i < 4; ++i) {
    const int x = 10 + i * 4, y = 22 - i * 4;
    c.Stroke(x, y, x - 2, y - 5, vein, 1);
    c.Stroke(x, y, x + 5, y + 1, vein, 1);
  }
  Canvas stem = c.Layer();
  stem.Line(3, 30, 7, 26, 1.6f, vein, Flat(1));
  c.Over(stem, true);
}

void MotifDrop(Canvas& c, float cx, float cy, float r, int liquid) {
  // The triangle's lower corners lie inside the ellipse, so the two shapes join without a gap.
  // With cy = 20 and r = 10 the tip is at 4 and the bottom at 33, so cy is not the middle of the
  // drop.
  Canvas l = c.Layer();
  l.Ellipse(cx, cy + r * 0.3f, r, r, liquid, Sphere(0));
  l.Polygon({{cx - r * 0.75f, cy - r * 0.1f}, {cx, cy - r * 1.6f}, {cx + r * 0.75f, cy - r * 0.1f}},
            liquid, Flat(2));
  c.Over(l, true);
  c.Plot(static_cast<int>(cx - r * 0.45f), static_cast<int>(cy), liquid, 4);
  c.Plot(static_cast<int>(cx - r * 0.45f), static_cast<int>(cy + 1), liquid, 4);
}

void MotifPadlock(Canvas& c, float cx, float cy, float s, int body, int shackle, int hole) {
  Canvas sh = c.Layer();
  sh.Ring(cx, cy - s * 0.35f, s * 0.42f, s * 0.45f, s * 0.14f, shackle, Flat(2));
  // Keeps only the upper arc of the ring. The straight legs must come after this loop, which would
  // otherwise cut them off at cy - 0.2 s; the body, drawn later from cy - 0.1 s, hides their lower
  // ends.
  for (int y = static_cast<int>(cy - s * 0.2f); y < static_cast<int>(cy + s); ++y)
    for (int x = 0; x < c.width(); ++x) sh.Erase(x, y);
  sh.Rect(cx - s * 0.42f, cy - s * 0.36f, cx - s * 0.28f, cy, shackle, Flat(3));
  sh.Rect(cx + s * 0.28f, cy - s * 0.36f, cx + s * 0.42f, cy, shackle, Flat(1));
  sh.EdgeLight();
  c.Over(sh, true);
  Canvas b = c.Layer();
  b.Rect(cx - s * 0.55f, cy - s * 0.1f, cx + s * 0.55f, cy + s * 0.6f, body, Sphere(0));
  c.Over(b, true);
  Canvas k = c.Layer();
  k.Ellipse(cx, cy + s * 0.17f, s * 0.1f + 0.5f, s * 0.1f + 0.5f, hole, Flat(1));
  k.Rect(cx - 0.5f, cy + s * 0.17f, cx + 0.5f + s * 0.02f, cy + s * 0.42f, hole, Flat(1));
  c.Over(k, false);
}

void MotifSkull(Canvas& c, float cx, float cy, float s, int bone, int ink) {
  Canvas l = c.Layer();
  l.Ellipse(cx, cy, s * 0.5f, s * 0.45f, bone, Sphere(0));
  l.Rect(cx - s * 0.3f, cy + s * 0.2f, cx + s * 0.3f, cy + s * 0.55f, bone, Flat(2));
  c.Over(l, true);
  Canvas e = c.Layer();
  // Both eyes are placed by hand, one on each side of cx, so mirroring is switched off for this
  // layer.
  e.SetMirror(false);
  e.Ellipse(cx - s * 0.2f, cy + s * 0.02f, s * 0.13f, s * 0.12f, ink, Flat(1));
  e.Ellipse(cx + s * 0.2f, cy + s * 0.02f, s * 0.13f, s * 0.12f, ink, Flat(1));
  e.Polygon(
      {{cx - s * 0.06f, cy + s * 0.28f}, {cx, cy + s * 0.16f}, {cx + s * 0.06f, cy + s * 0.28f}},
      ink, Flat(1));
  c.Over(e, false);
  for (int i = -1; i <= 1; ++i) {
    const int x = static_cast<int>(cx + i * s * 0.15f);
    c.Stroke(x, static_cast<int>(cy + s * 0.4f), x, static_cast<int>(cy + s * 0.54f), ink, 1);
  }
}

// Builds the outline by alternating outer and inner corners, r on even i and inner on odd,
// starting straight up. Five points need 36-degree steps, which the 15-degree table cannot give,
// hence their own tables.
void MotifStar(Canvas& c, float cx, float cy, float r, float inner, int points, int ramp,
               Shade shade) {
  std::vector<Pt> pts;
  if (points == 5) {
    // cos and sin of -90 + 36k degrees.
    static constexpr float kX[10] = {0.0f, 0.5877853f,  0.9510565f,  0.9510565f,  0.5877853f,
                                     0.0f, -0.5877853f, -0.9510565f, -0.9510565f, -0.5877853f};
    static constexpr float kY[10] = {-1.0f, -0.8090170f, -0.3090170f, 0.3090170f,  0.8090170f,
                                     1.0f,  0.8090170f,  0.3090170f,  -0.3090170f, -0.8090170f};
    for (int i = 0; i < 10; ++i) {
      const float rad = i % 2 == 0 ? r : inner;
      pts.push_back({cx + rad * kX[i], cy + rad * kY[i]});
    }
  } else {
    // Points every 360 / points degrees on the 15-degree table (points divides 12).
    const int step = std::max(1, 24 / (2 * points));
    for (int i = 0; i < 2 * points; ++i) {
      const int k = i * step - 6;
      const float rad = i % 2 == 0 ? r : inner;
      pts.push_back({cx + rad * Cos15(k), cy + rad * Sin15(k)});
    }
  }
  Canvas l = c.Layer();
  l.Polygon(pts, ramp, shade);
  c.Over(l, true);
}

}  // namespace mk::art
