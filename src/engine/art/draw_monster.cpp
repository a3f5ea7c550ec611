// Monsters ("mob_<class>_<nn>", 64x64) and bosses ("boss_01".."boss_18", 96x96). A monster
// is one of a dozen body plans (slime, beast, bird, humanoid, skeleton, plant, golem, spirit,
// eye, insect, serpent, bat) with its own palette and features; the class raises its size
// and ornament. Beasts, birds and serpents face left, toward the player.
#include <algorithm>
#include <array>

#include "engine/art/art_detail.h"

namespace mk::art {
namespace {

// Turns a sprite name into a monster or boss picture. The name gives a class and index or a boss
// number, and from these come a Plan, a set of Features and a palette. DrawPlan hands them to one
// body function, which paints layers back to front through a Sculptor onto one shared Canvas; the
// canvas is then rendered and may get a glow. Palette ramps are added to the canvas before drawing
// starts, since the drawing refers to them by index. The rolls come from a generator seeded by the
// name, so a name keeps its picture as long as the order of rolls stays the same.
enum class Plan {
  Slime,
  Beast,
  Bird,
  Humanoid,
  Skeleton,
  Plant,
  Golem,
  Spirit,
  Eye,
  Insect,
  Serpent,
  Bat,
  Dragon,
  Devil
};
// DrawMob casts a remainder by this count straight to Plan, so these twelve must stay first and
// unbroken in the enum. Dragon and Devil sit past the count and are reached only through kBosses.
// Moving an entry gives existing mob names another body.
constexpr int kPlanCount = 12;  // the first twelve appear among ordinary monsters

// The ints are ramp indexes returned by AddRamp for one canvas, so a Pal belongs with the canvas
// given to MakePal and the layers taken from it. Index 0 is not a colour in this code: body
// functions paint with it to cut holes in a layer. The glow is a plain colour because AddGlow
// works on the finished image.
struct Pal {
  int body, belly, accent, eye, ink, white, bone, metal, gem, cloth, wood, fire, fireCore;
  Rgba glow;
};

// Flags are requests, not promises: a body function reads the ones it can show and the rest have
// no effect. Bird, for instance, looks at crown but not at horns.
struct Features {
  // Thresholds in the body functions hang on this number: 2 brings the Skeleton's cape and the
  // Golem's rune, 3 lights the eyes where a body tests for it, and 5 turns Spirit into its hooded
  // form.
  int ornament = 0;  // 0..4 by class; bosses 5
  bool horns = false, spikes = false, armor = false, crown = false, aura = false, wings = false;
  bool fire = false;  // flames on the shoulders and head
  // Body functions take remainders of this by 2, 3 and 4, so one roll settles several details at
  // once. In Humanoid, 7 gives claws (7 % 4 = 3), a shield and round ears (7 % 3 = 1) and, being
  // odd, no tusks.
  int variant = 0;    // a free roll for shape details
  // Read by Slime alone: 1 gives a single large eye, other values give two.
  int eyes = 2;
};

// Draws in a 64x64 design space (ground at y 58, centre x 32), scaled onto the canvas.
class Sculptor {
 public:
  // Keeps a reference to the canvas, so the canvas must outlive the Sculptor and drawing changes
  // the caller's object. The offsets are the canvas pixel on which the design point (32, 58), the
  // middle of the ground line, lands.
  Sculptor(Canvas& c, float scale, float ox, float oy) : c_(c), s_(scale), ox_(ox), oy_(oy) {}
  Canvas L() const { return c_.Layer(); }
  // Scaling happens about the ground point, so a smaller figure shrinks toward its feet instead of
  // floating. With scale 0.74 and offset (32, 60), the design point (17, 45) becomes (32 - 11.1,
  // 60 - 9.62) = (20.9, 50.38).
  Pt P(float x, float y) const { return {ox_ + (x - 32.0f) * s_, oy_ + (y - 58.0f) * s_}; }
  float S() const { return s_; }
  void Ell(Canvas& l, float x, float y, float rx, float ry, int ramp, Shade sh) const {
    const Pt q = P(x, y);
    l.Ellipse(q.x, q.y, rx * s_, ry * s_, ramp, sh);
  }
  void Ring(Canvas& l, float x, float y, float rx, float ry, float t, int ramp, Shade sh) const {
    const Pt q = P(x, y);
    l.Ring(q.x, q.y, rx * s_, ry * s_, t * s_, ramp, sh);
  }
  void Poly(Canvas& l, std::initializer_list<Pt> pts, int ramp, Shade sh) const {
    std::vector<Pt> v;
    for (const Pt& p : pts) v.push_back(P(p.x, p.y));
    l.Polygon(v, ramp, sh);
  }
  void PolyV(Canvas& l, const std::vector<Pt>& pts, int ramp, Shade sh) const {
    std::vector<Pt> v;
    for (const Pt& p : pts) v.push_back(P(p.x, p.y));
    l.Polygon(v, ramp, sh);
  }
  // Width scales with the figure but never drops below one pixel, so thin strokes survive on small
  // monsters: 1.3 at scale 0.74 would be 0.96 and is raised to 1.
  void Line(Canvas& l, float x0, float y0, float x1, float y1, float w, int ramp, Shade sh) const {
    const Pt a = P(x0, y0), b = P(x1, y1);
    l.Line(a.x, a.y, b.x, b.y, std::max(1.0f, w * s_), ramp, sh);
  }
  void Rect(Canvas& l, float x0, float y0, float x1, float y1, int ramp, Shade sh) const {
    const Pt a = P(x0, y0), b = P(x1, y1);
    l.Rect(a.x, a.y, b.x, b.y, ramp, sh);
  }
  // Pass false for marks lying inside a shape already drawn, such as a belly, mouth or pupil,
  // which should blend in. Parts with a contour of their own keep the outline.
  void Put(Canvas& l, bool outline = true) { c_.Over(l, outline); }
  // A layer slid under what is already drawn (horns behind a head, far legs).
  void PutUnder(Canvas& l) {
    // The new layer goes onto an empty one first and the existing picture is laid over it, without
    // a second outline. Because c_ is a reference, the assignment replaces the caller's canvas
    // contents in place. A later call slides beneath everything drawn so far, including what
    // earlier calls put under.
    Canvas under = c_.Layer();
    under.Over(l, true);
    under.Over(c_, false);
    c_ = under;
  }
  Canvas& canvas() { return c_; }

