// Map tiles ("tile_<kind>_<v>", 32x32, seamless), battle backdrops (the BattleBG names,
// 480x270) and the field pickups (boxes, crystal, coin, ruby, chest).
#include <algorithm>
#include <array>

#include "engine/art/art_detail.h"
#include "engine/art/noise.h"
#include "engine/numeric.h"

namespace mk::art {
namespace {

// ---- tiles --------------------------------------------------------------------------------
// Names are "tile_<tileset>_<kind>" as the maps ask for them, with "_<v>" (0-3) for variants
// (water, shallows and lava variants are animation frames). The tileset picks a theme.

constexpr std::array<const char*, 27> kKinds = {
    "grass", "path",  "dirt",    "sand",   "snow",   "ice",      "stone",   "floor",  "carpet",
    "ash",   "brush", "flowers", "bridge", "planks", "shallows", "door",    "water",  "lava",
    "chasm", "wall",  "tree",    "rock",   "roof",   "fence",    "crystal", "pillar", "grave"};

// Hue is in degrees and s and v are fractions from 0 to 1. The order matches the arguments of
// MakeRamp and Hsv, and the theme table fills it by position.
struct Hsv3 {
  float h, s, v;
};
// The rows of kThemes are written without field names, so moving or inserting a member here shifts
// the meaning of each later value in all nine rows.
struct Theme {
  const char* name;
  Hsv3 grass, dirt, sand, stone, water, leaf, floor, wall, roof, crystal;
  // The numbers are indices into kKinds, and Ground switches on the same ones, so reordering
  // kKinds means changing this column and Ground together.
  int base;   // kind under standing objects: 0 grass, 3 sand, 4 snow, 9 ash, 7 floor
  int trees;  // 0 round, 1 pine, 2 snowy pine, 3 dead
};

// The position of a row is its identity: ThemeOf returns 0 for meadow up to 8 for marsh. Add new
// themes at the end, or renumber kSets to match.
constexpr std::array<Theme, 9> kThemes = {{
    {"meadow",
     {105, .55f, .62f},
     {32, .42f, .6f},
     {45, .35f, .86f},
     {220, .08f, .62f},
     {205, .65f, .72f},
     {115, .6f, .5f},
     {30, .18f, .5f},
     {225, .12f, .58f},
     {5, .6f, .55f},
     {190, .6f, .9f},
     0,
     0},
    {"forest",
     {120, .55f, .45f},
     {28, .45f, .45f},
     {45, .3f, .75f},
     {150, .1f, .45f},
     {190, .55f, .5f},
     {135, .6f, .36f},
     {30, .2f, .4f},
     {140, .1f, .42f},
     {20, .5f, .45f},
     {110, .6f, .85f},
     0,
     1},
    {"desert",
     {70, .4f, .6f},
     {25, .55f, .6f},
     {40, .45f, .85f},
     {20, .3f, .62f},
     {190, .55f, .7f},
     {90, .5f, .5f},
     {35, .3f, .6f},
     {28, .35f, .62f},
     {15, .55f, .55f},
     {30, .7f, .95f},
     3,
     0},
    {"frozen",
     {160, .15f, .8f},
     {210, .1f, .7f},
     {45, .15f, .85f},
     {215, .12f, .7f},
     {200, .55f, .65f},
     {170, .35f, .42f},
     {210, .12f, .7f},
     {210, .15f, .68f},
     {215, .35f, .5f},
     {195, .5f, .95f},
     4,
     2},
    {"volcanic",
     {10, .3f, .3f},
     {10, .35f, .3f},
     {25, .3f, .45f},
     {0, .12f, .3f},
     {280, .3f, .32f},
     {30, .3f, .3f},
     {5, .2f, .3f},
     {0, .2f, .28f},
     {355, .5f, .35f},
     {15, .8f, .95f},
     9,
     3},
    {"dungeon",
     {120, .3f, .35f},
     {30, .2f, .35f},
     {40, .25f, .55f},
     {230, .08f, .45f},
     {220, .45f, .42f},
     {130, .4f, .3f},
     {32, .16f, .5f},
     {235, .22f, .25f},
     {240, .2f, .35f},
     {200, .6f, .9f},
     7,
     1},
    {"abyss",
     {280, .3f, .3f},
     {270, .2f, .28f},
     {270, .15f, .45f},
     {270, .2f, .3f},
     {285, .5f, .38f},
     {290, .4f, .3f},
     {270, .25f, .28f},
     {270, .3f, .22f},
     {280, .4f, .3f},
     {290, .6f, .95f},
     7,
     3},
    {"graveyard",
     {90, .25f, .4f},
     {30, .25f, .35f},
     {40, .2f, .6f},
     {220, .08f, .5f},
     {200, .35f, .4f},
     {100, .3f, .3f},
     {220, .1f, .4f},
     {230, .1f, .4f},
     {260, .2f, .35f},
     {160, .5f, .85f},
     0,
     3},
    {"marsh",
     {85, .45f, .42f},
     {40, .4f, .35f},
     {50, .3f, .6f},
     {100, .12f, .42f},
     {110, .4f, .4f},
     {100, .5f, .35f},
     {40, .25f, .4f},
     {90, .15f, .4f},
     {30, .4f, .4f},
     {80, .6f, .85f},
     0,
     1},
}};

// Maps a tileset name to a row of kThemes through a linear search of kSets. The name field of
// Theme plays no part, so a tileset called "meadow" is not matched to row 0 by name but goes
// through the hash below.
int ThemeOf(std::string_view tileset) {
  static constexpr std::pair<std::string_view, int> kSets[] = {
      {"town", 0},      {"garden", 0},    {"riverland", 0}, {"steppe", 0}, {"lake", 0},
      {"shore", 0},     {"outpost", 0},   {"docks", 0},     {"grove", 1},  {"forest", 1},
      {"hollow", 1},    {"toadstool", 1}, {"marsh", 8},     {"desert", 2}, {"crags", 2},
      {"quarry", 2},    {"cliffs", 2},    {"pass", 2},      {"frozen", 3}, {"blizzard", 3},
      {"glacier", 3},   {"caldera", 4},   {"devils", 4},    {"wrecks", 4}, {"ashwood", 4},
      {"dungeon", 5},   {"cave", 5},      {"mine", 5},      {"depths", 5}, {"labyrinth", 5},
      {"tower", 5},     {"citadel", 5},   {"temple", 5},    {"abyss", 6},  {"mirror", 6},
      {"graveyard", 7},
  };
  for (const auto& [n, t] : kSets)
    if (n == tileset) return t;
  // An unlisted tileset still gets a theme, the same one for the same name. The modulo keeps the
  // result within 0 to 8, and because it depends on the table size, adding a theme can change the
  // look of unlisted tilesets.
  return static_cast<int>(HashName(tileset) % kThemes.size());
}

// Fills every pixel from a ramp level chosen by a wrapped noise, so tiles meet seamlessly.
void Texture(Canvas& c, int ramp, uint32_t seed, int light, int dark) {
  // light and dark are percentages of clumps. With light 8 and dark 10, a hash of 0 to 7 gives
  // level 3, 90 to 99 gives level 1, and the rest stay at 2. Their sum should stay at or below
  // 100, since the light test comes first and would win an overlap.
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      // Clumps of two by two pixels, wrapping at the tile edge, with a few single specks.
      const uint32_t h = Hash2((x / 2) % 16, (y / 2) % 16, seed) % 100;
      // The shifted seed makes the specks independent of the clumps, otherwise both would follow
      // the same hash values.
      const uint32_t fine = Hash2(x, y, seed + 1) % 100;
      int level = 2;
      if (static_cast<int>(h) < light)
        level = 3;
      else if (static_cast<int>(h) >= 100 - dark)
        level = 1;
      // Comes after the clump choice so that a speck also shows inside a light clump.
      if (fine < 3) level = 1;
      c.Plot(x, y, ramp, level);
    }
}

// The index returned is meaningful for the canvas it was added to, and it is what Plot, Stroke and
// the shape calls take as their ramp.
int RampOf(Canvas& c, Hsv3 v) { return c.AddRamp(MakeRamp(v.h, v.s, v.v)); }

// A cast shadow darkens the ground under it; tiles stay fully opaque.
void GroundShadow(Canvas& c, float cx, float cy, float rx, float ry) {
  // Callers run this after the ground is painted and before the object's layer is put on top, so
  // the tint falls on the ground and leaves the object alone.
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      // Adding 0.5 measures from the pixel's centre. Dividing by the radii turns the ellipse into
      // a unit circle, so the test below is a plain distance check.
      const float u = (static_cast<float>(x) + 0.5f - cx) / rx,
                  v = (static_cast<float>(y) + 0.5f - cy) / ry;
      if (u * u + v * v <= 1.0f) c.Tint(x, y, -1);
    }
}

