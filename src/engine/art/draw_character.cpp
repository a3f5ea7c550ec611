// The player's looks as four-direction walk cycles ("<Look>_<dir>_<frame>", 32x32), the skin
// pictures "walk_skin<n>_<ff>", the portraits ("profile_*", 64x64) and the town NPCs
// ("npc_<name>").
#include <array>

#include "engine/art/art_detail.h"

namespace mk::art {
namespace {

// HorseHead replaces the head instead of sitting on it; the horse tests in DrawHead and
// DrawPortrait handle it, and their hat switches skip it. A new hat needs a case in both switches,
// and one in HatRamp too unless it is made of the cloth ramp.
enum class Hat {
  None,
  CatEars,
  Helmet,
  Pointed,
  Circlet,
  Crown,
  Hood,
  Bandana,
  Horns,
  Halo,
  HorseHead,
  Turban,
  Kabuto,
  Cap
};
// Drawn in walk frames only; portraits ignore it.
enum class Gear { None, Sword, Staff, Dagger, Rapier, Bow, Scythe, Hammer, Bottle, Book };

// One figure's look as plain data. The tables below fill it by position, so adding or moving a
// field means changing their rows as well. Hues are in degrees, saturation and value run from 0 to
// 1.
struct Outfit {
  const char* name;
  int skin;       // skin tone 0..4; -1 bone (skeleton)
  // The hair ramp also colours cat ears, tail, beard and mane, so it matters for bald looks too.
  // In portraits the kind picks the iris hue when eyeHue is negative.
  int hairKind;   // ramps::Hair kind
  int hairStyle;  // 0 short, 1 long, 2 spiky, 3 bald, 4 tied
  Hat hat;
  // Seen on the hats that HatRamp leaves to its default: Pointed, Hood, Bandana, Turban and Cap.
  float hatHue;                  // cloth hats
  float topHue, topSat, topVal;  // torso
  // Also adds a chest plate in the front view and a plume on a Helmet.
  bool armor;                    // torso and hat in metal
  float legHue, legSat, legVal;
  bool robe;  // long robe over the legs
  bool cape;
  // Colours the helmet plume as well, so it can matter without a cape.
  float capeHue;
  // Shown from the front and in profile, not from behind.
  bool tail;  // cat tail
  Gear gear;
  bool beard;
  // Besides the glow, this makes the trim gold and the weapon metal silver, and together with
  // armor it gilds a Helmet or Kabuto.
  bool aura;     // awakened looks glow
  // Also the hue of the glow around walk frames; with a negative value an aura falls back to hue
  // 45.
  float eyeHue;  // < 0: ordinary dark eyes
};

// Looks in the order of the animation controller table.
constexpr std::array<Outfit, 19> kLooks = {{
    {"Cat", 1,     3, 1,    Hat::CatEars, 0,     150,   0.5f, 0.6f, false, 30, 0.5f, 0.45f,
     false, false, 0, true, Gear::Dagger, false, false, -1},
    {"Knight", 1,    0,     0,    Hat::Helmet, 0,     215,         0.15f, 0.7f,  true, 220,
     0.45f,    0.4f, false, true, 215,         false, Gear::Sword, false, false, -1},
    {"Wizard", 0,    4,     0, Hat::Pointed, 265,         265,  0.55f, 0.55f, false, 265, 0.5f,
     0.4f,     true, false, 0, false,        Gear::Staff, true, false, -1},
    {"Noble", 0,    1,     0,    Hat::Circlet, 0,     350,          0.65f, 0.6f,  false, 40,
     0.15f,   0.9f, false, true, 350,          false, Gear::Rapier, false, false, -1},
    {"Cat2", 1,     6,     1,    Hat::CatEars, 0,    300,          0.55f, 0.5f, false, 280,
     0.5f,   0.35f, false, true, 290,          true, Gear::Dagger, false, true, 300},
    {"Knight2", 1,     2,     0,    Hat::Helmet, 0,     45,          0.75f, 0.85f, true, 30,
     0.55f,     0.35f, false, true, 0,           false, Gear::Sword, false, true,  45},
    {"Wizard2", 0,    4,    1,    Hat::Pointed, 210,   210,         0.7f, 0.45f, false, 220,
     0.6f,      0.3f, true, true, 190,          false, Gear::Staff, true, true,  190},
    {"Noble2", 0,     4,     1,    Hat::Crown, 0,     275,          0.55f, 0.4f, false, 260,
     0.2f,     0.85f, false, true, 275,        false, Gear::Rapier, false, true, 275},
    {"Equ", 2,     0,     3, Hat::HorseHead, 0,          30,    0.45f, 0.5f, false, 25, 0.4f,
     0.35f, false, false, 0, true,           Gear::None, false, false, -1},
    {"Naked", 1,    0,     0,     Hat::None, 0,     22,         0.4f,  0.85f, false, 210,
     0.5f,    0.7f, false, false, 0,         false, Gear::None, false, false, -1},
    {"Skin1", 1,    2,     4,     Hat::Hood, 240,   240,          0.3f,  0.25f, false, 240,
     0.3f,    0.2f, false, false, 0,         false, Gear::Dagger, false, false, -1},
    {"Skin2", 2,    2,     1,    Hat::Bandana, 355,   10,          0.1f,  0.9f,  false, 220,
     0.5f,    0.4f, false, true, 355,          false, Gear::Sword, false, false, -1},
    {"Skin3", 1,    2,     4,     Hat::Kabuto, 0,     355,         0.75f, 0.6f,  true, 240,
     0.4f,    0.3f, false, false, 0,           false, Gear::Sword, false, false, -1},
    {"Skin4", 0,    1,    1,    Hat::Halo, 0,     50,          0.1f,  0.95f, false, 50,
     0.1f,    0.9f, true, true, 200,       false, Gear::Staff, false, true,  200},
    {"Skin5", 3,    2,   2,    Hat::Horns,   0,     0,    0.7f, 0.35f, false, 0, 0.6f, 0.25f,
     false,   true, 355, true, Gear::Scythe, false, true, 0},
    {"Skin6", -1,    0,     3,     Hat::None, 0,     260,         0.3f,  0.3f,  false, 260,
     0.3f,    0.25f, false, false, 0,         false, Gear::Sword, false, false, 110},
    {"Skin7", 0,    4,     1, Hat::Pointed, 195,         195,   0.55f, 0.8f, false, 200, 0.5f,
     0.6f,    true, false, 0, false,        Gear::Staff, false, false, 190},
    {"Skin8", 1,    1,     0,    Hat::Helmet, 0,     45,           0.8f,  0.9f, true, 45,
     0.7f,    0.8f, false, true, 0,           false, Gear::Hammer, false, true, 45},
    {"Skin9", 4,     2,    3,     Hat::Hood, 270,   270,          0.35f, 0.2f, false, 270,
     0.3f,    0.15f, true, false, 0,         false, Gear::Scythe, false, true, 280},
}};

// Town people by the name of their trigger ("NPC Potion" draws "npc_potion").
constexpr std::array<Outfit, 15> kNpcs = {{
    {"npc_artisan", 3,    2,     3,     Hat::None, 0,     25,           0.5f, 0.45f, false, 30,
     0.4f,          0.3f, false, false, 0,         false, Gear::Hammer, true, false, -1},
    {"npc_assassin", 1,     2,    0,     Hat::Hood, 0,    0,   0.0f,  0.2f,
     false,          0,     0.0f, 0.15f, false,     true, 350, false, Gear::Dagger,
     false,          false, 0},
    {"npc_exchange", 2,    2,    0,     Hat::Turban, 45,    45,         0.6f, 0.7f,  false, 30,
     0.5f,           0.4f, true, false, 0,           false, Gear::None, true, false, -1},
    {"npc_hunter", 1,     0,     1,    Hat::Hood, 110,   110,       0.5f,  0.45f, false, 30,
     0.5f,         0.35f, false, true, 110,       false, Gear::Bow, false, false, -1},
    {"npc_maze", 4,    2,     2, Hat::Pointed, 180,        180,   0.5f,  0.4f, false, 180, 0.4f,
     0.3f,       true, false, 0, false,        Gear::Book, false, false, 180},
    {"npc_murkhold", 2,     2,     0,    Hat::Helmet, 0,     260,         0.25f, 0.35f, true, 260,
     0.3f,           0.25f, false, true, 0,           false, Gear::Sword, false, false, 0},
    {"npc_noble", 0,    1,    1,    Hat::Crown, 0,     320,        0.55f, 0.8f,  false, 320,
     0.5f,        0.7f, true, true, 45,         false, Gear::None, false, false, -1},
    {"npc_potion", 0,    3,    4,     Hat::Cap, 120,   120,          0.5f,  0.6f,  false, 30,
     0.4f,         0.4f, true, false, 0,        false, Gear::Bottle, false, false, -1},
    {"npc_skill", 1,    4,    3,     Hat::None, 0,     215,         0.45f, 0.55f, false, 215,
     0.4f,        0.4f, true, false, 0,         false, Gear::Staff, true,  false, -1},
    {"npc_storage", 2,     0,     0,     Hat::Cap, 30,    30,         0.45f, 0.55f, false, 220,
     0.4f,          0.35f, false, false, 0,        false, Gear::Book, false, false, -1},
    {"npc_synthesis", 1,     5,    2,    Hat::None, 0,     285, 0.45f, 0.5f,
     false,           285,   0.4f, 0.3f, true,      false, 0,   false, Gear::Bottle,
     false,           false, -1},
    {"npc_tutorial", 0,    1,     4,     Hat::Cap, 200,   200,        0.55f, 0.75f, false, 210,
     0.5f,           0.5f, false, false, 0,        false, Gear::Book, false, false, -1},
    {"npc_weapon", 3,     3,     3, Hat::Bandana, 0,           0,    0.0f,  0.4f, false, 25, 0.45f,
     0.35f,        false, false, 0, false,        Gear::Sword, true, false, -1},
    {"npc_wheel", 1,     6,     2, Hat::Pointed, 330,        45,    0.7f,  0.85f, false, 330, 0.6f,
     0.6f,        false, false, 0, false,        Gear::None, false, false, -1},
    {"npc_worldmap", 1,     0,     0,    Hat::Cap, 140,   140,        0.4f, 0.45f, false, 30,
     0.45f,          0.35f, false, true, 140,      false, Gear::Book, true, false, -1},
}};

// The values are part of the naming scheme: walk_skin numbers hold direction * 4 + frame, and
// kDirNames is indexed by them.
enum Dir { kDown = 0, kLeft = 1, kRight = 2, kUp = 3 };
constexpr std::array<const char*, 4> kDirNames = {"down", "left", "right", "up"};

// These are ids, not colours. They hold for the canvas given to AddRamps and for its layers, which
// share one ramp table.
struct Ramps {
  int skin, hair, hat, top, topTrim, leg, boot, cape, metal, gold, ink, white, eye, wood, bone,
      glass, horse;
};

// Registers the full set for each figure, used or not, so the drawing code can use any id without
// checking. On a fresh canvas the ids run from 1 to 17.
Ramps AddRamps(Canvas& c, const Outfit& o) {
  Ramps r{};
  r.skin = c.AddRamp(o.skin < 0 ? ramps::Bone() : ramps::Skin(o.skin));
  r.hair = c.AddRamp(ramps::Hair(o.hairKind));
  r.hat = c.AddRamp(MakeRamp(o.hatHue, 0.55f, 0.55f));
  // Armour is the torso colour with less saturation and slightly more value: 0.75 and 0.85 become
  // 0.45 and 0.9. The cap of 0.9 keeps bright torsos from going higher.
  r.top = c.AddRamp(o.armor ? MakeRamp(o.topHue, o.topSat * 0.6f, std::min(0.9f, o.topVal + 0.05f))
                            : MakeRamp(o.topHue, o.topSat, o.topVal));
  // Without an aura the trim is a paler, brighter neighbour of the torso hue. The cap matters for
  // a torso value such as 0.85, which would otherwise reach 1.1.
  r.topTrim = c.AddRamp(
      o.aura ? ramps::Gold()
             : MakeRamp(o.topHue + 30.0f, o.topSat * 0.7f, std::min(1.0f, o.topVal + 0.25f)));
  r.leg = c.AddRamp(MakeRamp(o.legHue, o.legSat, o.legVal));
  r.boot = c.AddRamp(ramps::DarkLeather());
  r.cape = c.AddRamp(MakeRamp(o.capeHue, 0.65f, 0.55f));
  r.metal = c.AddRamp(o.aura ? ramps::Silver() : ramps::Steel());
  r.gold = c.AddRamp(ramps::Gold());
  r.ink = c.AddRamp(ramps::Ink());
  r.white = c.AddRamp(ramps::White());
  r.eye = c.AddRamp(o.eyeHue >= 0 ? FlatRamp(Hsv(o.eyeHue, 0.7f, 1.0f), true) : ramps::Ink());
  r.wood = c.AddRamp(ramps::Wood());
  r.bone = c.AddRamp(ramps::Bone());
  // Staff orbs, bottles and the turban jewel sit a third of the colour wheel away from the torso
  // hue.
  r.glass = c.AddRamp(ramps::Gem(o.topHue + 120.0f));
  r.horse = c.AddRamp(MakeRamp(28, 0.55f, 0.55f));
  return r;
}

// Which ramp the hat is made of.
int HatRamp(const Outfit& o, const Ramps& r) {
  switch (o.hat) {
    case Hat::Helmet:
    case Hat::Kabuto:
      // Gold needs both armor and aura. Otherwise a Kabuto matches the torso and a Helmet takes
      // the weapon metal.
      return o.armor && o.aura ? r.gold : (o.hat == Hat::Kabuto ? r.top : r.metal);
    case Hat::Circlet:
    case Hat::Crown:
    case Hat::Halo:
      return r.gold;
    case Hat::Horns:
      return r.bone;
    case Hat::CatEars:
      return r.hair;
    default:
      return r.hat;
  }
}

// ---- walk frames --------------------------------------------------------------------------

void DrawWeapon(Canvas& c, const Outfit& o, const Ramps& r, float hx, float hy, bool back) {
  // (hx, hy) is the hand, and y grows downwards, so blades rise towards smaller y. A separate
  // layer lets the bow erase pixels without cutting into the figure, and gives the weapon one
  // outline. With back set, the sword leans and the scythe points the other way.
  Canvas w = c.Layer();
  switch (o.gear) {
    case Gear::Sword:
      w.Line(hx, hy, hx - (back ? -1 : 1), hy - 9, 2, r.metal, Flat(3));
      w.Line(hx - 2, hy - 1, hx + 2, hy - 1, 1.5f, r.gold, Flat(2));
      break;
    case Gear::Dagger:
      w.Line(hx, hy, hx, hy - 5, 1.6f, r.metal, Flat(3));
      break;
    case Gear::Rapier:
      w.Line(hx, hy, hx, hy - 10, 1.2f, r.metal, Flat(4));
      w.Ring(hx, hy, 1.8f, 1.5f, 0.8f, r.gold, Flat(3));
      break;
    case Gear::Staff:
      // The shaft passes through the hand: 5 pixels below it, 11 above, with the orb on top.
      w.Line(hx, hy + 5, hx, hy - 11, 1.6f, r.wood, Flat(2));
      w.Ellipse(hx, hy - 12, 2.2f, 2.2f, r.glass, Sphere(0));
      break;
    case Gear::Scythe:
      w.Line(hx, hy + 5, hx, hy - 12, 1.6f, r.wood, Flat(1));
      w.Polygon({{hx, hy - 12},
                 {hx + (back ? 7.0f : -7.0f), hy - 10},
                 {hx + (back ? 2.0f : -2.0f), hy - 13}},
                r.metal, Flat(3));
      break;
    case Gear::Hammer:
      w.Line(hx, hy + 2, hx, hy - 7, 1.6f, r.wood, Flat(2));
      w.Rect(hx - 3, hy - 10, hx + 3, hy - 6, r.metal, Flat(2));
      break;
    case Gear::Bow:
      // The bow is the left half of a ring; the loop wipes the rest of it. With the hand at x 9.8,
      // columns from 12 on are cleared.
      w.Ring(hx + 3, hy - 3, 4, 7, 1.2f, r.wood, Flat(2));
      for (int y = 0; y < 32; ++y)
        for (int x = static_cast<int>(hx + 3); x < 32; ++x) w.Erase(x, y);
      break;
    case Gear::Bottle:
      w.Ellipse(hx, hy - 1, 2.2f, 2.2f, r.glass, Sphere(0));
      w.Rect(hx - 0.7f, hy - 5, hx + 0.7f, hy - 2.5f, r.white, Flat(3));
      break;
    case Gear::Book:
      w.Rect(hx - 2.5f, hy - 3, hx + 2.5f, hy + 2, r.top, Flat(1));
      break;
    case Gear::None:
      break;
  }
  c.Over(w, true);
}

void DrawHead(Canvas& c, const Outfit& o, const Ramps& r, Dir dir, float bob) {
  // Every part below is placed relative to hy, so the whole head rises with bob. The parts go down
  // from back to front, each on its own layer, so a later one covers and outlines itself against
  // the earlier ones. dir is never kRight here, as DrawFigure flips the left view. The tip of a
  // pointed hat lies above row 0 and is clipped.
  const float hy = 10.0f + bob;
  const float hx = dir == kLeft ? 15.0f : 16.0f;
  const bool horse = o.hat == Hat::HorseHead;
  // Back hair (long styles fall behind the shoulders).
  if (o.hairStyle == 1 && !horse) {
    Canvas bh = c.Layer();
    // In profile the face looks left, so the long hair hangs only on the right, behind the head.
    // The other views show it on both sides, and from behind it reaches two pixels lower.
    if (dir == kLeft)
      bh.Rect(16, hy, 22, hy + 10, r.hair, CylX(0));
    else
      bh.Rect(8.5f, hy, 23.5f, hy + (dir == kUp ? 11.0f : 9.0f), r.hair, CylX(0));
    c.Over(bh, true);
  }
  Canvas h = c.Layer();
  if (horse) {
    // A horse's head: long face, ears, mane.
    if (dir == kLeft)
      h.Polygon({{8, hy + 4}, {10, hy - 3}, {17, hy - 5}, {22, hy}, {21, hy + 6}, {12, hy + 7}},
                r.horse, Sphere(0));
    else
      h.Ellipse(hx, hy, 6, 7.5f, r.horse, Sphere(0));
  } else {
    h.Ellipse(hx, hy, 7, 6.5f, r.skin, Sphere(0));
  }
  c.Over(h, true);
  if (horse) {
    Canvas m = c.Layer();
    if (dir == kDown) {
      m.Ellipse(hx, hy + 4, 3.5f, 3, r.horse, Flat(3));
      m.Plot(static_cast<int>(hx) - 2, static_cast<int>(hy + 4), r.ink, 2);
      m.Plot(static_cast<int>(hx) + 1, static_cast<int>(hy + 4), r.ink, 2);
    }
    // Mirroring gives the front and back views their second ear; a profile shows one. It is
    // switched on only here because the muzzle above is already centred.
    m.SetMirror(dir != kLeft);
    m.Polygon({{dir == kLeft ? 17.0f : 11.0f, hy - 6},
               {dir == kLeft ? 18.0f : 12.0f, hy - 10},
               {dir == kLeft ? 20.0f : 14.0f, hy - 6}},
              r.horse, Flat(2));
    c.Over(m, true);
    // The mane is a strip down the back of the neck in profile, down the middle from behind, and
    // only a forelock from the front.
    Canvas mane = c.Layer();
    if (dir == kLeft)
      mane.Rect(19, hy - 5, 23, hy + 7, r.hair, Flat(2));
    else if (dir == kUp)
      mane.Rect(13, hy - 7, 19, hy + 8, r.hair, Flat(2));
    else
      mane.Rect(14, hy - 8, 18, hy - 4, r.hair, Flat(2));
    c.Over(mane, true);
  }
  // Hair on top.
  if (!horse && o.hairStyle != 3) {
    Canvas hr = c.Layer();
    if (dir == kUp) {
      // From behind, the hair covers the whole head, which is why the face step can skip this
      // view.
      hr.Ellipse(hx, hy - 0.5f, 7.5f, 7, r.hair, Sphere(0));
    } else if (dir == kDown) {
      hr.Ellipse(hx, hy - 3, 7.5f, 4.2f, r.hair, Sphere(0));
      hr.Rect(hx - 7.5f, hy - 3, hx - 5, hy + 3, r.hair, Flat(2));
      // One level darker than the left lock, because the light comes from the left.
      hr.Rect(hx + 5, hy - 3, hx + 7.5f, hy + 3, r.hair, Flat(1));

    } else {
      hr.Ellipse(hx + 1, hy - 3, 7, 4.2f, r.hair, Sphere(0));
      hr.Rect(hx + 1, hy - 3, hx + 7.5f, hy + 4, r.hair, CylX(0));
    }
    // The spikes share the hair layer, so no outline separates them from the hair below.
    if (o.hairStyle == 2) {
      hr.Polygon({{hx - 6, hy - 4},
                  {hx - 8, hy - 9},
                  {hx - 3, hy - 6},
                  {hx - 1, hy - 10},
                  {hx + 1, hy - 6},
                  {hx + 4, hy - 10},
                  {hx + 5, hy - 5},
                  {hx + 8, hy - 8},
                  {hx + 7, hy - 3}},
                 r.hair, Flat(2));
    }
    // The knot sits at the back of the head, so the front view leaves it out. It lies at x 22 in
    // profile and two pixels lower in the middle from behind.
    if (o.hairStyle == 4 && dir != kDown)
      hr.Ellipse(dir == kLeft ? hx + 7.0f : hx, hy - 5.0f + (dir == kUp ? 2.0f : 0.0f), 2.5f, 2.5f,
                 r.hair, Sphere(0));
    c.Over(hr, true);
    if (dir == kDown) {
      // Bangs lie on the forehead: no outline against the skin.
      Canvas bangs = c.Layer();
      bangs.Polygon({{hx - 5, hy - 2},
                     {hx - 5, hy},
                     {hx - 3, hy + 0.8f},
                     {hx - 1, hy - 0.5f},
                     {hx + 1, hy + 0.8f},
                     {hx + 3, hy - 0.5f},
                     {hx + 5, hy + 0.8f},
                     {hx + 5, hy - 2}},
                    r.hair, Flat(2));
      c.Over(bangs, false);
    }
  }
  // Face.
  if (!horse && dir != kUp) {
    // Features of one or two pixels would drown in their own outlines, so this layer is merged
    // without one.
    Canvas f = c.Layer();
    if (dir == kDown) {
      // The eyes fill columns 12 to 13 and 18 to 19, mirror images on the 32-pixel canvas. A white
      // glint goes only on ordinary dark eyes; coloured ones stay a plain block.
      for (int ex : {12, 18}) {
        f.Rect(static_cast<float>(ex), hy + 1, static_cast<float>(ex + 2), hy + 3, r.eye, Flat(2));
        if (o.eyeHue < 0) f.Plot(ex + 1, static_cast<int>(hy + 1), r.white, 4);
      }
      f.Plot(15, static_cast<int>(hy + 4), r.skin, 1);
    } else {
      f.Rect(10, hy + 1, 11, hy + 3, r.eye, Flat(2));
      f.Plot(8, static_cast<int>(hy + 2), r.skin, 1);
    }
    c.Over(f, false);
    // It starts at hy + 3, right below the eyes, and comes after the face, so it hides the mouth
    // pixel.
    if (o.beard) {
      Canvas b = c.Layer();
      if (dir == kDown)
        b.Polygon({{11, hy + 3}, {21, hy + 3}, {19, hy + 9}, {16, hy + 11}, {13, hy + 9}}, r.hair,
                  Flat(3));
      else
        b.Polygon({{8, hy + 3}, {14, hy + 3}, {13, hy + 9}, {10, hy + 10}}, r.hair, Flat(3));
      c.Over(b, true);
    }
  }
  // Headgear.
  const int hatR = HatRamp(o, r);
  Canvas hat = c.Layer();
  switch (o.hat) {
    case Hat::CatEars:
      hat.Polygon({{hx - 7, hy - 3}, {hx - 6, hy - 10}, {hx - 2, hy - 5}}, hatR, Flat(2));
      hat.Polygon({{hx + 7, hy - 3}, {hx + 6, hy - 10}, {hx + 2, hy - 5}}, hatR, Flat(2));
      break;
    case Hat::Helmet:
      // Open-faced: the dome, a brow and cheek guards.
      hat.Ellipse(hx, hy - 2.5f, 8, 5.5f, hatR, Sphere(0));
      // Cuts the dome off at the brow to free the face. The guards must come after this loop, or
      // it would erase them too.
      for (int x = 0; x < 32; ++x)
        for (int y = static_cast<int>(hy + 1); y < 32; ++y) hat.Erase(x, y);
      if (dir == kDown) {
        hat.Rect(hx - 8, hy - 1, hx - 5.5f, hy + 4, hatR, Flat(2));
        hat.Rect(hx + 5.5f, hy - 1, hx + 8, hy + 4, hatR, Flat(1));
      } else if (dir == kLeft) {
        // In profile one wide piece covers the side and back of the head; from behind, the next
        // branch spans the full width.
        hat.Rect(hx + 1, hy - 1, hx + 7.5f, hy + 4, hatR, CylX(0));
      } else {
        hat.Rect(hx - 8, hy, hx + 8, hy + 5, hatR, CylX(0));
      }
      break;
    case Hat::Kabuto:
      hat.Ellipse(hx, hy - 2, 8, 6, hatR, Sphere(0));
      hat.Rect(hx - 9, hy - 1, hx + 9, hy + 1, hatR, Flat(1));
      hat.Polygon({{hx - 6, hy - 6}, {hx - 8, hy - 12}, {hx - 3, hy - 7}}, r.gold, Flat(3));
      hat.Polygon({{hx + 6, hy - 6}, {hx + 8, hy - 12}, {hx + 3, hy - 7}}, r.gold, Flat(3));
      break;
    case Hat::Pointed:
      hat.Polygon({{hx - 8, hy - 2},
                   {hx + 8, hy - 2},
                   {hx + 2, hy - 11},
                   {hx + 6, hy - 13},
                   {hx - 1, hy - 12}},
                  hatR, CylX(0));
      // The brim follows the cone so that it covers the cone's lower edge, and its darker level
      // sets it apart.
      hat.Ellipse(hx, hy - 2, 9.5f, 1.8f, hatR, Flat(1));
      break;
    case Hat::Circlet:
      hat.Rect(hx - 7, hy - 4, hx + 7, hy - 2.5f, hatR, Flat(3));
      break;
    case Hat::Crown:
      hat.Polygon({{hx - 5, hy - 4},
                   {hx - 6, hy - 9},
                   {hx - 3, hy - 6},
                   {hx, hy - 10},
                   {hx + 3, hy - 6},
                   {hx + 6, hy - 9},
                   {hx + 5, hy - 4}},
                  hatR, Flat(3));
      break;
    case Hat::Hood:
      hat.Ellipse(hx, hy - 1, 8.5f, 8, hatR, Sphere(0));
      // Ramp 0 erases, so these ellipses open the hood over the face below. In profile the opening
      // moves 3 pixels forward, and from behind the hood stays closed.
      if (dir == kDown) hat.Ellipse(hx, hy + 1.5f, 5.5f, 5, 0);
      if (dir == kLeft) hat.Ellipse(hx - 3, hy + 1.5f, 4, 5, 0);
      break;
    case Hat::Bandana:
      hat.Ellipse(hx, hy - 3, 7.5f, 4, hatR, Sphere(0));
      // Only the band above the brow survives. The knot is added after the cut because it hangs
      // lower.
      for (int x = 0; x < 32; ++x)
        for (int y = static_cast<int>(hy - 1); y < 32; ++y) hat.Erase(x, y);
      hat.Polygon({{hx + 6, hy - 2}, {hx + 10, hy + 2}, {hx + 7, hy + 3}}, hatR, Flat(2));
      break;
    case Hat::Horns:
      hat.Polygon({{hx - 5, hy - 4}, {hx - 9, hy - 10}, {hx - 3, hy - 6}}, hatR, Flat(3));
      hat.Polygon({{hx + 5, hy - 4}, {hx + 9, hy - 10}, {hx + 3, hy - 6}}, hatR, Flat(3));
      break;
    case Hat::Halo:
      hat.Ring(hx, hy - 9, 5, 1.8f, 1, hatR, Flat(4));
      break;
    case Hat::Turban:
      hat.Ellipse(hx, hy - 3, 8, 5.5f, hatR, Sphere(0));
      hat.Ellipse(hx, hy - 5, 2, 2, r.glass, Sphere(0));
      break;
    case Hat::Cap:
      hat.Ellipse(hx, hy - 3, 7.5f, 4.5f, hatR, Sphere(0));
      for (int x = 0; x < 32; ++x)
        for (int y = static_cast<int>(hy - 2); y < 32; ++y) hat.Erase(x, y);
      // The peak reaches forward in profile, lies centred from the front and is out of sight from
      // behind.
      if (dir != kUp)
        hat.Rect(dir == kLeft ? hx - 9.0f : hx - 5.0f, hy - 2.5f,
                 dir == kLeft ? hx - 1.0f : hx + 5.0f, hy - 1, hatR, Flat(1));
      break;
    default:
      break;
  }
  c.Over(hat, true);
  // The plume goes on after the hat so that it outlines itself against the dome.
  if (o.hat == Hat::Helmet && o.armor) {
    // A plume on the crest.
    Canvas v = c.Layer();
    // It runs front to back: narrow from the front or behind, about twice as wide in profile.
    v.Ellipse(dir == kLeft ? hx + 2.0f : hx, hy - 8.5f, dir == kDown || dir == kUp ? 1.8f : 3.5f, 2,
              r.cape, Sphere(0));
    c.Over(v, true);
  }
}

Image DrawFigure(const Outfit& o, Dir dir, int frame) {
  // The right view is the finished left view flipped, so the two can't drift apart and the code
  // below has three directions to handle. The inner call asks for kLeft, so it doesn't recurse
  // again.
  if (dir == kRight) return DrawFigure(o, kLeft, frame).FlippedX();
  Canvas c(32, 32);
  const Ramps r = AddRamps(c, o);
  // Walk cycle: 0 and 2 are the strides, 1 and 3 the passing poses, a pixel higher.
  const float bob = (frame % 2 == 1) ? -1.0f : 0.0f;
  // Frames 0 to 3 give 1, 0, -1, 0. Legs, arms, tail and the swaying hems take their offset from
  // this one value, which keeps them in step.
  const int stride = frame == 0 ? 1 : (frame == 2 ? -1 : 0);
  const float by = 16.0f + bob;  // top of the torso
  // Cape and tail behind everything.
  if (o.cape && dir != kUp) {
    Canvas cp = c.Layer();
    if (dir == kDown)
      cp.Rect(10, by, 22, by + 11, r.cape, Flat(1));
    else
      cp.Polygon(
          {{17, by}, {22, by + 1}, {24 + static_cast<float>(stride), by + 12}, {17, by + 11}},
          r.cape, CylX(0));
    c.Over(cp, true);
  }
  // Facing up matches neither branch, so the layer stays empty and Over leaves the figure as it
  // is.
  if (o.tail) {
    Canvas t = c.Layer();
    const float sway = static_cast<float>(stride);
    if (dir == kLeft)
      t.Line(20, by + 7, 26 + sway, by + 2, 2, r.hair, Flat(2));
    else if (dir == kDown)
      t.Line(20, by + 8, 24 + sway, by + 4, 2, r.hair, Flat(1));
    c.Over(t, true);
  }
  // Legs.
  Canvas legs = c.Layer();
  if (!o.robe) {
    if (dir == kLeft) {
      // At stride 1, f is 2.5: one leg runs from x 12.5 to 11.5, the other from 19.5 to 20.5. At
      // stride -1 they cross over. Both share a layer without an outline between them, so the
      // darker level of the second one tells them apart.
      const float f = 2.5f * static_cast<float>(stride);
      legs.Line(15 - f, by + 8, 15 - f * 1.4f, by + 13, 3, r.leg, Flat(2));
      legs.Line(17 + f, by + 8, 17 + f * 1.4f, by + 13, 3, r.leg, Flat(1));
    } else {
      // Seen from the front or behind, a step is a lifted foot: stride 1 shortens the leg on the
      // left of the picture by a pixel, stride -1 the other.
      const float l = stride > 0 ? 1.0f : 0.0f, rr = stride < 0 ? 1.0f : 0.0f;
      legs.Rect(12, by + 7, 15.5f, by + 13 - l, r.leg, Flat(2));
      legs.Rect(16.5f, by + 7, 20, by + 13 - rr, r.leg, Flat(1));
    }
  }
  c.Over(legs, true);
  // Boots have a layer of their own, so an outline separates them from the legs.
  Canvas boots = c.Layer();
  if (!o.robe) {
    if (dir == kLeft) {
      const float f = 2.5f * static_cast<float>(stride);
      // f * 1.4f is the shift of the leg's lower end, 3.5 pixels at full stride. The two must
      // change together or the foot leaves the leg.
      boots.Rect(12 - f * 1.4f, by + 12, 16.5f - f * 1.4f, by + 14, r.boot, Flat(2));
      boots.Rect(15 + f * 1.4f, by + 12, 19.5f + f * 1.4f, by + 14, r.boot, Flat(1));
    } else {
      // The same lift as for the legs, so each boot rises with its leg.
      const float l = stride > 0 ? 1.0f : 0.0f, rr = stride < 0 ? 1.0f : 0.0f;
      boots.Rect(11.5f, by + 12 - l, 15.5f, by + 14 - l, r.boot, Flat(2));
      boots.Rect(16.5f, by + 12 - rr, 20.5f, by + 14 - rr, r.boot, Flat(1));
    }
  }
  c.Over(boots, true);
  // Torso (a robe reaches the ground and sways).
  Canvas body = c.Layer();
  // A robe stands in for the legs and boots, whose layers stayed empty. It ends at by + 14, level
  // with the soles, and its hem moves only in profile.
  if (o.robe) {
    const float sway = static_cast<float>(stride) * 0.8f;
    if (dir == kLeft)
      body.Polygon({{12, by}, {20, by}, {21 + sway, by + 14}, {11 + sway, by + 14}}, r.top,
                   CylX(0));
    else
      body.Polygon({{11, by}, {21, by}, {23, by + 14}, {9, by + 14}}, r.top, CylX(0));
  } else if (dir == kLeft) {
    body.Rect(12, by, 20, by + 8, r.top, CylX(0));
  } else {
    // The torso ends a pixel below the top of the legs and covers the joint.
    body.Rect(11, by, 21, by + 8, r.top, CylX(0));
  }
  c.Over(body, true);
  // Trim: a belt, or the edge of the robe.
  Canvas trim = c.Layer();
  // The belt comes out one row high: with by at 16 it spans 22 to 23.2, and of the pixel centres
  // only 22.5 lies inside.
  if (dir == kLeft)
    trim.Rect(12, by + 6, 20, by + 7.2f, r.topTrim, Flat(2));
  else
    trim.Rect(11, by + 6, 21, by + 7.2f, r.topTrim, Flat(2));
  if (o.robe && dir == kDown) trim.Rect(15.5f, by, 16.5f, by + 14, r.topTrim, Flat(3));
  if (o.armor && dir == kDown) trim.Rect(13, by + 1, 19, by + 3, r.topTrim, Flat(3));
  // The trim lies on the torso; an outline would put dark pixels on both sides of a line that is
  // itself one pixel wide.
  c.Over(trim, false);
  if (o.cape && dir == kUp) {
    Canvas cp = c.Layer();
    // The cape is made 2 pixels longer over a robe, so that it keeps pace with the longer hem.
    cp.Rect(10, by, 22, by + 11 + (o.robe ? 2.0f : 0.0f), r.cape, CylX(0));
    c.Over(cp, true);
  }
  // Arms swing against the legs; the weapon is held in the lower hand.
  Canvas arms = c.Layer();
  const float swing = static_cast<float>(stride);
  if (dir == kLeft) {
    // In profile only the near arm is drawn. At stride 1 the hand is at x 13.5, at stride -1 at
    // 18.5.
    arms.Line(16, by + 1, 16 - swing * 2.5f, by + 6, 2.6f, r.top, Flat(3));
    arms.Ellipse(16 - swing * 2.5f, by + 7, 1.5f, 1.5f, r.skin, Flat(2));
  } else {
    // The arms stay in their columns and change length: when one hand drops a pixel, the other
    // rises by one.
    arms.Line(9.8f, by + 1, 9.8f, by + 6 + swing, 2.6f, r.top, Flat(3));
    arms.Line(22.2f, by + 1, 22.2f, by + 6 - swing, 2.6f, r.top, Flat(1));
    arms.Ellipse(9.8f, by + 7 + swing, 1.4f, 1.4f, r.skin, Flat(2));
    arms.Ellipse(22.2f, by + 7 - swing, 1.4f, 1.4f, r.skin, Flat(2));
  }
  // The figure holds its weapon in the same hand in both views, which is at x 9.8 from the front
  // and 22.2 from behind. The coordinates repeat those of the hand ellipses above; if they differ,
  // the weapon floats beside the hand. Drawn before the arms, the weapon ends up behind the hand.
  if (dir == kUp) {
    DrawWeapon(c, o, r, 22.2f, by + 7 - swing, true);
  }
  // In profile the weapon passes behind the head.
  if (dir == kLeft) DrawWeapon(c, o, r, 16 - swing * 2.5f, by + 7, false);
  c.Over(arms, true);
  DrawHead(c, o, r, dir, bob);
  // From the front the weapon is closest to the viewer, so it goes over arms and head.
  if (dir == kDown) DrawWeapon(c, o, r, 9.8f, by + 7 + swing, false);
  Image img = c.Render(true);
  // The glow fills transparent pixels only, so it needs the rendered picture with its outline
  // already in place.
  if (o.aura) AddGlow(img, Hsv(o.eyeHue >= 0 ? o.eyeHue : 45.0f, 0.6f, 1.0f), 1);
  return img;
}

// ---- portraits ----------------------------------------------------------------------------

Image DrawPortrait(const Outfit& o) {
  // The 32x32 front view, drawn again at twice the size from the same parts would blur the
  // pixel look; instead the head and shoulders are drawn on a 64x64 canvas directly.
  Canvas c(64, 64);
  // Built back to front like a walk frame, but with fixed coordinates, as there is one view and no
  // bob. Gear, tail, robe and the aura's glow are not drawn here.
  const Ramps r = AddRamps(c, o);
  // The background takes the hue opposite the torso, muted, so the body stands out from it.
  const int bg = c.AddRamp(MakeRamp(o.topHue + 180.0f, 0.35f, 0.42f));
  Canvas back = c.Layer();
  back.Rect(0, 0, 64, 64, bg, Flat(2));
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      // d is a squared distance, so 300, 900 and 1900 are circles of about 17, 30 and 44 pixels
      // around (24, 18). The bright spot lies towards the top left, like the light on the shapes;
      // the corner (63, 63) gives 3546 and level 0.
      const int d = (x - 24) * (x - 24) + (y - 18) * (y - 18);
      int level = d < 300 ? 3 : (d < 900 ? 2 : (d < 1900 ? 1 : 0));
      back.Plot(x, y, bg, level);
    }
  c.Over(back, false);
  const bool horse = o.hat == Hat::HorseHead;
  if (o.cape) {
    Canvas cp = c.Layer();
    // Centred below the canvas, so only the top of the ellipse shows, as shoulders. The torso
    // below uses the same trick with smaller radii, which leaves a rim of cape around it.
    cp.Ellipse(32, 66, 30, 18, r.cape, Sphere(0));
    c.Over(cp, true);
  }
  if (o.hairStyle == 1 && !horse) {
    Canvas bh = c.Layer();
    bh.Rect(15, 22, 49, 56, r.hair, CylX(0));
    c.Over(bh, true);
  }
  Canvas body = c.Layer();
  body.Ellipse(32, 66, 24, 16, r.top, Sphere(0));
  c.Over(body, true);
  Canvas collar = c.Layer();
  collar.Polygon({{24, 50}, {40, 50}, {32, 60}}, r.topTrim, Flat(3));
  c.Over(collar, true);
  Canvas neck = c.Layer();
  // The offset of -1 darkens the neck as if in the shadow of the head, which is laid over its
  // upper end next.
  neck.Rect(27, 40, 37, 52, horse ? r.horse : r.skin, CylX(-1));
  c.Over(neck, true);
  Canvas h = c.Layer();
  if (horse)
    h.Ellipse(32, 28, 12, 16, r.horse, Sphere(0));
  else
    h.Ellipse(32, 29, 14, 14, r.skin, Sphere(0));
  c.Over(h, true);
  if (horse) {
    Canvas m = c.Layer();
    m.Ellipse(32, 38, 8, 6, r.horse, Flat(3));
    m.Ellipse(28.5f, 38, 1.5f, 1.5f, r.ink, Flat(2));
    m.Ellipse(35.5f, 38, 1.5f, 1.5f, r.ink, Flat(2));
    // The muzzle and nostrils above are already symmetrical; from here on the ear and the eye are
    // drawn once and doubled.
    m.SetMirror(true);
    m.Polygon({{22, 16}, {23, 6}, {28, 14}}, r.horse, Flat(2));
    m.Rect(23, 24, 26, 28, r.ink, Flat(2));
    c.Over(m, false);
    Canvas mane = c.Layer();
    mane.Polygon({{28, 10}, {36, 10}, {38, 22}, {32, 18}, {26, 22}}, r.hair, Flat(2));
    c.Over(mane, true);
  } else {
    // Eyes: white, a coloured iris with a dark pupil and a glint; brows; a touch of blush.
    const int iris = c.AddRamp(MakeRamp(
        o.eyeHue >= 0 ? o.eyeHue : static_cast<float>((o.hairKind * 47 + 200) % 360), 0.6f, 0.75f));
    Canvas f = c.Layer();
    // One eye is described and mirrored: the white at 22 to 29 appears again at 35 to 42. The
    // order matters, as iris, pupil and the dark lid line each paint over the previous piece.
    f.SetMirror(true);
    f.Rect(22, 31, 29, 36, r.white, Flat(3));
    f.Rect(24, 30, 28, 37, iris, Flat(2));
    f.Rect(25, 32, 27, 36, r.ink, Flat(2));
    f.Rect(24, 30, 28, 31, iris, Flat(0));
    // Bald looks have no hair to match, so their brows are a darker skin tone.
    f.Rect(23, 28, 29, 29, o.hairStyle == 3 ? r.skin : r.hair, Flat(1));
    c.Over(f, false);
    Canvas glint = c.Layer();
    glint.SetMirror(true);
    glint.Rect(24, 32, 25, 33, r.white, Flat(4));
    const int blush = c.AddRamp(MakeRamp(350, 0.45f, 0.9f));
    glint.Rect(21, 38, 25, 39, blush, Flat(2));
    c.Over(glint, false);
    // Mouth and nose go straight onto the canvas: they lie on the centre line, need no mirroring
    // and should get no outline.
    c.Rect(30, 40, 34, 41, r.skin, Flat(0));
    c.Rect(31, 34, 33, 37, r.skin, Flat(1));
    if (o.beard) {
      Canvas b = c.Layer();
      b.Polygon({{20, 34}, {44, 34}, {40, 48}, {32, 52}, {24, 48}}, r.hair, Flat(3));
      // Laid after the mouth, which it covers.
      c.Over(b, true);
    }
    // Hair follows the face so that the fringe falls over the forehead. Its locks, fringe and
    // spikes share one layer and therefore one outline.
    if (o.hairStyle != 3) {
      Canvas hr = c.Layer();
      hr.Ellipse(32, 19, 15.5f, 8.5f, r.hair, Sphere(0));
      hr.Rect(16.5f, 18, 21, 36, r.hair, Flat(2));
      // The lock away from the light is a level darker.
      hr.Rect(43, 18, 47.5f, 36, r.hair, Flat(1));
      hr.Polygon({{20, 19},
                  {22, 25},
                  {25, 22},
                  {28, 26},
                  {31, 22},
                  {34, 26},
                  {37, 22},
                  {40, 26},
                  {42, 22},
                  {44, 19}},
                 r.hair, Flat(2));
      if (o.hairStyle == 2)
        hr.Polygon(
            {{18, 18}, {16, 6}, {24, 13}, {28, 3}, {33, 12}, {40, 4}, {41, 13}, {48, 8}, {46, 20}},
            r.hair, Flat(2));
      c.Over(hr, true);
    }
  }
  const int hatR = HatRamp(o, r);
  // The same hats as in DrawHead, redrawn for this size. A change to one should be matched in the
  // other, or portrait and walk frames stop agreeing.
  Canvas hat = c.Layer();
  switch (o.hat) {
    case Hat::CatEars:
      hat.SetMirror(true);
      hat.Polygon({{18, 22}, {19, 4}, {28, 15}}, hatR, Flat(2));
      // The inner ear uses the skin ramp and lies within the outer one, so it has to come second.
      hat.Polygon({{20.5f, 18}, {21, 9}, {25.5f, 15}}, r.skin, Flat(3));
      break;
    case Hat::Helmet:
      hat.Ellipse(32, 20, 17, 12, hatR, Sphere(0));
      // Cuts the dome at row 27 to leave the face open; the cheek guards come afterwards because
      // they reach down to row 44.
      for (int x = 0; x < 64; ++x)
        for (int y = 27; y < 64; ++y) hat.Erase(x, y);
      hat.Rect(15, 22, 21, 44, hatR, CylX(0));
      hat.Rect(43, 22, 49, 44, hatR, CylX(0));
      break;
    case Hat::Kabuto:
      hat.Ellipse(32, 22, 17, 12, hatR, Sphere(0));
      hat.Rect(12, 24, 52, 27, hatR, Flat(1));
      // Switched on only for the horn, as the bowl and brim are already centred.
      hat.SetMirror(true);
      hat.Polygon({{22, 14}, {16, 0}, {28, 12}}, r.gold, Flat(3));
      break;
    case Hat::Pointed:
      hat.Polygon({{14, 22}, {50, 22}, {38, 4}, {48, 0}, {30, 2}}, hatR, CylX(0));
      hat.Ellipse(32, 22, 22, 4, hatR, Flat(1));
      break;
    case Hat::Circlet:
      hat.Rect(18, 20, 46, 23, hatR, Flat(3));
      break;
    case Hat::Crown:
      hat.Polygon({{20, 20}, {18, 6}, {25, 13}, {32, 3}, {39, 13}, {46, 6}, {44, 20}}, hatR,
                  Flat(3));
      break;
    case Hat::Hood:
      hat.Ellipse(32, 27, 19, 20, hatR, Sphere(0));
      // Ramp 0 cuts the opening out of the hood's own layer, so the face already on the canvas
      // shows through.
      hat.Ellipse(32, 32, 12, 13, 0);
      break;
    case Hat::Bandana:
      hat.Ellipse(32, 21, 16, 9, hatR, Sphere(0));
      for (int x = 0; x < 64; ++x)
        for (int y = 25; y < 64; ++y) hat.Erase(x, y);
      break;
    case Hat::Horns:
      hat.SetMirror(true);
      hat.Polygon({{22, 16}, {12, 2}, {27, 12}}, hatR, Flat(3));
      break;
    case Hat::Halo:
      hat.Ring(32, 8, 11, 3.5f, 1.6f, hatR, Flat(4));
      break;
    case Hat::Turban:
      hat.Ellipse(32, 19, 17, 11, hatR, Sphere(0));
      hat.Ellipse(32, 15, 3.5f, 3.5f, r.glass, Sphere(0));
      break;
    case Hat::Cap:
      hat.Ellipse(32, 20, 16, 9, hatR, Sphere(0));
      // Clears the lower half of the cap before the peak is added across the cut.
      for (int x = 0; x < 64; ++x)
        for (int y = 22; y < 64; ++y) hat.Erase(x, y);
      hat.Rect(18, 21, 46, 24, hatR, Flat(1));
      break;
    default:
      break;
  }
  c.Over(hat, true);
  // This runs after the hood is merged, so only skin and hair still visible inside the opening get
  // darker. Eyes keep their levels, since they use other ramps, and Tint leaves outlines alone.
  if (o.hat == Hat::Hood) {
    // The hood shades the face.
    for (int y = 14; y < 46; ++y)
      for (int x = 18; x < 46; ++x)
        if (c.RampAt(x, y) == r.skin || c.RampAt(x, y) == r.hair) c.Tint(x, y, -1);
  }
  // The background fills every pixel, so an outer outline would find no empty cell to go into.
  return c.Render(false);
}

// ---- names --------------------------------------------------------------------------------

constexpr std::array<const char*, 6> kFaces = {"profile_cat",   "profile_boy", "profile_wizard",
                                               "profile_noble", "profile_equ", "profile_naked"};
// Runs parallel to kFaces and holds positions in kLooks: profile_equ is entry 4 and leads to look
// 8, Equ. Reordering kLooks without changing this gives a portrait the wrong look.
constexpr std::array<int, 6> kFaceLooks = {0, 1, 2, 3, 8, 9};

// The result of reading a name. outfit points into the constant tables above and is null only when
// kind is None.
struct Parsed {
  enum Kind { None, Walk, Portrait, Npc } kind = None;
  const Outfit* outfit = nullptr;
  Dir dir = kDown;
  int frame = 0;
};

// Decides both what this family knows and what gets drawn, so the two can't disagree. Matching is
// exact and case-sensitive, and a name that fits no pattern falls through to the end.
Parsed Parse(std::string_view name) {
  for (size_t i = 0; i < kFaces.size(); ++i)
    if (name == kFaces[i])
      return {Parsed::Portrait, &kLooks[static_cast<size_t>(kFaceLooks[i])], kDown, 0};
  // A town figure has a single picture, facing down in frame 0.
  for (const Outfit& o : kNpcs)
    if (name == o.name) return {Parsed::Npc, &o, kDown, 0};
  int n = 0;
  // walk_skin<n>_<ff>: ff = direction * 4 + frame.
  if (StartsWith(name, "walk_skin") && name.size() == 13 && name[10] == '_' &&
      ParseInt(name.substr(9, 1), n) && n >= 1 && n <= 9) {
    int ff = 0;
    // walk_skin3_07 gives n = 3 and ff = 7: look 12, which is Skin3, facing left (7 / 4 = 1) in
    // frame 3. The offset 9 + n relies on Skin1 standing at position 10 in kLooks.
    if (ParseInt(name.substr(11, 2), ff) && ff < 16)
      return {Parsed::Walk, &kLooks[static_cast<size_t>(9 + n)], static_cast<Dir>(ff / 4), ff % 4};
  }
  for (const Outfit& o : kLooks) {
    const std::string_view look = o.name;
    // Requiring the underscore right after the look keeps Cat from claiming Cat2_down_0, where a 2
    // stands in that place. The size check comes first, so the index is in range.
    if (!StartsWith(name, look) || name.size() <= look.size() || name[look.size()] != '_') continue;
    const std::string_view rest = name.substr(look.size() + 1);
    for (size_t d = 0; d < kDirNames.size(); ++d) {
      const std::string_view dn = kDirNames[d];
      // The length must fit exactly: direction, underscore and one digit from 0 to 3. Checking it
      // first also makes the index after the direction valid.
      if (rest.size() == dn.size() + 2 && StartsWith(rest, dn) && rest[dn.size()] == '_' &&
          rest.back() >= '0' && rest.back() <= '3')
        return {Parsed::Walk, &o, static_cast<Dir>(d), rest.back() - '0'};
    }
  }
  // An empty result has kind None, which Knows turns into false.
  return {};
}

bool Knows(std::string_view name) { return Parse(name).kind != Parsed::None; }

// The name must have passed Knows; for an unknown one outfit would be null and is dereferenced
// here. Town figures take the DrawFigure path as well.
Image Draw(std::string_view name) {
  const Parsed p = Parse(name);
  if (p.kind == Parsed::Portrait) return DrawPortrait(*p.outfit);
  return DrawFigure(*p.outfit, p.dir, p.frame);
}

// Names are put together from the same tables that Parse reads, so a new row in kLooks or kNpcs
// shows up here without further work. The counts written into the descriptions have to be updated
// by hand.
void List(std::vector<SpriteFamily>& out) {
  SpriteFamily walk{
      "walk", "Walk cycles <Look>_<down|left|right|up>_<0-3> of the 19 looks", {}, 16};
  // 19 looks, 4 directions and 4 frames make 304 names.
  for (const Outfit& o : kLooks)
    for (const char* d : kDirNames)
      for (int f = 0; f < 4; ++f)
        walk.names.push_back(std::string(o.name) + "_" + d + "_" + std::to_string(f));
  out.push_back(std::move(walk));
  SpriteFamily looks{"looks", "The 19 looks facing down, first frame", {}, 10};
  for (const Outfit& o : kLooks) looks.names.push_back(std::string(o.name) + "_down_0");
  out.push_back(std::move(looks));
  SpriteFamily skins{"skins", "Skin pictures walk_skin1_02..walk_skin9_02", {}, 9};
  // The ending 02 means direction 0 and frame 2: facing down, in the second stride.
  for (int n = 1; n <= 9; ++n) skins.names.push_back("walk_skin" + std::to_string(n) + "_02");
  out.push_back(std::move(skins));
  SpriteFamily faces{"portraits", "Character portraits (64x64)", {}, 6};
  for (const char* f : kFaces) faces.names.push_back(f);
  out.push_back(std::move(faces));
  SpriteFamily npcs{"npcs", "Town people npc_<name>, one per NPC trigger", {}, 8};
  for (const Outfit& o : kNpcs) npcs.names.push_back(o.name);
  out.push_back(std::move(npcs));
}

}  // namespace

// The functions are local to this file and reached only through this table. Its extern declaration
// in art_detail.h is what makes the constant visible to other files.
const Drawer kCharacterDrawer = {Knows, Draw, List};

}  // namespace mk::art