 private:
  Canvas& c_;
  float s_, ox_, oy_;
};

// Two kinds of eye: a glowing one is a flattened disc in the eye colour with a single bright
// pixel, and a plain one is a white disc with a dark pupil. The radius is in design units, and the
// eye has to be drawn after the head it sits on.
void Eye(Sculptor& s, const Pal& p, float x, float y, float r, bool glowing) {
  Canvas e = s.L();
  if (glowing) {
    s.Ell(e, x, y, r, r * 0.8f, p.eye, Flat(3));
    s.Put(e, true);
    const Pt q = s.P(x - r * 0.3f, y - r * 0.3f);
    // Plot writes a single pixel straight to the canvas, so it takes mapped coordinates and must
    // follow Put, or the disc would cover it. The highlight stays one pixel at any scale.
    s.canvas().Plot(static_cast<int>(q.x), static_cast<int>(q.y), p.eye, 4);
    return;
  }
  s.Ell(e, x, y, r, r, p.white, Flat(3));
  s.Put(e, true);
  Canvas pu = s.L();
  // The pupil sits a quarter radius to the left, so the creature looks toward the player. For a
  // radius of 3.2 that is a shift of 0.8 and a pupil 1.6 wide each way; the floor of 0.6 keeps
  // very small eyes from losing their pupil.
  s.Ell(pu, x - r * 0.25f, y + r * 0.1f, std::max(0.6f, r * 0.5f), std::max(0.6f, r * 0.55f), p.ink,
        Flat(2));
  s.Put(pu, false);
}

// Draws a mirrored pair around x. Size stretches the horns but not their roots, which stay about 5
// or 6 units either side so they still meet the head. The pair goes under the picture, so call
// this after the head is in place or the roots will lie on top of it.
void Horns(Sculptor& s, const Pal& p, float x, float y, float size, bool curled) {
  Canvas h = s.L();
  if (curled) {
    s.Poly(h,
           {{x - 5, y + 1},
            {x - 11 * size, y - 5 * size},
            {x - 9 * size, y - 12 * size},
            {x - 6, y - 6 * size},
            {x - 1, y - 2}},
           p.bone, Flat(2));
    s.Poly(h,
           {{x + 5, y + 1},
            {x + 11 * size, y - 5 * size},
            {x + 9 * size, y - 12 * size},
            {x + 6, y - 6 * size},
            {x + 1, y - 2}},
           p.bone, Flat(2));
  } else {
    // The tip is 8 * size from the centre while the outer root is at 6, so size also changes the
    // lean. At 0.7 the tip is at 5.6 and leans inward; at 1.1 it is at 8.8 and spreads outward.
    s.Poly(h, {{x - 6, y}, {x - 8 * size, y - 11 * size}, {x - 2, y - 3}}, p.bone, Flat(2));
    s.Poly(h, {{x + 6, y}, {x + 8 * size, y - 11 * size}, {x + 2, y - 3}}, p.bone, Flat(2));
  }
  h.EdgeLight();
  s.PutUnder(h);
}

// The base line is at y and w is half the width. Only the width follows w: the points rise 5 and 6
// units whatever the head size. It goes over the picture, so bodies draw it last.
void Crown(Sculptor& s, const Pal& p, float x, float y, float w) {
  Canvas k = s.L();
  s.Poly(k,
         {{x - w, y},
          {x - w, y - 5},
          {x - w * 0.5f, y - 2.5f},
          {x, y - 6},
          {x + w * 0.5f, y - 2.5f},
          {x + w, y - 5},
          {x + w, y}},
         p.metal, Flat(3));
  k.EdgeLight();
  s.Put(k);
  Canvas g = s.L();
  s.Ell(g, x, y - 1.5f, 1.2f, 1.2f, p.gem, Flat(3));
  s.Put(g, false);
}

// ---- body plans ---------------------------------------------------------------------------

void Slime(Sculptor& s, const Pal& p, const Features& f) {
  // Three widths by remainder: 1.0, 1.08 and 1.16, so the dome's half-width runs from 19 to about
  // 22 units.
  const float w = 1.0f + static_cast<float>(f.variant % 3) * 0.08f;
  Canvas b = s.L();
  s.Ell(b, 32, 44, 19 * w, 15, p.body, Sphere(0));
  s.Rect(b, 13.5f, 44, 50.5f, 58, p.body, CylX(0));
  s.Ell(b, 32, 57, 19 * w, 2.5f, p.body, Flat(1));
  if (f.variant % 2 == 0)
    s.Poly(b, {{30, 31}, {33, 22}, {36, 31}}, p.body, Flat(3));  // a drooping tip
  s.Put(b);
  // Clear body with a visible core for some.
  if (f.variant % 4 == 1) {
    Canvas core = s.L();
    s.Ell(core, 36, 49, 4, 4, p.gem, Sphere(0));
    s.Put(core, true);
  }
  Canvas hl = s.L();
  s.Ell(hl, 23, 37, 4, 2.5f, p.white, Flat(3));
  s.Put(hl, false);
  if (f.spikes)
    for (int i = 0; i < 3; ++i) {
      Canvas sp = s.L();
      const float x = 22.0f + static_cast<float>(i) * 10.0f;
      // The spikes' feet are hidden behind the dome because the layer goes underneath. The middle
      // spike is lifted to follow the curve: its foot is at 30 and its tip at 19, against 33 and
      // 23 for its neighbours.
      s.Poly(sp,
             {{x - 3, 33 + (i == 1 ? -3.0f : 0.0f)},
              {x, 23 + (i == 1 ? -4.0f : 0.0f)},
              {x + 3, 33 + (i == 1 ? -3.0f : 0.0f)}},
             p.accent, Flat(2));
      s.PutUnder(sp);
    }
  if (f.eyes == 1)
    Eye(s, p, 32, 44, 5, f.ornament >= 3);
  else {
    Eye(s, p, 25, 44, 3.2f, f.ornament >= 3);
    Eye(s, p, 39, 44, 3.2f, f.ornament >= 3);
  }
  Canvas m = s.L();
  s.Ell(m, 32, 51, 5, 2, p.ink, Flat(1));
  s.Put(m, false);
  if (f.horns) Horns(s, p, 32, 34, 0.8f, f.variant % 2 == 1);
  if (f.crown) Crown(s, p, 32, 31, 7);
}

// Draws one pair of legs, front and hind. Beast calls it twice, for the far pair before the body
// and for the near pair after it, so the body lies between them.
void Legs4(Sculptor& s, const Pal& p, float bodyY, float thick, bool far) {
  Canvas l = s.L();
  // The far pair is set 4 units to the right and shaded darker, which gives depth without any
  // perspective. Legs start at bodyY, inside the body, so no gap opens at the hip.
  const float xs[2] = {far ? 27.0f : 23.0f, far ? 49.0f : 45.0f};
  for (float x : xs) {
    s.Line(l, x, bodyY, x - 1, 56, thick, p.body, Flat(far ? 0 : 2));
    s.Ell(l, x - 2, 56.5f, thick * 0.7f, 1.6f, p.body, Flat(far ? 0 : 1));
  }
  s.Put(l);
}

// Shared by ordinary beasts and the dragon. Tail, wings, far legs, body, near legs and neck are
// common to both; after the neck the dragon takes its own head branch and returns. The order of
// the Put calls is the depth order, so moving a block changes what covers what.
void Beast(Sculptor& s, const Pal& p, const Features& f, bool dragon) {
  const float bodyY = 40.0f;
  // Tail behind.
  Canvas t = s.L();
  if (dragon)
    s.Poly(t, {{50, 38}, {62, 34}, {63, 26}, {59, 33}, {50, 42}}, p.body, Flat(2));
  else
    s.Line(t, 50, 38, 58, 28 - static_cast<float>(f.variant % 3) * 2, 3, p.body, Flat(2));
  s.Put(t);
  // The dragon has wings whatever the flag says. They are drawn before the body, which then hides
  // their roots.
  if (f.wings || dragon) {
    Canvas w = s.L();
    s.Poly(w, {{34, 34}, {40, 4}, {46, 14}, {52, 6}, {55, 18}, {62, 14}, {60, 28}, {52, 36}},
           p.accent, Flat(1));
    w.EdgeLight();
    s.Put(w);
    Canvas bones = s.L();
    s.Line(bones, 36, 32, 40, 5, 1.3f, p.body, Flat(2));
    s.Line(bones, 38, 31, 52, 7, 1.3f, p.body, Flat(2));
    s.Line(bones, 40, 32, 62, 15, 1.3f, p.body, Flat(2));
    s.Put(bones, false);
  }
  Legs4(s, p, bodyY + 4, 5, true);
  Canvas b = s.L();
  s.Ell(b, 37, bodyY, 16, 10, p.body, Sphere(0));
  s.Put(b);
  Canvas belly = s.L();
  s.Ell(belly, 36, bodyY + 5, 11, 4.5f, p.belly, Flat(3));
  s.Put(belly, false);
  // Stripes or spots.
  if (f.variant % 3 == 0)
    for (int i = 0; i < 3; ++i) {
      Canvas st = s.L();
      const float x = 36.0f + static_cast<float>(i) * 5.0f;
      // Remainder 0 gives stripes and 1 gives spots, while 2 leaves the coat plain. The marks are
      // put without an outline so they read as part of the fur.
      s.Poly(st, {{x, 31}, {x + 2.5f, 31}, {x + 1, 38}}, p.accent, Flat(1));
      s.Put(st, false);
    }
  else if (f.variant % 3 == 1)
    for (const Pt& q : {Pt{40, 36}, Pt{46, 39}, Pt{34, 35}}) {
      Canvas sp = s.L();
      s.Ell(sp, q.x, q.y, 2, 1.6f, p.accent, Flat(1));
      s.Put(sp, false);
    }
  Legs4(s, p, bodyY + 4, 5.5f, false);
  if (f.spikes)
    for (int i = 0; i < 4; ++i) {
      Canvas sp = s.L();
      const float x = 30.0f + static_cast<float>(i) * 5.0f;
      // Feet at y 32 lie just inside the back, whose edge is between 30 and about 31.3 over this
      // span. Sliding the layer under the body leaves only the points showing.
      s.Poly(sp, {{x - 2.5f, 32}, {x, 25}, {x + 2.5f, 32}}, p.accent, Flat(2));
      s.PutUnder(sp);
    }
  // Head and neck.
  Canvas n = s.L();
  s.Line(n, 26, 38, dragon ? 16.0f : 19.0f, dragon ? 24.0f : 30.0f, 8, p.body, Flat(2));
  s.Put(n);
  const float hx = dragon ? 14.0f : 17.0f, hy = dragon ? 22.0f : 29.0f;
  // Put before the head, so the head covers the middle and leaves a ruff around it. It is centred
  // 3 units behind the head, with radius 11 against the head's 8.5, so most of it shows at the
  // back.
  if (f.variant % 4 == 2 && !dragon) {
    Canvas mane = s.L();
    s.Ell(mane, hx + 3, hy, 11, 11, p.accent, Sphere(-1));
    s.Put(mane);
  }
  if (dragon) {
    // Frills down the neck instead of ears.
    Canvas fr = s.L();
    for (int i = 0; i < 3; ++i) {
      const float x = hx + 5 + static_cast<float>(i) * 3.5f,
                  y = hy + 2 + static_cast<float>(i) * 4.0f;
      s.Poly(fr, {{x - 2, y}, {x + 3, y - 6}, {x + 2, y + 2}}, p.accent, Flat(2));
    }
    // The frills go under the finished neck, so only their outer tips stand out along it.
    s.PutUnder(fr);
    Canvas h = s.L();
    s.Ell(h, hx + 1, hy - 1, 7.5f, 6.5f, p.body, Sphere(0));
    // The upper jaw reaches 15 units ahead of hx, to x = -1, just outside the 64-unit design
    // space. At the boss scale and offset that is pixel 48 - 33 * 1.42 = 1.14, still on the
    // canvas; a longer snout would be cut off.
    s.Poly(h, {{hx - 2, hy - 5}, {hx - 15, hy - 1}, {hx - 15, hy + 2}, {hx - 2, hy + 3}}, p.body,
           Flat(2));
    // The lower jaw drops away from the upper one toward the front, and the gap between them is
    // the open mouth. The teeth drawn below hang from the upper jaw's lower edge at hy + 2.
    s.Poly(h, {{hx - 2, hy + 4}, {hx - 13, hy + 7}, {hx - 12, hy + 9}, {hx, hy + 7}}, p.body,
           Flat(1));
    h.EdgeLight();
    s.Put(h);
    Canvas teeth = s.L();
    for (float x : {-13.0f, -10.0f, -7.0f})
      s.Poly(teeth, {{hx + x, hy + 2}, {hx + x + 1, hy + 4.5f}, {hx + x + 2, hy + 2}}, p.white,
             Flat(3));
    s.Put(teeth, false);
    Eye(s, p, hx - 1, hy - 2.5f, 2, true);
    Horns(s, p, hx + 2, hy - 5, 1.0f, f.variant % 2 == 0);
    // Leaves before the ordinary head, so the ears, snout and crown that follow belong to plain
    // beasts.
    return;
  }
  Canvas ears = s.L();
  s.Poly(ears, {{hx - 1, hy - 5}, {hx + 2, hy - 13}, {hx + 5, hy - 4}}, p.body, Flat(2));
  // The ear also goes behind a mane if there is one, yet its tip still shows: it reaches y 16 and
  // the mane's top is at 18.
  s.PutUnder(ears);
  Canvas h = s.L();
  s.Ell(h, hx, hy, 8.5f, 7.5f, p.body, Sphere(0));
  s.Ell(h, hx - 7, hy + 3, 5.5f, 4, p.body, Sphere(1));
  s.Put(h);
  Canvas snout = s.L();
  s.Ell(snout, hx - 10, hy + 2, 1.3f, 1, p.ink, Flat(2));
  s.Rect(snout, hx - 12, hy + 5.5f, hx - 3, hy + 6.5f, p.ink, Flat(1));
  s.Put(snout, false);
  Canvas fang = s.L();
  s.Poly(fang, {{hx - 9, hy + 6}, {hx - 8, hy + 9}, {hx - 7, hy + 6}}, p.white, Flat(3));
  s.Put(fang, true);
  Eye(s, p, hx - 2, hy - 1.5f, 2.2f, f.ornament >= 3 || dragon);
  if (f.horns || dragon) Horns(s, p, hx + 1, hy - 5, dragon ? 1.0f : 0.7f, f.variant % 2 == 0);
  if (f.crown) Crown(s, p, hx + 1, hy - 6, 5);
}

// Painted from tail and legs through body and wing to the head, so the body hides the tops of the
// legs. Wing, beak and crest use different remainders of the variant and so combine freely: 6
// gives a raised wing, a hooked beak and a crest.
void Bird(Sculptor& s, const Pal& p, const Features& f) {
  Canvas tail = s.L();
  s.Poly(tail, {{42, 40}, {58, 44}, {60, 38}, {54, 36}}, p.accent, Flat(2));
  s.Put(tail);
  Canvas legs = s.L();
  s.Line(legs, 32, 46, 30, 57, 1.8f, p.bone, Flat(2));
  s.Line(legs, 37, 46, 38, 57, 1.8f, p.bone, Flat(1));
  s.Line(legs, 27, 57, 33, 57, 1.6f, p.bone, Flat(2));
  s.Line(legs, 35, 57, 41, 57, 1.6f, p.bone, Flat(1));
  s.Put(legs);
  Canvas b = s.L();
  s.Ell(b, 35, 38, 13, 11, p.body, Sphere(0));
  s.Put(b);
  Canvas belly = s.L();
  s.Ell(belly, 31, 42, 7, 6, p.belly, Flat(3));
  s.Put(belly, false);
  // Wing: raised for some, folded for others.
  Canvas w = s.L();
  if (f.variant % 2 == 0)
    s.Poly(w, {{36, 34}, {46, 10}, {54, 16}, {50, 24}, {56, 26}, {46, 38}}, p.accent, Flat(2));
  else
    s.Poly(w, {{32, 34}, {48, 32}, {54, 42}, {40, 44}}, p.accent, Flat(2));
  w.EdgeLight();
  s.Put(w);
  Canvas h = s.L();
  s.Ell(h, 25, 25, 8, 7.5f, p.body, Sphere(0));
  s.Put(h);
  Canvas beak = s.L();
  const bool hooked = f.variant % 3 == 0;
  if (hooked)
    s.Poly(beak, {{19, 22}, {10, 25}, {12, 29}, {19, 28}}, p.bone, Flat(3));
  else
    s.Poly(beak, {{19, 23}, {8, 27}, {19, 29}}, p.bone, Flat(3));
  s.Put(beak);
  if (f.variant % 4 != 3) {
    Canvas crest = s.L();
    s.Poly(crest, {{25, 18}, {28, 8}, {30, 14}, {34, 10}, {32, 20}}, p.accent, Flat(2));
    // The crest is made after the head but slid beneath it, so its foot disappears behind the
    // skull.
    s.PutUnder(crest);
  }
  Eye(s, p, 23, 23, 2.3f, f.ornament >= 3);
  if (f.crown) Crown(s, p, 26, 18, 5);
}

// Serves ordinary humanoids and devils. A devil always gets wings, a tail, glowing eyes and horns,
// whatever its flags say; everything else still follows the features. Wings and tail come first
// because the body must cover their roots.
void Humanoid(Sculptor& s, const Pal& p, const Features& f, bool devil) {
  const int v = f.variant;
  if (devil || f.wings) {
    Canvas w = s.L();
    s.Poly(w, {{26, 30}, {6, 12}, {8, 22}, {2, 26}, {10, 30}, {6, 38}, {24, 36}}, p.accent,
           Flat(1));
    s.Poly(w, {{38, 30}, {58, 12}, {56, 22}, {62, 26}, {54, 30}, {58, 38}, {40, 36}}, p.accent,
           Flat(1));
    w.EdgeLight();
    s.Put(w);
  }
  if (devil) {
    Canvas t = s.L();
    s.Line(t, 38, 46, 50, 52, 2, p.body, Flat(1));
    s.Poly(t, {{49, 49}, {54, 51}, {50, 55}}, p.body, Flat(2));
    s.Put(t);
  }
  Canvas legs = s.L();
  s.Rect(legs, 25, 44, 30, 57, p.body, CylX(0));
  s.Rect(legs, 34, 44, 39, 57, p.body, CylX(-1));
  s.Put(legs);
  Canvas feet = s.L();
  s.Rect(feet, 23, 55, 30, 58, p.cloth, Flat(1));
  s.Rect(feet, 34, 55, 41, 58, p.cloth, Flat(1));
  s.Put(feet);
  Canvas body = s.L();
  s.Poly(body, {{22, 30}, {42, 30}, {40, 46}, {24, 46}}, p.body, CylX(0));
  s.Put(body);
  Canvas belly = s.L();
  s.Ell(belly, 32, 39, 6, 5, p.belly, Flat(3));
  s.Put(belly, false);
  Canvas loin = s.L();
  s.Poly(loin, {{23, 44}, {41, 44}, {39, 50}, {32, 52}, {25, 50}}, f.armor ? p.metal : p.cloth,
         Flat(2));
  s.Put(loin);
  if (f.armor) {
    // The plate and shoulder pieces go on after the body but before the arms, so the arms pass in
    // front of them.
    Canvas a = s.L();
    s.Poly(a, {{23, 31}, {41, 31}, {40, 40}, {24, 40}}, p.metal, CylX(0));
    s.Ell(a, 21, 31, 5, 4, p.metal, Sphere(0));
    s.Ell(a, 43, 31, 5, 4, p.metal, Sphere(0));
    s.Put(a);
  }
  // Arms; the left hand holds the weapon.
  Canvas arms = s.L();
  s.Line(arms, 22, 32, 17, 44, 4.5f, p.body, Flat(2));
  s.Line(arms, 42, 32, 47, 44, 4.5f, p.body, Flat(1));
  s.Ell(arms, 17, 45, 2.8f, 2.8f, p.body, Sphere(0));
  s.Ell(arms, 47, 45, 2.8f, 2.8f, p.body, Sphere(0));
  s.Put(arms);
  Canvas wpn = s.L();
  // Weapon, shield and ears are chosen separately, by remainders of 4, 3 and 3. Variant 1 carries
  // a spear (1 % 4 = 1) and a shield with round ears (1 % 3 = 1). The weapon follows the arms, so
  // it lies over the hand at (17, 45).
  switch (v % 4) {
    case 0:  // club
      s.Line(wpn, 17, 47, 13, 24, 3, p.wood, Flat(2));
      s.Ell(wpn, 12.5f, 23, 4, 5, p.wood, Sphere(0));
      break;
    case 1:  // spear
      s.Line(wpn, 16, 56, 16, 14, 2, p.wood, Flat(2));
      s.Poly(wpn, {{13.5f, 16}, {16, 7}, {18.5f, 16}}, p.metal, Flat(3));
      break;
    case 2:  // blade
      s.Line(wpn, 17, 44, 12, 22, 3, p.metal, Flat(3));
      s.Line(wpn, 14, 44, 20, 44, 2, p.wood, Flat(2));
      break;
    default:  // claws: no weapon, bigger hands
      s.Poly(wpn, {{14, 46}, {12, 51}, {15, 48}, {16, 52}, {18, 48}, {20, 51}, {19, 45}}, p.bone,
             Flat(3));
      break;
  }
  wpn.EdgeLight();
  s.Put(wpn);
  if (v % 3 == 1) {
    Canvas sh = s.L();
    s.Ell(sh, 48, 42, 6, 7, f.armor ? p.metal : p.wood, Sphere(0));
    s.Put(sh);
    Canvas boss = s.L();
    s.Ell(boss, 48, 42, 1.6f, 1.6f, p.metal, Flat(4));
    s.Put(boss, false);
  }
  // Head: ears by kind (pointed, round, none), tusks for some.
  const float hy = 21.0f;
  Canvas ears = s.L();
  if (v % 3 == 0) {
    s.Poly(ears, {{23, hy}, {12, hy - 6}, {24, hy + 4}}, p.body, Flat(2));
    s.Poly(ears, {{41, hy}, {52, hy - 6}, {40, hy + 4}}, p.body, Flat(1));
  } else if (v % 3 == 1) {
    s.Ell(ears, 22, hy, 3, 3.5f, p.body, Flat(2));
    s.Ell(ears, 42, hy, 3, 3.5f, p.body, Flat(1));
  }
  s.Put(ears);
  Canvas h = s.L();
  s.Ell(h, 32, hy, 10, 9, p.body, Sphere(0));
  s.Put(h);
  Eye(s, p, 28, hy - 1, 2.4f, f.ornament >= 3 || devil);
  Eye(s, p, 36, hy - 1, 2.4f, f.ornament >= 3 || devil);
  Canvas brow = s.L();
  s.Poly(brow, {{24, hy - 5}, {31, hy - 3}, {31, hy - 2}, {24, hy - 4}}, p.ink, Flat(2));
  s.Poly(brow, {{40, hy - 5}, {33, hy - 3}, {33, hy - 2}, {40, hy - 4}}, p.ink, Flat(2));
  s.Put(brow, false);
  Canvas mouth = s.L();
  s.Rect(mouth, 28, hy + 4, 36, hy + 5.2f, p.ink, Flat(1));
  s.Put(mouth, false);
  if (v % 2 == 0) {
    Canvas tusk = s.L();
    s.Poly(tusk, {{28, hy + 5}, {28.5f, hy + 1.5f}, {30, hy + 5}}, p.white, Flat(3));
    s.Poly(tusk, {{34, hy + 5}, {35.5f, hy + 1.5f}, {36, hy + 5}}, p.white, Flat(3));
    s.Put(tusk, true);
  }
  // Only odd variants wear a helmet, and only even ones have tusks, so the two never meet on one
  // face.
  if (f.armor && v % 2 == 1) {
    Canvas helm = s.L();
    s.Ell(helm, 32, hy - 3, 11, 7, p.metal, Sphere(0));
    // Painting with ramp 0 clears the helmet layer from y 18 down. That leaves a dome from 11 to
    // 18 and keeps the eyes at y 20 free. The cut touches this layer only, because it happens
    // before Put; it must also cover the ellipse's full width, 21 to 43.
    s.Rect(helm, 20, hy - 3, 44, 58, 0, Flat(0));
    s.Put(helm);
  }
  if (f.horns || devil) Horns(s, p, 32, hy - 6, devil ? 1.1f : 0.8f, v % 2 == 0);
  if (f.crown) Crown(s, p, 32, hy - 8, 7);
}

void Skeleton(Sculptor& s, const Pal& p, const Features& f) {
  Canvas cape = s.L();
  // Only figures of ornament 2 and up wear the cape; otherwise the layer is simply never put. It
  // comes before the bones so that it hangs behind them.
  if (f.ornament >= 2) {
    s.Poly(cape, {{22, 28}, {42, 28}, {46, 54}, {18, 54}}, p.cloth, Flat(1));
    s.Put(cape);
  }
  // Limbs, spine and pelvis share one layer, so the outline runs round the frame as a whole and
  // not across each joint.
  Canvas bones = s.L();
  s.Line(bones, 28, 44, 26, 57, 2.6f, p.bone, Flat(2));
  s.Line(bones, 36, 44, 38, 57, 2.6f, p.bone, Flat(1));
  s.Line(bones, 32, 26, 32, 44, 2.4f, p.bone, Flat(2));
  s.Ell(bones, 32, 44, 6, 3, p.bone, Flat(2));
  s.Line(bones, 24, 30, 19, 42, 2.4f, p.bone, Flat(2));
  s.Line(bones, 40, 30, 45, 42, 2.4f, p.bone, Flat(1));
  s.Put(bones);
  for (int i = 0; i < 3; ++i) {
    // Each rib has a layer of its own and therefore its own outline, which keeps the three apart.
    // They narrow downward, with half-widths 8, 6.8 and 5.6.
    Canvas rib = s.L();
    const float y = 30.0f + static_cast<float>(i) * 4.0f;
    const float w = 8.0f - static_cast<float>(i) * 1.2f;
    s.Ring(rib, 32, y + 1, w, 2.6f, 1.3f, p.bone, Flat(3));
    s.Put(rib);
  }
  Canvas wpn = s.L();
  s.Line(wpn, 19, 43, 14, 20, 2.6f, f.ornament >= 3 ? p.gem : p.metal, Flat(3));
  s.Line(wpn, 16, 42, 22, 42, 2, p.wood, Flat(2));
  wpn.EdgeLight();
  s.Put(wpn);
  if (f.variant % 2 == 0) {
    Canvas sh = s.L();
    s.Ell(sh, 46, 42, 6, 7.5f, p.wood, Sphere(0));
    s.Ring(sh, 46, 42, 6, 7.5f, 1.2f, p.metal, Flat(3));
    s.Put(sh);
  }
  Canvas skull = s.L();
  s.Ell(skull, 32, 18, 8, 7.5f, p.bone, Sphere(0));
  s.Rect(skull, 27, 21, 37, 27, p.bone, Flat(2));
  s.Put(skull);
  Canvas face = s.L();
  s.Ell(face, 28.5f, 19, 2.4f, 2.4f, p.ink, Flat(1));
  s.Ell(face, 35.5f, 19, 2.4f, 2.4f, p.ink, Flat(1));
  s.Poly(face, {{31, 24}, {32, 22}, {33, 24}}, p.ink, Flat(1));
  for (float x : {29.0f, 32.0f, 35.0f}) s.Rect(face, x, 25, x + 0.9f, 27, p.ink, Flat(1));
  s.Put(face, false);
  // Small lights go over the dark sockets, so the order of these two layers matters.
  Canvas glow = s.L();
  s.Ell(glow, 28.5f, 19.2f, 1, 1, p.eye, Flat(3));
  s.Ell(glow, 35.5f, 19.2f, 1, 1, p.eye, Flat(3));
  s.Put(glow, false);
  if (f.armor) {
    Canvas helm = s.L();
    s.Ell(helm, 32, 15, 9, 6, p.metal, Sphere(0));
    // The same ramp 0 cut as on the humanoid helmet: clearing from y 15.5 leaves the dome above
    // the eye sockets, which begin at 16.6.
    s.Rect(helm, 20, 15.5f, 44, 40, 0, Flat(0));
    s.Put(helm);
  }
  if (f.horns) Horns(s, p, 32, 13, 0.8f, true);
  if (f.crown) Crown(s, p, 32, 11, 7);
}

// Two unrelated figures share this plan: an even variant is the mushroom, an odd one the flower.
// Only the crown at the end is common, and its height depends on which was drawn.
void Plant(Sculptor& s, const Pal& p, const Features& f) {
  if (f.variant % 2 == 0) {
    // A walking mushroom.
    Canvas feet = s.L();
    s.Ell(feet, 26, 56, 4, 2.5f, p.belly, Flat(1));
    s.Ell(feet, 38, 56, 4, 2.5f, p.belly, Flat(1));
    s.Put(feet);
    Canvas stem = s.L();
    s.Poly(stem, {{24, 34}, {40, 34}, {42, 55}, {22, 55}}, p.belly, CylX(0));
    s.Put(stem);
    Canvas cap = s.L();
    s.Ell(cap, 32, 32, 22, 16, p.body, Sphere(0));
    // Clears the cap's lower half. Without this the ellipse would reach down to y 48 and hide the
    // eyes at 42.
    s.Rect(cap, 0, 34, 64, 64, 0, Flat(0));
    // The rim has to follow the cut. Drawn earlier, its lower half, from 34 to 37, would be
    // cleared as well.
    s.Ell(cap, 32, 34, 22, 3, p.body, Flat(1));
    s.Put(cap);
    for (const Pt& q : {Pt{24, 24}, Pt{36, 20}, Pt{44, 28}, Pt{18, 31}}) {
      Canvas spot = s.L();
      s.Ell(spot, q.x, q.y, 2.8f, 2.2f, p.white, Flat(3));
      s.Put(spot, false);
    }
    Eye(s, p, 28, 42, 2.3f, f.ornament >= 3);
    Eye(s, p, 36, 42, 2.3f, f.ornament >= 3);
    Canvas m = s.L();
    s.Rect(m, 29, 48, 35, 49.2f, p.ink, Flat(1));
    s.Put(m, false);
  } else {
    // A biting flower on a stem.
    Canvas roots = s.L();
    s.Poly(roots, {{22, 58}, {28, 50}, {36, 50}, {42, 58}}, p.wood, Flat(2));
    s.Put(roots);
    Canvas stem = s.L();
    s.Line(stem, 32, 52, 30, 30, 3.5f, p.belly, Flat(2));
    s.Poly(stem, {{31, 44}, {18, 40}, {12, 44}, {24, 48}}, p.belly, Flat(2));
    s.Poly(stem, {{31, 40}, {46, 34}, {52, 38}, {40, 44}}, p.belly, Flat(2));
    stem.EdgeLight();
    s.Put(stem);
    for (int i = 0; i < 6; ++i) {
      // One layer per petal gives each its own outline. The centres stand about 11 units from (30,
      // 24), and the face of radius 9 then covers their inner parts and makes them look joined.
      Canvas petal = s.L();
      static constexpr float kX[6] = {0, 10, 10, 0, -10, -10};
      static constexpr float kY[6] = {-11, -5, 6, 11, 6, -5};
      s.Ell(petal, 30 + kX[i], 24 + kY[i], 6, 6, p.accent, Sphere(0));
      s.Put(petal);
    }
    Canvas face = s.L();
    s.Ell(face, 30, 24, 9, 9, p.body, Sphere(0));
    s.Put(face);
    Canvas mouth = s.L();
    s.Ell(mouth, 27, 26, 5, 4, p.ink, Flat(1));
    s.Put(mouth, false);
    Canvas teeth = s.L();
    for (float x : {24.0f, 27.0f, 30.0f})
      s.Poly(teeth, {{x - 1, 23}, {x, 25.5f}, {x + 1, 23}}, p.white, Flat(3));
    s.Put(teeth, false);
    Eye(s, p, 33, 20, 2, f.ornament >= 3);
  }
  // The mushroom's cap tops out at y 16 and the flower's face at 15, so each needs its own base
  // line for the crown.
  if (f.crown) Crown(s, p, 32, f.variant % 2 == 0 ? 18.0f : 14.0f, 6);
}

// Built from blocks: legs, torso, chest mark, arms, then head. The mark goes on straight after the
// torso, so the arms and head can overlap the chest without being drawn over.
void Golem(Sculptor& s, const Pal& p, const Features& f) {
  Canvas legs = s.L();
  s.Rect(legs, 22, 44, 29, 57, p.body, CylX(0));
  s.Rect(legs, 35, 44, 42, 57, p.body, CylX(-1));
  s.Put(legs);
  Canvas torso = s.L();
  s.Poly(torso, {{14, 22}, {50, 22}, {44, 46}, {20, 46}}, p.body, Flat(2));
  torso.EdgeLight();
  s.Put(torso);
  // Cracks or runes across the chest.
  Canvas rune = s.L();
  // From ornament 2 the chest bears a rune in the eye colour; below that it has a plain crack in
  // the darkest step of the body's own ramp.
  if (f.ornament >= 2) {
    s.Poly(rune, {{30, 28}, {34, 28}, {33, 36}, {36, 36}, {31, 42}, {32, 35}, {29, 35}}, p.eye,
           Flat(3));
    s.Put(rune, false);
  } else {
    // Stroke works on the canvas in whole pixels and knows nothing of the design space, so the
    // points are mapped and truncated here. At scale 0.74, (24, 28) maps to (26.08, 37.8) and
    // becomes pixel (26, 37).
    const Pt a = s.P(24, 28), b = s.P(30, 36), c = s.P(28, 42);
    s.canvas().Stroke(static_cast<int>(a.x), static_cast<int>(a.y), static_cast<int>(b.x),
                      static_cast<int>(b.y), p.body, 0);
    s.canvas().Stroke(static_cast<int>(b.x), static_cast<int>(b.y), static_cast<int>(c.x),
                      static_cast<int>(c.y), p.body, 0);
  }
  Canvas arms = s.L();
  s.Rect(arms, 7, 24, 16, 42, p.body, CylX(0));
  s.Rect(arms, 48, 24, 57, 42, p.body, CylX(-1));
  s.Ell(arms, 11.5f, 45, 6, 5, p.belly, Sphere(0));
  s.Ell(arms, 52.5f, 45, 6, 5, p.belly, Sphere(-1));
  s.Put(arms);
  Canvas head = s.L();
  s.Rect(head, 25, 11, 39, 23, p.belly, Flat(2));
  head.EdgeLight();
  s.Put(head);
  Canvas eyes = s.L();
  s.Rect(eyes, 27, 15, 31, 17.5f, p.eye, Flat(3));
  s.Rect(eyes, 33, 15, 37, 17.5f, p.eye, Flat(3));
  s.Put(eyes, true);
  if (f.spikes)
    for (float x : {18.0f, 46.0f}) {
      Canvas c = s.L();
      s.Poly(c, {{x - 4, 23}, {x, 12}, {x + 4, 23}}, p.gem, Flat(3));
      s.Put(c);
    }
  if (f.horns) Horns(s, p, 32, 12, 0.7f, false);
  if (f.crown) Crown(s, p, 32, 11, 6);
}

void Spirit(Sculptor& s, const Pal& p, const Features& f) {
  Canvas body = s.L();
  s.Ell(body, 32, 26, 14, 13, p.body, Sphere(0));
  // The ragged lower part shares a layer with the round top, so no outline is drawn across the
  // figure where they join.
  s.Poly(body,
         {{18, 26}, {46, 26}, {44, 42}, {50, 54}, {40, 48}, {34, 56}, {28, 48}, {20, 54}, {22, 40}},
         p.body, Flat(2));
  s.Put(body);
  Canvas arms = s.L();
  s.Poly(arms, {{19, 30}, {8, 40}, {12, 42}, {21, 36}}, p.belly, Flat(2));
  s.Poly(arms, {{45, 30}, {56, 40}, {52, 42}, {43, 36}}, p.belly, Flat(1));
  s.Put(arms);
  // Ordinary monsters reach ornament 4 at most, so only bosses take this form. The face is drawn
  // afterwards, so the eyes and mouth appear inside the hood's opening.
  if (f.ornament >= 5) {
    // A wraith: a hood over the head, a fanged maw and claws.
    Canvas hood = s.L();
    s.Ell(hood, 32, 24, 15, 14, p.cloth, Sphere(0));
    // Opens the hood by clearing an ellipse, and the body below shows through. The hole sits 3
    // units lower than the hood, so the brim is 7 units thick at the top (10 to 17) and only 1 at
    // the bottom (37 to 38).
    s.Ell(hood, 32, 27, 10, 10, 0, Flat(0));
    s.Put(hood);
    Canvas claws = s.L();
    for (float sx : {9.0f, 55.0f})
      for (int i = -1; i <= 1; ++i)
        s.Line(claws, sx, 41, sx + static_cast<float>(i) * 2.5f, 47, 1.3f, p.bone, Flat(3));
    s.Put(claws);
  }
  Canvas face = s.L();
  s.Ell(face, 27, 24, 3.5f, 4.5f, p.ink, Flat(1));
  s.Ell(face, 37, 24, 3.5f, 4.5f, p.ink, Flat(1));
  // The mouth widens for the hooded form to make room for the three teeth, whose upper edge at
  // 29.5 lies just inside its top at 29.
  s.Ell(face, 32, 33, f.ornament >= 5 ? 5.0f : 3.0f, 4, p.ink, Flat(1));
  s.Put(face, false);
  if (f.ornament >= 5) {
    Canvas teeth = s.L();
    for (float x : {28.0f, 31.0f, 34.0f})
      s.Poly(teeth, {{x, 29.5f}, {x + 1, 32}, {x + 2, 29.5f}}, p.white, Flat(3));
    s.Put(teeth, false);
  }
  Canvas glow = s.L();
  s.Ell(glow, 27, 24, 1.5f, 2, p.eye, Flat(3));
  s.Ell(glow, 37, 24, 1.5f, 2, p.eye, Flat(3));
  s.Put(glow, false);
  if (f.horns) Horns(s, p, 32, 16, 0.8f, f.variant % 2 == 0);
  if (f.crown) Crown(s, p, 32, 14, 7);
}

// One big eye carries the whole figure. Tentacles and wings or stalks come first, so the round
// body hides where they are attached.
void EyeBeast(Sculptor& s, const Pal& p, const Features& f) {
  Canvas tent = s.L();
  for (int i = 0; i < 4; ++i) {
    const float x = 22.0f + static_cast<float>(i) * 6.5f;
    // Roots stand 6.5 units apart; even ones lean left and odd ones right, so the tips are uneven.
    s.Line(tent, x, 40, x + (i % 2 ? 3.0f : -3.0f), 56, 3, p.belly, Flat(2));
  }
  s.Put(tent);
  // Wings here depend on the variant alone, not on the wings flag: even variants fly and odd ones
  // carry three eye stalks.
  if (f.variant % 2 == 0) {
    Canvas w = s.L();
    s.Poly(w, {{20, 28}, {4, 16}, {8, 28}, {2, 34}, {18, 38}}, p.accent, Flat(1));
    s.Poly(w, {{44, 28}, {60, 16}, {56, 28}, {62, 34}, {46, 38}}, p.accent, Flat(1));
    w.EdgeLight();
    s.Put(w);
  } else {
    for (int i = 0; i < 3; ++i) {
      Canvas st = s.L();
      const float x = 24.0f + static_cast<float>(i) * 8.0f;
      s.Line(st, x + 2, 20, x, 8 + (i == 1 ? -3.0f : 0.0f), 2, p.body, Flat(2));
      s.Ell(st, x, 7 + (i == 1 ? -3.0f : 0.0f), 2.6f, 2.6f, p.white, Flat(3));
      s.PutUnder(st);
      const Pt q = s.P(x - 0.5f, 7 + (i == 1 ? -3.0f : 0.0f));
      // This dot is plotted on the canvas itself, so it must come after the stalk's layer has been
      // merged, or the layer's contents would not yet lie beneath it.
      s.canvas().Plot(static_cast<int>(q.x), static_cast<int>(q.y), p.ink, 2);
    }
  }
  Canvas b = s.L();
  s.Ell(b, 32, 30, 14, 13, p.body, Sphere(0));
  s.Put(b);
  Canvas white = s.L();
  s.Ell(white, 31, 29, 8, 7, p.white, Sphere(0));
  s.Put(white, true);
  Canvas iris = s.L();
  // The iris and its upright pupil sit left of the white's centre at 31, so the creature looks
  // toward the player.
  s.Ell(iris, 29.5f, 29.5f, 4, 4, p.eye, Flat(2));
  s.Ell(iris, 29, 29.5f, 1.6f, 3, p.ink, Flat(2));
  s.Put(iris, false);
  Canvas mouth = s.L();
  s.Rect(mouth, 26, 38, 38, 39.5f, p.ink, Flat(1));
  s.Put(mouth, false);
  if (f.crown) Crown(s, p, 32, 18, 7);
}

void Insect(Sculptor& s, const Pal& p, const Features& f) {
  // All four legs share a layer put before the body, which hides their upper ends. Each has two
  // segments, bending at a knee 5 units to the left of the hip.
  Canvas legs = s.L();
  for (int i = 0; i < 4; ++i) {
    const float x = 22.0f + static_cast<float>(i) * 7.0f;
    s.Line(legs, x, 40, x - 5, 46, 2, p.ink, Flat(3));
    s.Line(legs, x - 5, 46, x - 6, 57, 2, p.ink, Flat(3));
  }
  s.Put(legs);
  Canvas abd = s.L();
  s.Ell(abd, 42, 38, 14, 11, p.body, Sphere(0));
  s.Put(abd);
  for (int i = 0; i < 3; ++i) {
    Canvas band = s.L();
    const float x = 38.0f + static_cast<float>(i) * 5.0f;
    s.Poly(band, {{x, 28}, {x + 2, 28}, {x + 2, 48}, {x, 48}}, p.accent, Flat(1));
    for (int y = 0; y < 64; ++y)
      for (int xx = 0; xx < 64; ++xx)
        if (!s.canvas().Filled(xx, y)) band.Erase(xx, y);
    s.Put(band, false);
  }
  Canvas th = s.L();
  s.Ell(th, 26, 38, 8, 7, p.body, Sphere(0));
  s.Put(th);
  Canvas head = s.L();
  s.Ell(head, 16, 36, 7, 6.5f, p.belly, Sphere(0));
  s.Put(head);
  Canvas jaws = s.L();
  s.Poly(jaws, {{11, 40}, {6, 44}, {10, 45}, {13, 42}}, p.bone, Flat(3));
  s.Poly(jaws, {{14, 42}, {11, 47}, {15, 47}, {17, 43}}, p.bone, Flat(2));
  s.Put(jaws);
  Eye(s, p, 14, 34, 2, true);
  Eye(s, p, 19, 33, 1.5f, true);
  // Wings appear on request and also for every third variant, so even low classes can have them.
  if (f.wings || f.variant % 3 == 0) {
    Canvas w = s.L();
    s.Ell(w, 38, 25, 9, 4.5f, p.white, Flat(2));
    s.Ell(w, 46, 23, 8, 4, p.white, Flat(3));
    s.Put(w);
    const Pt a = s.P(31, 26), b = s.P(45, 24);
    s.canvas().Stroke(static_cast<int>(a.x), static_cast<int>(a.y), static_cast<int>(b.x),
                      static_cast<int>(b.y), p.white, 1);
  }
  // For this body the horns flag means a pair of thin feelers, drawn here and not by Horns. They
  // go under the head so their roots are hidden.
  if (f.horns) {
    Canvas h = s.L();
    s.Line(h, 15, 30, 10, 20, 1.6f, p.ink, Flat(3));
    s.Line(h, 18, 30, 20, 19, 1.6f, p.ink, Flat(3));
    s.PutUnder(h);
  }
}

void Serpent(Sculptor& s, const Pal& p, const Features& f) {
  // Coils from the back to the front, then the raised neck and head.
  for (int i = 0; i < 3; ++i) {
    Canvas coil = s.L();
    // Each coil is 6 units higher and 4 narrower on each side than the last: y 52, 46, 40 with
    // half-widths 18, 14, 10. Drawn in this order, the upper coil always overlaps the one below,
    // and the neck starts inside the top one.
    const float y = 52.0f - static_cast<float>(i) * 6.0f;
    const float w = 18.0f - static_cast<float>(i) * 4.0f;
    s.Ell(coil, 36, y, w, 5.5f, p.body, CylY(0));
    s.Put(coil);
    Canvas belly = s.L();
    s.Ell(belly, 36, y + 2.5f, w - 3, 2, p.belly, Flat(3));
    s.Put(belly, false);
  }
  Canvas neck = s.L();
  s.Line(neck, 30, 38, 22, 22, 7, p.body, Flat(2));
  s.Put(neck);
  // The hood must come after the neck and before the head: it covers the first and frames the
  // second.
  if (f.variant % 2 == 0) {
    Canvas hood = s.L();
    s.Ell(hood, 22, 22, 10, 9, p.accent, Sphere(0));
    s.Put(hood);
  }
  Canvas h = s.L();
  s.Ell(h, 20, 18, 7, 5.5f, p.body, Sphere(0));
  s.Ell(h, 13, 20, 4, 3, p.body, Sphere(1));
  s.Put(h);
  Canvas tongue = s.L();
  s.Poly(tongue, {{10, 21}, {4, 23}, {6, 24}, {3, 26}, {10, 22.5f}}, p.gem, Flat(3));
  s.Put(tongue);
  Eye(s, p, 18, 16, 1.8f, true);
  if (f.spikes)
    for (int i = 0; i < 3; ++i) {
      Canvas sp = s.L();
      const float y = 28.0f + static_cast<float>(i) * 4.0f;
      // Each spike starts 1.5 units further right than the one above, following the slope of the
      // neck. The feet end up behind it because the layer goes underneath.
      s.Poly(sp, {{28 + i * 1.5f, y}, {33 + i * 1.5f, y - 3}, {30 + i * 1.5f, y + 3}}, p.accent,
             Flat(2));
      s.PutUnder(sp);
    }
  if (f.horns) Horns(s, p, 20, 14, 0.6f, false);
  if (f.crown) Crown(s, p, 20, 13, 5);
}

// Wings first, then body, ears, head and feet. The ears are slid under everything drawn so far,
// and the head then covers where they meet.
void Bat(Sculptor& s, const Pal& p, const Features& f) {
  Canvas w = s.L();
  s.Poly(w, {{28, 28}, {14, 18}, {4, 24}, {2, 40}, {8, 36}, {12, 42}, {18, 38}, {24, 44}, {28, 38}},
         p.accent, Flat(1));
  s.Poly(w,
         {{36, 28}, {50, 18}, {60, 24}, {62, 40}, {56, 36}, {52, 42}, {46, 38}, {40, 44}, {36, 38}},
         p.accent, Flat(1));
  w.EdgeLight();
  s.Put(w);
  Canvas b = s.L();
  s.Ell(b, 32, 34, 8, 10, p.body, Sphere(0));
  s.Put(b);
  Canvas ears = s.L();
  s.Poly(ears, {{26, 26}, {25, 14}, {30, 22}}, p.body, Flat(2));
  s.Poly(ears, {{38, 26}, {39, 14}, {34, 22}}, p.body, Flat(1));
  s.PutUnder(ears);
  Canvas h = s.L();
  s.Ell(h, 32, 26, 7, 6, p.body, Sphere(0));
  s.Put(h);
  Eye(s, p, 29, 25, 1.8f, true);
  Eye(s, p, 35, 25, 1.8f, true);
  Canvas fang = s.L();
  s.Poly(fang, {{29, 29}, {30, 32}, {31, 29}}, p.white, Flat(3));
  s.Poly(fang, {{33, 29}, {34, 32}, {35, 29}}, p.white, Flat(3));
  s.Put(fang);
  Canvas feet = s.L();
  // The feet end at y 48, ten units above the ground line at 58, so the bat hangs in the air.
  // Moving them down would break that.
  s.Line(feet, 29, 43, 28, 48, 1.4f, p.ink, Flat(3));
  s.Line(feet, 35, 43, 36, 48, 1.4f, p.ink, Flat(3));
  s.Put(feet);
  if (f.horns) Horns(s, p, 32, 21, 0.6f, true);
  if (f.crown) Crown(s, p, 32, 20, 5);
}

// Each point is the middle of a flame's foot; the flame rises 9 units and is 10 wide. The bright
// core gets no outline, so it melts into the flame around it.
void Flames(Sculptor& s, const Pal& p, std::initializer_list<Pt> at) {
  for (const Pt& q : at) {
    Canvas fl = s.L();
    s.Poly(fl,
           {{q.x, q.y - 9},
            {q.x + 2.5f, q.y - 4},
            {q.x + 4, q.y - 7},
            {q.x + 5, q.y},
            {q.x - 5, q.y},
            {q.x - 4, q.y - 6},
            {q.x - 2, q.y - 3}},
           p.fire, Flat(2));
    s.Put(fl, true);
    Canvas core = s.L();
    s.Poly(core, {{q.x, q.y - 5}, {q.x + 2, q.y}, {q.x - 2, q.y}}, p.fireCore, Flat(3));
    s.Put(core, false);
  }
}

// The one place where a Plan becomes drawing calls. Dragon and Devil have no body of their own:
// they reuse Beast and Humanoid with the last argument set. A new Plan value needs a case here,
// otherwise nothing is drawn for it.
void DrawPlan(Sculptor& s, const Pal& p, const Features& f, Plan plan) {
  switch (plan) {
    case Plan::Slime:
      Slime(s, p, f);
      break;
    case Plan::Beast:
      Beast(s, p, f, false);
      break;
    case Plan::Bird:
      Bird(s, p, f);
      break;
    case Plan::Humanoid:
      Humanoid(s, p, f, false);
      break;
    case Plan::Skeleton:
      Skeleton(s, p, f);
      break;
    case Plan::Plant:
      Plant(s, p, f);
      break;
    case Plan::Golem:
      Golem(s, p, f);
      break;
    case Plan::Spirit:
      Spirit(s, p, f);
      break;
    case Plan::Eye:
      EyeBeast(s, p, f);
      break;
    case Plan::Insect:
      Insect(s, p, f);
      break;
    case Plan::Serpent:
      Serpent(s, p, f);
      break;
    case Plan::Bat:
      Bat(s, p, f);
      break;
    case Plan::Dragon:
      Beast(s, p, f, true);
      break;
    case Plan::Devil:
      Humanoid(s, p, f, true);
      break;
  }
  // Flames come after the whole body and so cover everything, a crown included. The points are
  // fixed for each body shape: a golem's shoulders are wider and higher than the others', and it
  // also burns on the head.
  if (f.fire) {
    if (plan == Plan::Golem)
      Flames(s, p, {{11, 24}, {53, 24}, {32, 12}});
    else
      Flames(s, p, {{22, 30}, {42, 30}});
  }
}

// Palettes by plan, so that bones look like bone and golems like stone, with a random hue
// for the rest.
Pal MakePal(Canvas& c, ArtRng& r, Plan plan, int ornament, float hueHint = -1.0f) {
  Pal p{};
  // A hue hint also skips this roll, which shifts the rolls after it. Adding, removing or
  // reordering a roll in this function recolours existing sprites.
  float hue = hueHint >= 0 ? hueHint : static_cast<float>(r.Range(0, 24) * 15);
  float sat = 0.35f + static_cast<float>(r.Range(0, 40)) / 100.0f;
  float val = 0.5f + static_cast<float>(r.Range(0, 35)) / 100.0f;
  // Darkens the highest ordinary class: a rolled 0.80 becomes 0.68. With a hue hint the value is
  // replaced just below, so this has no effect on it.
  if (ornament >= 4) val *= 0.85f;
  if (hueHint >= 0) {
    // Bosses wear their colour boldly.
    sat = 0.72f;
    val = 0.72f;
  }
  Ramp body = MakeRamp(hue, sat, val);
  if (plan == Plan::Golem && hueHint < 0) {
    static constexpr float kHue[6] = {30, 200, 15, 280, 100, 220};
    // Indexes the six hues, so the roll must stay below 6. Entries 0 and 5 are nearly grey stone,
    // the rest more coloured. Odd entries are lighter: 3 gives hue 280 with saturation 0.4 and
    // value 0.65.
    const int m = r.Range(0, 6);
    body = MakeRamp(kHue[m], m == 0 || m == 5 ? 0.15f : 0.4f,
                    0.5f + static_cast<float>(m % 2) * 0.15f);
    // Belly and accent are built from hue further down, so it is updated to match the stone that
    // was picked.
    hue = kHue[m];
  }
  if (plan == Plan::Skeleton) body = ramps::Bone();
  // Spirits are kept pale and bright whatever was rolled, with slightly more colour when a hue is
  // given. The hue itself is kept, so accents still go with it.
  if (plan == Plan::Spirit) body = MakeRamp(hue, hueHint >= 0 ? 0.35f : 0.25f, 0.9f);
  // The sum is not wrapped: hue 0 with -30 gives -30, and 330 with 210 gives 540. The ramp
  // builders are therefore handed hues outside 0 to 360.
  const float accentHue = hue + static_cast<float>(r.Pick({150, 180, 210, 30, -30}));
  p.body = c.AddRamp(body);
  p.belly = c.AddRamp(MakeRamp(hue + 20.0f, sat * 0.6f, std::min(1.0f, val + 0.2f)));
  p.accent = c.AddRamp(MakeRamp(accentHue, std::min(1.0f, sat + 0.2f), val * 0.95f));
  const float eyeHue = r.Pick({0.0f, 50.0f, 120.0f, 190.0f, 300.0f});
  p.eye = c.AddRamp(MakeRamp(eyeHue, 0.75f, 1.0f));
  p.ink = c.AddRamp(ramps::Ink());
  p.white = c.AddRamp(ramps::White());
  // A skeleton's body ramp is already bone, so its bone parts get a paler ramp of their own.
  p.bone = c.AddRamp(plan == Plan::Skeleton ? MakeRamp(40, 0.1f, 0.95f) : ramps::Bone());
  // Gold begins at ornament 3, and bosses, which pass 4, get it too.
  p.metal = c.AddRamp(ornament >= 3 ? ramps::Gold() : ramps::Steel());
  p.gem = c.AddRamp(ramps::Gem(accentHue));
  p.cloth = c.AddRamp(MakeRamp(accentHue + 40.0f, 0.5f, 0.4f));
  p.wood = c.AddRamp(ramps::Wood());
  p.fire = c.AddRamp(MakeRamp(18, 0.9f, 0.95f));
  p.fireCore = c.AddRamp(MakeRamp(50, 0.7f, 1.0f));
  // Shares the eye hue, so a monster's glow matches its eyes. DrawBoss uses the glow from its own
  // table instead.
  p.glow = Hsv(eyeHue, 0.6f, 1.0f);
  return p;
}

// ---- monster classes ----------------------------------------------------------------------

struct MobClass {
  // Goes into the sprite name and also into the seed in DrawMob, so changing a key changes both
  // the names and the pictures of that class.
  const char* key;  // name part: mob_<key>_<nn>
  const char* title;
  int ornament;
  float scale;
};
// The position in this table is the class number that ParseMob returns and DrawMob indexes with.
// It also shifts the body plans in DrawMob, so reordering the rows redraws the monsters.
constexpr std::array<MobClass, 5> kClasses = {{
    {"c", "zone 0 and 5 (lblBattleClass_Gheto)", 0, 0.74f},
    {"b", "zone 1 (lblBattleClass_MediumMonster)", 1, 0.82f},
    {"a", "zone 2 (lblBattleClass_HighClass)", 2, 0.9f},
    {"aa", "zone 3 (lblBattleClass_EpicMonster)", 3, 0.96f},
    {"s", "zone 4 (lblWorldBossType2)", 4, 1.0f},
}};

// Expects a class from 0 to 4, as ParseMob gives it; there is no check here. Features are rolled
// before the palette from the same generator, so an extra feature roll would also change the
// colours.
Image DrawMob(int cls, int index) {
  const MobClass& mc = kClasses[static_cast<size_t>(cls)];
  // The hash covers only the class part of the name. The index is multiplied by a large odd
  // constant in wrapping unsigned arithmetic, which gives every index of a class a different seed.
  ArtRng r(HashName(std::string("mob_") + mc.key) +
           static_cast<uint64_t>(index) * 0x9E3779B97F4A7C15ULL);
  // Every body plan comes round about four times per class, shuffled by class.
  const Plan plan = static_cast<Plan>((index * 5 + cls * 7) % kPlanCount);
  Canvas c(64, 64);
  Features f;
  f.ornament = mc.ornament;
  f.variant = r.Range(0, 12);
  f.eyes = r.Chance(25) ? 1 : 2;
  // The ornament test comes first and short-circuits, so lower classes make fewer rolls. Above it
  // the odds climb with the class: for horns the argument is 60 at ornament 2, 75 at 3 and 90 at
  // 4.
  f.horns = mc.ornament >= 2 && r.Chance(30 + 15 * mc.ornament);
  f.spikes = mc.ornament >= 1 && r.Chance(20 + 15 * mc.ornament);
  f.armor = mc.ornament >= 2 && r.Chance(25 + 15 * mc.ornament);
  f.crown = mc.ornament >= 4 && r.Chance(40);
  f.wings = mc.ornament >= 3 && r.Chance(25);
  f.aura = mc.ornament >= 4;
  const Pal p = MakePal(c, r, plan, mc.ornament);
  // Every class stands on row 60, and bigger ones grow upward from there. At scale 1 the design's
  // top edge falls on row 2.
  Sculptor s(c, mc.scale, 32, 60);
  DrawPlan(s, p, f, plan);
  Image img = c.Render(true);
  // The glow is added to the rendered image, so it cannot move ahead of Render.
  if (f.aura) AddGlow(img, p.glow, 2);
  return img;
}

// ---- bosses -------------------------------------------------------------------------------

struct BossLook {
  Plan plan;
  // Zero counts as a given hue, as the dragon's row uses it; only a negative value asks for a
  // roll.
  float hue;  // < 0: rolled
  int variant;
  bool horns, spikes, armor, crown, wings;
  // An alpha of 0 means no glow at all.
  Rgba glow;
};

// By boss number 1..18 (the boss map objects "Boss 1".."Boss 18"; 13-17 are the world-boss
// rooms), each drawn as its name says: the old bear a beast, the iron spider an insect.
constexpr std::array<BossLook, 18> kBosses = {{
    {Plan::Beast, 28, 0, false, false, true, false, false, {0, 0, 0, 0}},              // old bear
    {Plan::Golem, 15, 2, true, true, false, false, false, {255, 120, 20, 255}},        // flame
    {Plan::Humanoid, 215, 1, true, false, true, true, false, {0, 0, 0, 0}},            // warlord
    {Plan::Humanoid, 195, 4, false, false, false, true, false, {140, 220, 255, 255}},  // ice
                                                                                       // empress
    {Plan::Spirit, 270, 1, true, false, false, true, false, {170, 60, 255, 255}},      // dark ruler
    {Plan::Dragon, 0, 1, true, true, false, false, true, {255, 80, 40, 255}},          // red dragon
    {Plan::Humanoid, 210, 0, false, false, true, true, false, {220, 240, 255, 255}},  // mirror king
    {Plan::Devil, 355, 0, true, false, false, false, true, {255, 40, 40, 255}},       // devil kings
    {Plan::Devil, 120, 1, true, false, true, false, true, {80, 255, 80, 255}},
    {Plan::Devil, 265, 2, true, false, true, true, true, {190, 90, 255, 255}},
    {Plan::Spirit, 180, 0, true, false, false, false, false, {90, 255, 220, 255}},  // fatal ghosts
    {Plan::Spirit, 330, 3, true, false, false, true, false, {255, 90, 200, 255}},
    {Plan::Golem, 30, 2, true, true, false, false, false, {255, 200, 80, 255}},     // world: golem
    {Plan::Eye, 50, 2, false, false, false, true, true, {255, 250, 200, 255}},      // thousand eyes
    {Plan::Skeleton, 40, 2, true, true, true, true, false, {255, 150, 60, 255}},    // skeleton
                                                                                    // colossus
    {Plan::Insect, 215, 1, false, true, true, false, false, {120, 200, 255, 255}},  // iron spider
    {Plan::Golem, 285, 3, true, true, false, true, false, {200, 120, 255, 255}},    // magic immune
    {Plan::Devil, 280, 3, true, true, true, true, true, {150, 40, 255, 255}},       // Armendis
}};

// The number must be 1 to 18, as ParseBoss ensures, because it is used as an index after
// subtracting 1. Shape and flags come from the table; the generator is left with the accent and
// eye colours, and the seed is the full sprite name.
Image DrawBoss(int number) {
  const BossLook& b = kBosses[static_cast<size_t>(number - 1)];
  ArtRng r(HashName("boss_" + Pad(number, 2)));
  Canvas c(96, 96);
  Features f;
  f.ornament = 5;
  f.variant = b.variant;
  f.horns = b.horns;
  f.spikes = b.spikes;
  f.armor = b.armor;
  f.crown = b.crown;
  f.wings = b.wings;
  f.fire = number == 2;
  // The palette gets ornament 4 while the features carry 5. Four is already enough for gold metal,
  // and the darkening it brings is overridden by the boss hue.
  const Pal p = MakePal(c, r, b.plan, 4, b.hue);
  // The design space becomes about 91 pixels wide, from 2.56 to 93.44 on the 96-pixel canvas. The
  // ground is at row 91, which leaves a few rows below the feet.
  Sculptor s(c, 1.42f, 48, 91);
  DrawPlan(s, p, f, b.plan);
  Image img = c.Render(true);
  if (b.glow.a > 0) AddGlow(img, b.glow, 3);
  return img;
}

// ---- names --------------------------------------------------------------------------------

bool ParseMob(std::string_view name, int& cls, int& index) {
  for (size_t i = 0; i < kClasses.size(); ++i) {
    // The closing underscore keeps the classes apart: "mob_aa_07" does not start with "mob_a_", so
    // it cannot be taken for class a.
    const std::string prefix = std::string("mob_") + kClasses[i].key + "_";
    if (ParseNumbered(name, prefix, 2, index)) {
      cls = static_cast<int>(i);
      return true;
    }
  }
  return false;
}

// The range test follows the parse, so a number out of range is still left in the argument when
// this returns false.
bool ParseBoss(std::string_view name, int& number) {
  return ParseNumbered(name, "boss_", 2, number) && number >= 1 && number <= 18;
}

bool Knows(std::string_view name) {
  int a = 0, b = 0;
  return ParseMob(name, a, b) || ParseBoss(name, a);
}

// Call it only with a name that Knows accepts. The result of ParseBoss is not looked at here, and
// DrawBoss would index its table with whatever number is left.
Image Draw(std::string_view name) {
  int a = 0, b = 0;
  if (ParseMob(name, a, b)) return DrawMob(a, b);
  ParseBoss(name, a);
  return DrawBoss(a);
}

// Adds one family per class and then one for the bosses to whatever out already holds. The names
// are built with the same prefixes and two-digit numbers that the parsers look for, so a change to
// one side needs the same change on the other.
void List(std::vector<SpriteFamily>& out) {
  for (const MobClass& mc : kClasses) {
    SpriteFamily f{std::string("mobs_") + mc.key,
                   std::string("Monsters mob_") + mc.key + "_00..49, " + mc.title,
                   {},
                   10};
    for (int i = 0; i < 50; ++i) f.names.push_back(std::string("mob_") + mc.key + "_" + Pad(i, 2));
    out.push_back(std::move(f));
  }
  SpriteFamily bosses{"bosses", "Bosses boss_01..boss_18 by boss number (96x96)", {}, 6};
  for (int i = 1; i <= 18; ++i) bosses.names.push_back("boss_" + Pad(i, 2));
  out.push_back(std::move(bosses));
}

}  // namespace

// The three functions are matched to Drawer's members by position, so their order must follow its
// declaration.
const Drawer kMonsterDrawer = {Knows, Draw, List};

}  // namespace mk::art