void Ground(Canvas& c, const Theme& t, int kind, uint32_t seed, ArtRng& r);

void Grass(Canvas& c, const Theme& t, uint32_t seed, ArtRng& r) {
  const int g = RampOf(c, t.grass);
  Texture(c, g, seed, 8, 10);
  // Each tuft is a bright tip with two lighter blades and a dark root below it. The ranges leave
  // room for the offsets of one pixel to each side and one down, so no tuft is cut by the tile
  // edge.
  for (int i = 0; i < 5; ++i) {
    const int x = r.Range(2, 29), y = r.Range(3, 30);
    c.Plot(x, y, g, 4);
    c.Plot(x - 1, y + 1, g, 3);
    c.Plot(x + 1, y + 1, g, 3);
    c.Plot(x, y + 1, g, 1);
  }
}

// Paints a whole opaque ground for one kKinds index. DrawTile uses it both for the plain ground
// kinds and for the surface beneath objects. An index without its own case gets the flagstones,
// which is how floor (7) is drawn.
void Ground(Canvas& c, const Theme& t, int kind, uint32_t seed, ArtRng& r) {
  switch (kind) {
    case 0:
      Grass(c, t, seed, r);
      break;
    case 3:
      Texture(c, RampOf(c, t.sand), seed, 10, 8);
      break;
    case 4:
      Texture(c, c.AddRamp(MakeRamp(210, 0.08f, 0.95f)), seed, 6, 4);
      break;
    case 9: {
      const int a = c.AddRamp(MakeRamp(t.stone.h, 0.06f, 0.38f));
      Texture(c, a, seed, 6, 12);
      for (int i = 0; i < 2; ++i)
        c.Plot(r.Range(2, 30), r.Range(2, 30), c.AddRamp(MakeRamp(20, 0.9f, 0.95f)), 3);
      break;
    }
    default: {
      // Flagstones.
      const int f = RampOf(c, t.floor);
      for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
          // Slabs are 16 by 16 and the second row is shifted by half a slab. At y = 20 the row is
          // 1 and off is 8, so x = 8 gives bx = 0, a joint. Since 32 holds two whole slabs each
          // way, the pattern carries on across neighbouring tiles.
          const int row = y / 16, off = (row % 2) * 8;
          const int bx = (x + off) % 16, by = y % 16;
          int level = 2;
          if (bx == 0 || by == 15)
            level = 0;
          else if (by == 0 || bx == 1)
            level = 3;
          else if (Hash2(x, y, seed) % 100 < 8)
            level = 1;
          c.Plot(x, y, f, level);
        }
      break;
    }
  }
}

// Draws one animation frame of a liquid, with v as the frame number. The wave lines depend on
// position and v alone; seed matters just for the lava crust.
void Waves(Canvas& c, int ramp, int v, uint32_t seed, bool lava, bool shallow) {
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      // Each frame slides the pattern by 8 pixels, so four frames cover the 32 pixels of the tile
      // and the step from frame 3 back to 0 is the same size as the others.
      const int sx = (x + v * 8) % 32;
      // Each band of 8 rows starts 11 pixels further along, which gives offsets of 0, 11, 6 and 1
      // modulo 16 and keeps the crests from lining up in columns.
      const int wave = (sx + (y / 8) * 11) % 16;
      int level = shallow ? 3 : 2;
      // Within a band, row 3 carries the crest, row 2 a shorter highlight on top of it, and row 6
      // a dark trough half a period away. Shallow water is one level brighter in its body, crest
      // and trough.
      if (wave < 5 && y % 8 == 3) level = shallow ? 4 : 3;
      if (wave >= 1 && wave < 4 && y % 8 == 2) level = 4;
      if (wave >= 8 && wave < 12 && y % 8 == 6) level = shallow ? 2 : 1;
      // Dark crust in blocks of three by three pixels, on about 12 percent of them. It is tested
      // last so that it covers the crests, and it uses sx so that it drifts along with them.
      if (lava && Hash2((sx / 3) % 11, (y / 3) % 11, seed) % 100 < 12) level = 0;
      c.Plot(x, y, ramp, level);
    }
}

void Bricks(Canvas& c, int ramp, uint32_t seed) {
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      // Bricks are 16 by 8 and odd rows shift by 8. Four rows fit in a tile, so the alternation
      // continues into the tile below. At y = 10 the row is 1, so the upright joints fall at x = 8
      // and x = 24.
      const int row = y / 8, off = (row % 2) * 8;
      const int bx = (x + off) % 16, by = y % 8;
      int level = 2;
      if (bx == 0 || by == 7)
        level = 0;
      else if (by == 0 || bx == 1)
        level = 3;
      else if (Hash2(x, y, seed) % 100 < 10)
        level = 1;
      c.Plot(x, y, ramp, level);
    }
}

void Planks(Canvas& c, int ramp, uint32_t seed, bool vertical) {
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      // a runs across the boards and b along them, so a single set of rules serves both
      // directions.
      const int a = vertical ? x : y, b = vertical ? y : x;
      int level = (a % 8 == 7) ? 0 : ((a % 8 == 0) ? 3 : 2);
      if (Hash2(x, y, seed) % 100 < 6) level = 1;
      // Gives each 8-pixel board one end joint, staggered from board to board: at b = 0, 21, 10
      // and 31 for boards 0 to 3. The test on a leaves the dark gap between boards as it is.
      if ((b + (a / 8) * 11) % 32 == 0 && a % 8 != 7) level = 0;
      c.Plot(x, y, ramp, level);
    }
}

// Turns a parsed name into a 32 by 32 image. Ground and surface kinds fill the canvas directly;
// the last branch first paints the theme's base ground and then lays the object over it in layers.
// kind must be a valid index into kKinds, which ParseTile guarantees.
Image DrawTile(std::string_view tileset, int kind, int v) {
  const Theme& t = kThemes[static_cast<size_t>(ThemeOf(tileset))];
  Canvas c(32, 32);
  // Built from the tileset, kind and variant alone, so a given name gives the same tile each time
  // while variants differ. The arithmetic is unsigned, where overflow wraps in a defined way.
  const uint32_t seed = static_cast<uint32_t>(HashName(tileset)) * 31u +
                        static_cast<uint32_t>(kind) * 7919u + static_cast<uint32_t>(v) * 104729u;
  ArtRng r(seed);
  const std::string_view k = kKinds[static_cast<size_t>(kind)];
  // Objects stand on the theme's usual ground.
  auto base = [&] { Ground(c, t, t.base, seed, r); };
  if (k == "grass")
    Ground(c, t, 0, seed, r);
  else if (k == "sand")
    Ground(c, t, 3, seed, r);
  else if (k == "snow")
    Ground(c, t, 4, seed, r);
  else if (k == "ash")
    Ground(c, t, 9, seed, r);
  else if (k == "floor")
    Ground(c, t, 7, seed, r);
  else if (k == "path" || k == "dirt") {
    const Hsv3 d = t.dirt;
    // A path is the theme's dirt made brighter, so the two belong together: meadow dirt has a
    // value of 0.6 and its path 0.72. The cap keeps the value within range for bright themes.
    const int ramp = c.AddRamp(MakeRamp(d.h, d.s, k == "path" ? std::min(1.0f, d.v + 0.12f) : d.v));
    Texture(c, ramp, seed, 10, 12);
    for (int i = 0; i < 4; ++i) {
      const int x = r.Range(3, 29), y = r.Range(3, 29);
      c.Plot(x, y, ramp, 0);
      c.Plot(x + 1, y, ramp, 1);
      c.Plot(x, y - 1, ramp, 4);
    }
  } else if (k == "ice") {
    const int ramp = c.AddRamp(MakeRamp(195, 0.35f, 0.9f));
    Texture(c, ramp, seed, 6, 6);
    for (int i = 0; i < 2; ++i) {
      const int x = r.Range(4, 24), y = r.Range(4, 24);
      c.Stroke(x, y, x + 6, y + 4, ramp, 4);
      c.Stroke(x + 6, y + 4, x + 9, y + 3, ramp, 1);
    }
  } else if (k == "stone") {
    // Cobbles: rounded stones with dark joints.
    const int ramp = RampOf(c, t.stone);
    // The darkest level goes down first. The cobbles do not cover their 8-pixel cells completely,
    // and what remains visible between them becomes the joints.
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) c.Plot(x, y, ramp, 0);
    for (int cy = 0; cy < 4; ++cy)
      for (int cx = 0; cx < 4; ++cx) {
        const float ox = static_cast<float>(cx * 8 + (cy % 2) * 4), oy = static_cast<float>(cy * 8);
        // Draws each cobble again one tile width to either side, so one that crosses an edge
        // reappears on the other. In odd rows the last cobble is centred at x = 32, and its copy
        // at x = 0 supplies the half missing on the left.
        for (float dx : {0.0f, 32.0f, -32.0f}) {
          Canvas cob = c.Layer();
          cob.Ellipse(ox + 4 + dx, oy + 4, 3.6f, 3.3f, ramp, Sphere(0));
          c.Over(cob, false);
        }
      }
  } else if (k == "carpet") {
    const int red = c.AddRamp(MakeRamp(352, 0.65f, 0.5f));
    const int gold = c.AddRamp(ramps::Gold());
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) c.Plot(x, y, red, ((x / 4 + y / 4) % 2 == 0) ? 2 : 1);
    // The gold bands run along the top and bottom edges only, across the full width, so carpet
    // tiles placed side by side form one continuous runner.
    for (int x = 0; x < 32; ++x)
      for (int y : {1, 2, 29, 30}) c.Plot(x, y, gold, y == 1 || y == 29 ? 3 : 1);
  } else if (k == "planks") {
    Planks(c, c.AddRamp(ramps::Wood()), seed, false);
  } else if (k == "water" || k == "shallows" || k == "lava") {
    const bool lava = k == "lava", shallow = k == "shallows";
    const Hsv3 w = t.water;
    // Shallows are the theme's water with less saturation and more brightness. In meadow,
    // saturation goes from 0.65 to 0.39 and value from 0.72 to 0.87.
    const int ramp = lava ? c.AddRamp(MakeRamp(14, 0.9f, 0.9f))
                          : c.AddRamp(MakeRamp(w.h, shallow ? w.s * 0.6f : w.s,
                                               shallow ? std::min(1.0f, w.v + 0.15f) : w.v));
    // Takes the variant's share back out of the seed, so all frames pass the same value and the
    // lava crust moves instead of being reshuffled. The unsigned subtraction undoes the addition
    // exactly, even after wrapping.
    Waves(c, ramp, v, seed - static_cast<uint32_t>(v) * 104729u, lava, shallow);
    if (shallow) {
      const int sand = RampOf(c, t.sand);
      for (int i = 0; i < 5; ++i) {
        const int x = r.Range(0, 28), y = r.Range(2, 30);
        c.Plot(x, y, sand, 2);
        c.Plot(x + 1, y, sand, 3);
      }
    }
  } else if (k == "bridge") {
    // A deck of planks laid across the way, rails along both sides, water showing beyond.
    Waves(c, c.AddRamp(MakeRamp(t.water.h, t.water.s, t.water.v)), 0, seed, false, false);
    const int plank = c.AddRamp(ramps::Wood());
    // The deck needs its own layer because its edges are erased again: rows 0 to 5 and 26 to 31
    // are cleared there, and the water already on the main canvas shows through.
    Canvas deck = c.Layer();
    Planks(deck, plank, seed, true);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x)
        if (y < 6 || y >= 26) deck.Erase(x, y);
    c.Over(deck, true);
    // The rails go on after the deck is merged, just outside its remaining rows 6 to 25, so the
    // erasing cannot remove them.
    Canvas rails = c.Layer();
    rails.Rect(0, 4, 32, 6, plank, Flat(3));
    rails.Rect(0, 26, 32, 28, plank, Flat(1));
    c.Over(rails, false);
  } else if (k == "chasm") {
    const int dark = c.AddRamp(MakeRamp(260, 0.4f, 0.1f));
    Texture(c, dark, seed, 2, 0);
    // The rim is drawn along the top edge only, as a light row above a darker one, so the drop
    // reads as starting right below the ground to the north.
    const int rim = RampOf(c, t.stone);
    for (int x = 0; x < 32; ++x) {
      c.Plot(x, 0, rim, 3);
      c.Plot(x, 1, rim, 1);
    }
  } else if (k == "wall" || k == "door") {
    // A door starts as a wall. The brick courses depend on pixel position alone, so they line up
    // with wall tiles beside it; only the specks differ, through the seed.
    Bricks(c, RampOf(c, t.wall), seed);
    if (k == "door") {
      const int wood = c.AddRamp(ramps::Wood());
      Canvas d = c.Layer();
      // The ellipse supplies the rounded top and the rectangle covers its lower half from y = 12
      // down, which together form an arch. Both share one layer and so merge as a single shape.
      d.Ellipse(16, 12, 9, 8, wood, Flat(2));
      d.Rect(7, 12, 25, 32, wood, Flat(2));
      c.Over(d, true);
      c.Stroke(16, 5, 16, 31, wood, 0);
      c.Plot(21, 20, c.AddRamp(ramps::Gold()), 4);
    }
  } else if (k == "roof") {
    const int ramp = RampOf(c, t.roof);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        // Shingles are 8 wide and 6 high, with odd rows shifted by 4. Of each six rows, the first
        // two are light and the last is the dark lower edge.
        const int row = y / 6, off = (row % 2) * 4;
        const int bx = (x + off) % 8, by = y % 6;
        int level = by == 5 ? 0 : (by < 2 ? 3 : 2);
        // Set last, so the gap between two shingles replaces both the highlight and the dark edge.
        if (bx == 0) level = 1;
        c.Plot(x, y, ramp, level);
      }
  } else {
    // Must run before the shapes below, since it fills the whole tile and would paint over them. A
    // kind added to kKinds without a branch of its own ends up here too and is drawn as a grave.
    base();
    if (k == "flowers" || k == "brush") {
      if (k == "flowers") {
        for (int i = 0; i < 5; ++i) {
          const int fl =
              c.AddRamp(MakeRamp(static_cast<float>(r.Pick({0, 50, 200, 300, 330})), 0.6f, 0.95f));
          const int x = r.Range(3, 28), y = r.Range(3, 28);
          c.Plot(x, y - 1, fl, 3);
          c.Plot(x - 1, y, fl, 3);
          c.Plot(x + 1, y, fl, 3);
          c.Plot(x, y + 1, fl, 2);
          c.Plot(x, y, c.AddRamp(ramps::Gold()), 4);
        }
      } else {
        const int leaf =
            c.AddRamp(MakeRamp(t.leaf.h + 10.0f, t.leaf.s, std::min(1.0f, t.leaf.v + 0.1f)));
        // The bushes have fixed places, so brush tiles of one theme differ in the ground beneath
        // and not in their layout. Each gets its own layer to stay separate where neighbours come
        // close.
        for (const Pt& q : {Pt{9, 12}, Pt{22, 10}, Pt{15, 22}, Pt{26, 24}}) {
          Canvas b = c.Layer();
          b.Ellipse(q.x, q.y, 6, 4.5f, leaf, Sphere(0));
          c.Over(b, true);
        }
      }
    } else if (k == "tree") {
      const int trunk = c.AddRamp(t.trees == 3 ? MakeRamp(25, 0.3f, 0.35f) : ramps::Wood());
      const int leaf = RampOf(c, t.leaf);
      GroundShadow(c, 16, 28, 10, 3);
      Canvas tr = c.Layer();
      if (t.trees == 3) {
        // Dead, leafless branches.
        tr.Line(16, 29, 16, 8, 3, trunk, Flat(2));
        tr.Line(16, 16, 8, 8, 2, trunk, Flat(2));
        tr.Line(16, 13, 24, 5, 2, trunk, Flat(1));
        tr.Line(10, 10, 7, 4, 1.4f, trunk, Flat(2));
        c.Over(tr, true);
      } else if (t.trees == 0) {
        tr.Rect(13.5f, 18, 18.5f, 29, trunk, CylX(0));
        c.Over(tr, true);
        // A second layer laid on after the trunk, so the foliage hides the trunk's upper end.
        Canvas crown = c.Layer();
        crown.Ellipse(16, 12, 12, 10, leaf, Sphere(0));
        crown.Ellipse(9, 15, 6, 5, leaf, Sphere(0));
        crown.Ellipse(23, 15, 6, 5, leaf, Sphere(-1));
        c.Over(crown, true);
      } else {
        tr.Rect(14, 23, 18, 29, trunk, CylX(0));
        c.Over(tr, true);
        const int snow = c.AddRamp(ramps::White());
        // Builds a pine from the bottom up, each tier on a layer of its own so that it overlaps
        // the one below. The base line moves from y = 24 to 17 to 10 while the width shrinks from
        // 24 to 19 to 14. In the snowy variant only the top tier is white.
        for (int i = 0; i < 3; ++i) {
          Canvas tier = c.Layer();
          const float y = 24.0f - static_cast<float>(i) * 7.0f;
          tier.Polygon({{4.0f + i * 2.5f, y}, {16, y - 11}, {28.0f - i * 2.5f, y}},
                       t.trees == 2 && i == 2 ? snow : leaf, Flat(2));
          tier.EdgeLight();
          c.Over(tier, true);
        }
      }
    } else if (k == "rock") {
      const int stone = RampOf(c, t.stone);
      GroundShadow(c, 17, 26, 11, 3.5f);
      Canvas rk = c.Layer();
      rk.Polygon({{5, 26}, {7, 15}, {14, 9}, {23, 10}, {28, 18}, {27, 26}}, stone, Sphere(0));
      c.Over(rk, true);
      // The crack is stroked onto the main canvas after the rock is merged; done earlier, the rock
      // layer would cover it.
      c.Stroke(13, 14, 17, 22, stone, 1);
    } else if (k == "fence") {
      const int wood = c.AddRamp(ramps::Wood());
      Canvas f = c.Layer();
      // The rails span the full width so that neighbouring fence tiles join up, and they are drawn
      // before the posts so that the posts stand in front.
      f.Rect(0, 13, 32, 16, wood, Flat(2));
      f.Rect(0, 20, 32, 23, wood, Flat(1));
      for (float x : {4.0f, 16.0f, 28.0f}) {
        f.Rect(x - 2, 8, x + 2, 28, wood, CylX(0));
        f.Polygon({{x - 2, 8}, {x, 5}, {x + 2, 8}}, wood, Flat(3));
      }
      c.Over(f, true);
    } else if (k == "crystal") {
      MotifCrystals(c, c.AddRamp(MakeRamp(t.crystal.h, t.crystal.s, t.crystal.v)), seed, 0.9f);
    } else if (k == "pillar") {
      const int stone = RampOf(c, t.wall);
      Canvas p = c.Layer();
      p.Rect(9, 6, 23, 28, stone, CylX(0));
      p.Rect(7, 3, 25, 7, stone, Flat(3));
      p.Rect(7, 27, 25, 31, stone, Flat(1));
      c.Over(p, true);
      for (int x : {12, 16, 20}) c.Stroke(x, 8, x, 26, stone, 1);
    } else {  // grave
      const int stone = RampOf(c, t.stone);
      Canvas g = c.Layer();
      g.Ellipse(16, 11, 8, 6, stone, Sphere(0));
      g.Rect(8, 11, 24, 27, stone, CylX(0));
      c.Over(g, true);
      c.Stroke(16, 13, 16, 21, stone, 0);
      c.Stroke(13, 16, 19, 16, stone, 0);
      // The mound of earth comes after the headstone because it has to cover the stone's foot,
      // which ends at y = 27.
      Canvas mound = c.Layer();
      mound.Ellipse(16, 28, 11, 3, RampOf(c, t.dirt), Flat(1));
      c.Over(mound, true);
    }
  }
  return c.Render(false);
}

// ---- battle backdrops ---------------------------------------------------------------------

struct Scene {
  // Hues are in degrees and the other values are fractions. The sky goes from the top colour to
  // the bottom one, the far set colours the distant range or the hall's walls, and the near set
  // the hills or the pillars.
  float skyTop, skyBottom, skySat, skyTopVal, skyBottomVal;
  float farHue, farSat, farVal;
  float nearHue, nearSat, nearVal;
  float groundHue, groundSat, groundVal;
  // This selects more than the props: it also decides on clouds, the shape of the far range, the
  // volcano, and the hall, which has a drawing path of its own.
  int props;  // 0 trees, 1 pines, 2 mesas, 3 snowy pines, 4 volcano, 5 hall
};

// Rows are in the order of kBackdrops, because the index found there is used here directly.
constexpr std::array<Scene, 6> kScenes = {{
    {205, 195, 0.45f, 0.75f, 0.95f, 210, 0.25f, 0.7f, 110, 0.5f, 0.55f, 95, 0.5f, 0.6f, 0},
    {150, 120, 0.25f, 0.45f, 0.7f, 150, 0.35f, 0.4f, 135, 0.5f, 0.35f, 100, 0.45f, 0.4f, 1},
    {30, 45, 0.55f, 0.85f, 0.98f, 20, 0.45f, 0.65f, 25, 0.6f, 0.55f, 38, 0.45f, 0.75f, 2},
    {210, 200, 0.2f, 0.8f, 0.98f, 215, 0.12f, 0.85f, 210, 0.2f, 0.7f, 205, 0.08f, 0.92f, 3},
    {350, 15, 0.7f, 0.25f, 0.55f, 355, 0.4f, 0.25f, 10, 0.35f, 0.2f, 15, 0.35f, 0.25f, 4},
    {265, 280, 0.45f, 0.12f, 0.3f, 265, 0.25f, 0.3f, 270, 0.25f, 0.22f, 275, 0.2f, 0.3f, 5},
}};

// Blends each channel separately and forces full opacity. t has to stay within 0 to 1, or a
// channel could leave the range of a byte.
Rgba Lerp(Rgba a, Rgba b, float t) {
  auto m = [t](int x, int y) {
    return static_cast<uint8_t>(
        FloatToInt32(static_cast<float>(x) + (static_cast<float>(y - x)) * t + 0.5f));
  };
  return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), 255};
}

// Four-by-four ordered dithering between colour bands keeps the banding pixel-like.
constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

// Paints from back to front straight into the image: sky, clouds, far range, volcano, near hills,
// ground, props. Each stage fills down to the bottom or overlaps the previous one and relies on
// later stages to cover the excess, so the order matters.
Image DrawBackdrop(int index) {
  constexpr int W = 480, H = 270;
  const Scene& s = kScenes[static_cast<size_t>(index)];
  const uint32_t seed = 0xB6 + static_cast<uint32_t>(index) * 977u;
  Image img(W, H, {0, 0, 0, 255});
  // The two sky colours are converted before they are blended. The blend therefore runs between
  // RGB values, and a pair such as hues 350 and 15 does not sweep through the whole colour wheel.
  const Rgba top = Hsv(s.skyTop, s.skySat, s.skyTopVal),
             bottom = Hsv(s.skyBottom, s.skySat * 0.8f, s.skyBottomVal);
  const int bands = 8;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      // The gradient is finished at 70 percent of the height, row 189, just above the ground line
      // at 200. Rows below that would all have the bottom colour.
      const float t = static_cast<float>(y) / (H * 0.7f);
      const float b = std::min(1.0f, t) * bands;
      int band = FloatToInt32(b);
      const float frac = b - static_cast<float>(band);
      // The fraction decides how many pixels move up to the next band. At y = 100, b is about
      // 4.23, so the left side is about 3.7; that row's thresholds are 0.5, 8.5, 2.5 and 10.5, and
      // every other pixel takes band 5.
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
          // The noise varies with x and eats into the ellipse, which makes the outline uneven.
          // Adding i to the seed gives each cloud its own outline.
          const float bump =
              0.25f * Noise1(static_cast<float>(x), 9, seed + static_cast<uint32_t>(i));
          // The vertical radius is 10 but rows stop at cy + 6, which leaves the cloud with a flat
          // underside. The last four rows take the shade colour.
          if (u * u + v * v < 1.0f - bump && y <= cy + 6) img.Set(x, y, y > cy + 2 ? shade : cloud);
        }
    }
  }
  if (s.props == 5) {
    // A hall: pillars, banners and a tiled floor.
    const Rgba wall = Hsv(s.farHue, s.farSat, s.farVal),
               wallDark = Hsv(s.farHue, s.farSat, s.farVal * 0.7f);
    for (int y = 0; y < 190; ++y)
      for (int x = 0; x < W; ++x) {
        // Blocks are 40 by 24, with every second course shifted by 20.
        const bool mortar = y % 24 == 0 || (x + (y / 24) % 2 * 20) % 40 == 0;
        img.Set(x, y, mortar ? wallDark : wall);
      }
    for (int i = 0; i < 5; ++i) {
      const int px = 40 + i * 100;
      for (int y = 0; y < 200; ++y)
        for (int x = px - 14; x <= px + 14; ++x) {
          const int d = x - px;
          // Runs from 1 at the left edge to -1 at the right, so the pillar looks round and lit
          // from the left. With a near value of 0.22 the brightness goes from 0.59 down to 0.35.
          const float l = -static_cast<float>(d) / 14.0f;
          img.Set(x, y, Hsv(s.nearHue, s.nearSat, s.nearVal + 0.25f + l * 0.12f));
        }
      // Banner between pillars.
      if (i < 4) {
        // Pillars are 100 pixels apart, so adding 50 puts the banner midway. Five pillars leave
        // four gaps, hence the check on i.
        const int bx = px + 50;
        for (int y = 20; y < 110; ++y)
          for (int x = bx - 12; x <= bx + 12; ++x) {
            // Cuts a widening wedge out of the lower edge, giving the banner two tails. At y = 109
            // the cut reaches 8 pixels to each side of the centre.
            const bool notch = y > 100 && std::abs(x - bx) < (y - 100);
            if (!notch) img.Set(x, y, Hsv(355, 0.75f, std::abs(x - bx) > 9 ? 0.45f : 0.6f));
          }
        // A torch glow.
        for (int y = 120; y < 150; ++y)
          for (int x = bx - 15; x <= bx + 15; ++x) {
            // Squared distance from the flame's centre. Inside a radius of 6 the colour is solid;
            // out to about 14, every second pixel is blended with a translucent orange, giving a
            // dithered halo.
            const int d = (x - bx) * (x - bx) + (y - 132) * (y - 132);
            if (d < 36)
              img.Set(x, y, Hsv(40, 0.8f, 1.0f));
            else if (d < 200 && (x + y) % 2 == 0)
              img.Blend(x, y, {255, 160, 60, 70});
          }
      }
    }
    // Painted after the pillars, which run down to row 199, so the floor covers their last ten
    // rows and they appear to stand behind its edge.
    for (int y = 190; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        const int row = (y - 190) / 10;
        const bool line = (y - 190) % 10 == 0 || (x + row * 16) % 32 == 0;
        // Each row of tiles is slightly brighter than the one above, from 0.30 to 0.44 over the
        // eight rows, so the floor seems to come towards the viewer.
        img.Set(x, y,
                Hsv(s.groundHue, s.groundSat,
                    line ? s.groundVal * 0.6f : s.groundVal + static_cast<float>(row) * 0.02f));
      }
    // The hall is complete at this point. Continuing would paint hills, open ground and rocks over
    // it.
    return img;
  }
  // Far range and near hills.
  const Rgba far = Hsv(s.farHue, s.farSat, s.farVal), near = Hsv(s.nearHue, s.nearSat, s.nearVal);
  const float farAmp = s.props == 2 ? 60.0f : (s.props == 3 ? 110.0f : 80.0f);
  for (int x = 0; x < W; ++x) {
    float ridge = Ridge(static_cast<float>(x), 150, farAmp, seed);
    // Thresholding the noise leaves only two heights, row 90 or row 125, which gives flat tops and
    // sheer sides instead of a rolling line.
    if (s.props == 2)
      ridge = 150.0f - (Noise1(static_cast<float>(x), 70, seed) > 0.5f ? 60.0f : 25.0f);  // mesas
    for (int y = std::max(0, FloatToInt32(ridge)); y < H; ++y) {
      Rgba c = far;
      // Snow reaches 18 pixels down from the ridge but not below row 107, so low stretches of the
      // range stay bare.
      if (s.props == 3 && y < 108 && static_cast<float>(y) < ridge + 18.0f)
        c = {240, 246, 255, 255};  // snow caps
      img.Set(x, y, c);
    }
  }
  if (s.props == 4) {
    // The volcano with a lava glow at its mouth.
    for (int y = 60; y < H; ++y) {
      // The cone is 14 pixels wide to each side at the top and widens by 2 for every 3 rows; at y
      // = 150 the half width is 74.
      const int half = (y - 60) * 2 / 3 + 14;
      for (int x = 300 - half; x <= 300 + half; ++x)
        img.Set(x, y, Hsv(5, 0.45f, 0.18f + static_cast<float>(x - 300 + half) * 0.0006f));
    }
    for (int y = 54; y < 66; ++y)
      for (int x = 286; x <= 314; ++x)
        if ((x + y) % 2 == 0 || y > 60) img.Set(x, y, Hsv(25, 0.9f, 1.0f));
    for (int y = 66; y < 170; ++y) {
      // Recomputed for each row from smooth noise, with 4 subtracted to centre the wobble, so the
      // stream winds down the slope. The colour darkens away from the middle of its five pixels.
      const int x = 300 + FloatToInt32(8.0f * Noise1(static_cast<float>(y), 13, seed) - 4.0f);
      for (int dx = -2; dx <= 2; ++dx)
        img.Set(x + dx, y, Hsv(15, 0.9f, 0.95f - static_cast<float>(std::abs(dx)) * 0.15f));
    }
  }
  for (int x = 0; x < W; ++x) {
    // The different seed keeps the hills from repeating the outline of the far range.
    const float ridge = Ridge(static_cast<float>(x), 185, 40, seed + 17);
    for (int y = std::max(0, FloatToInt32(ridge)); y < H; ++y) img.Set(x, y, near);
  }
  // Ground: the fighters stand on it.
  const Rgba ground = Hsv(s.groundHue, s.groundSat, s.groundVal),
             groundDark = Hsv(s.groundHue, s.groundSat, s.groundVal * 0.8f);
  const Rgba groundLight =
      Hsv(s.groundHue, s.groundSat * 0.8f, std::min(1.0f, s.groundVal * 1.15f));
  for (int y = 200; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const uint32_t h = Hash2(x, y, seed) % 100;
      Rgba c = ground;
      if (h < 6)
        c = groundDark;
      else if (h > 95)
        c = groundLight;
      // Overrides the speckle to leave one unbroken light line where the ground begins.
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
    // Nine slots 55 pixels apart, each shifted a little at random, span the width from about 20 to
    // 460.
    const float x = 20.0f + static_cast<float>(i) * 55.0f + static_cast<float>(r.Range(-12, 12));
    // With these spacings it is slots 3 and 5, near x = 185 and x = 295, that are dropped. The
    // slot at x = 240 has an even index and is kept.
    if (x > 140 && x < 360 && i % 2 == 1) continue;  // keep the middle open for the fight
    // A few pixels below the ground line at 200, so the props stand in the ground and not on its
    // edge.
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
          // Tiers rise by 14 but are 22 high, so each overlaps the one below by 8. They share one
          // layer here, which means a single EdgeLight call covers the whole tree.
          const float ty = base - 10 - static_cast<float>(t) * 14.0f;
          p.Polygon({{x - 14 + t * 3.0f, ty}, {x, ty - 22}, {x + 14 - t * 3.0f, ty}},
                    s.props == 3 && t == 2 ? snow : leaf, Flat(2));
        }
        p.EdgeLight();
        break;
      case 2:
        p.Polygon({{x - 10, base}, {x - 7, base - 18}, {x + 6, base - 22}, {x + 11, base}}, rock,
                  Sphere(0));
        break;
      // Reached for the volcano scene, since the hall has already returned.
      default:
        p.Polygon({{x - 12, base}, {x - 4, base - 16}, {x + 5, base - 12}, {x + 12, base}}, rock,
                  Sphere(0));
        break;
    }
    props.Over(p, true);
  }
  img.Draw(props.Render(false), 0, 0);
  return img;
}

// ---- field pickups ------------------------------------------------------------------------

constexpr std::array<const char*, 11> kPickups = {
    "Box1", "Box2", "Box3", "Box4", "Box5", "Box6", "BoxRed", "Crystal", "Coin", "Ruby", "Chest"};

// index is a position in kPickups: 0 to 6 are the boxes, then crystal, coin, ruby and chest. The
// literal numbers below depend on that order.
Image DrawPickup(int index) {
  Canvas c(32, 32);
  if (index <= 6) {
    // Gear boxes by grade; the red box is the special one.
    const bool red = index == 6;
    // Counting the red box as grade 3 gives it the gold band, the lock colour of that grade and a
    // glow, without separate cases for each.
    const int grade = red ? 3 : index;
    const int wood = c.AddRamp(red ? MakeRamp(355, 0.75f, 0.6f)
                                   : (grade == 0 ? ramps::Wood() : MakeRamp(28, 0.45f, 0.5f)));
    const int band = c.AddRamp(red || grade >= 3 ? ramps::Gold() : GradeRamp(grade));
    const int lock = c.AddRamp(grade == 0 ? ramps::Steel() : GradeRamp(grade));
    // The translucent shadow is merged before the chest is drawn, so it stays underneath.
    Canvas sh = c.Layer();
    sh.Ellipse(16, 28.5f, 12, 2.5f, c.AddRamp(FlatRamp({0, 0, 0, 90})), Flat(2));
    c.Over(sh, false);
    MotifChest(c, 4, 7, 28, 28, wood, band, lock);
    Image img = c.Render(true);
    // The glow works on the finished image, so it has to follow Render. It starts at Box3, whose
    // index is 2; Box1 and Box2 have none.
    if (grade >= 2) AddGlow(img, red ? Rgba{255, 60, 60, 255} : GradeColor(grade), 1);
    return img;
  }
  if (index == 7) {
    const int gem = c.AddRamp(MakeRamp(275, 0.55f, 0.95f));
    // The constant seed means the crystal pickup has the same shape each time, unlike the crystal
    // tiles, whose seed depends on their name.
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
  MotifChest(c, 3, 6, 29, 28, c.AddRamp(ramps::Wood()), c.AddRamp(ramps::Iron()),
             c.AddRamp(ramps::Gold()));
  return c.Render(true);
}

// ---- names --------------------------------------------------------------------------------

constexpr std::array<const char*, 6> kBackdrops = {"battle_stage1", "battle_stage2",
                                                   "battle_stage3", "battle_stage4",
                                                   "battle_stage5", "battle_boss1"};

// tileset is a view into the name that was parsed, so a TileName must not outlive that string.
struct TileName {
  std::string_view tileset;
  int kind = 0, v = 0;
};

// Splits "tile_town_water_2" into tileset "town", kind 16 and variant 2. The tileset does not have
// to be a listed one, because ThemeOf has an answer for any name. On failure out may be partly
// filled, so use it only after a true result.
bool ParseTile(std::string_view name, TileName& out) {
  if (!StartsWith(name, "tile_")) return false;
  std::string_view rest = name.substr(5);
  // The split is at the first underscore, so a tileset name cannot contain one itself; what
  // follows belongs to the kind.
  const size_t us = rest.find('_');
  if (us == 0 || us == std::string_view::npos) return false;
  out.tileset = rest.substr(0, us);
  for (char ch : out.tileset)
    if (ch < 'a' || ch > 'z') return false;
  rest = rest.substr(us + 1);
  out.v = 0;
  // The size check makes sure a kind is left once the suffix is removed. A suffix outside 0 to 3
  // is not stripped, so "water_7" matches no kind and the name is rejected. The suffix is accepted
  // for any kind, not just the animated ones.
  if (rest.size() > 2 && rest[rest.size() - 2] == '_' && rest.back() >= '0' && rest.back() <= '3') {
    out.v = rest.back() - '0';
    rest = rest.substr(0, rest.size() - 2);
  }
  for (size_t i = 0; i < kKinds.size(); ++i)
    if (rest == kKinds[i]) {
      out.kind = static_cast<int>(i);
      return true;
    }
  return false;
}

// A template through the auto parameter, so it serves arrays of different lengths. Comparing with
// a string_view compares the text, not the pointers. It returns -1 when nothing matches.
int IndexOf(std::string_view name, const auto& table) {
  for (size_t i = 0; i < table.size(); ++i)
    if (name == table[i]) return static_cast<int>(i);
  return -1;
}

// Tests the same three sources as Draw does, so a new group of names has to be added to both.
bool Knows(std::string_view name) {
  TileName t;
  return ParseTile(name, t) || IndexOf(name, kBackdrops) >= 0 || IndexOf(name, kPickups) >= 0;
}

// Expects a name that Knows has accepted. The last step passes on the result of IndexOf unchecked,
// and DrawPickup has no case for -1.
Image Draw(std::string_view name) {
  TileName t;
  if (ParseTile(name, t)) return DrawTile(t.tileset, t.kind, t.v);
  if (const int b = IndexOf(name, kBackdrops); b >= 0) return DrawBackdrop(b);
  return DrawPickup(IndexOf(name, kPickups));
}

// Lists a selection for display, not everything Draw can make: other tilesets, and variants of
// still tiles, work without appearing here.
void List(std::vector<SpriteFamily>& out) {
  SpriteFamily tiles{
      "tiles", "Map tiles tile_<tileset>_<kind>: every kind in one tileset of each theme", {}, 27};
  // These are tileset names as kSets knows them, one for each theme in the order of kThemes, so
  // the volcanic theme appears as "caldera". Nine sets of 27 kinds give 243 names.
  for (const char* set :
       {"town", "forest", "desert", "frozen", "caldera", "dungeon", "abyss", "graveyard", "marsh"})
    for (const char* k : kKinds) tiles.names.push_back(std::string("tile_") + set + "_" + k);
  out.push_back(std::move(tiles));
  SpriteFamily frames{
      "tile_frames", "Animated tiles: tile_<tileset>_<water|shallows|lava>_<0-3>", {}, 12};
  // Three tilesets, three liquids and four frames give 36 names. The frames of one liquid are
  // added one after another, so they stay together in order.
  for (const char* set : {"town", "marsh", "caldera"})
    for (const char* k : {"water", "shallows", "lava"})
      for (int v = 0; v < 4; ++v)
        frames.names.push_back(std::string("tile_") + set + "_" + k + "_" + std::to_string(v));
  out.push_back(std::move(frames));
  SpriteFamily bg{"battlebg", "Battle backdrops (480x270)", {}, 2};
  for (const char* n : kBackdrops) bg.names.push_back(n);
  out.push_back(std::move(bg));
  SpriteFamily pickups{"pickups",
                       "Field pickups: gear boxes Box1..Box6, BoxRed, Crystal, Coin, Ruby, Chest",
                       {},
                       11};
  for (const char* n : kPickups) pickups.names.push_back(n);
  out.push_back(std::move(pickups));
}

}  // namespace

// The three functions live in the unnamed namespace, so other code reaches them through this
// object. Their order has to match the members of Drawer.
const Drawer kWorldDrawer = {Knows, Draw, List};

}  // namespace mk::art
