#pragma once
// Shared between the family drawers of the sprite generator.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/art/art_random.h"
#include "engine/art/canvas.h"
#include "engine/art/image.h"
#include "engine/art/sprite_generator.h"

namespace mk::art {

// One family module: which names it covers, how it draws them and how it lists them.
struct Drawer {
  bool (*knows)(std::string_view name);
  Image (*draw)(std::string_view name);  // only called for known names
  void (*list)(std::vector<SpriteFamily>& out);
};

extern const Drawer kGearDrawer;       // gear codes, gray_*, slot_*
extern const Drawer kIconDrawer;       // skills, materials, postbox icons
extern const Drawer kTokenDrawer;      // masks, totems, padlocks, badges, letters, treasures
extern const Drawer kCharacterDrawer;  // walk frames, portraits, NPCs
extern const Drawer kMonsterDrawer;    // mob_*, boss_*
extern const Drawer kWorldDrawer;      // tiles, battle backdrops, field pickups
extern const Drawer kFxDrawer;         // hit effects
extern const Drawer kUiDrawer;         // frames, buttons, bars, the title logo, screen backdrops
// Panel frames and buttons: drawn to be cut in nine pieces, whatever the shape they fill.
bool IsFrameOrButton(std::string_view name);
extern const Drawer kWorldMapDrawer;  // the illustrated world map

// Name parsing.
bool ParseInt(std::string_view s, int& out);  // decimal digits only
bool StartsWith(std::string_view s, std::string_view prefix);
// "prefix" + digits (exactly `digits` of them when digits > 0) → the number.
bool ParseNumbered(std::string_view name, std::string_view prefix, int digits, int& out);
std::string Pad(int value, int digits);

// Shared motifs.
void DrawGlyph(Canvas& c, char ch, int x, int y, int scale, int ramp, int level);
int GlyphWidth(char ch);
// Text in the 5x7 capitals, centred on cx.
void DrawText(Canvas& c, std::string_view text, int cx, int y, int scale, int ramp, int level);

// Motifs shared by several families; each lays its parts over `c` with outlines. Ramp
// arguments are ids registered on `c`.
void MotifCoin(Canvas& c, float cx, float cy, float r, int gold, bool edgeOn = false);
void MotifGem(Canvas& c, float cx, float cy, float w, float h, int gem);
void MotifCrystals(Canvas& c, int gem, uint64_t seed, float scale = 1.0f);
void MotifPotion(Canvas& c, int glass, int liquid, int cork, int shape);
void MotifChest(Canvas& c, float x0, float y0, float x1, float y1, int wood, int band, int lock);
void MotifBook(Canvas& c, int cover, int pages, int trim);
void MotifLeaf(Canvas& c, int leaf, int vein);
void MotifDrop(Canvas& c, float cx, float cy, float r, int liquid);
void MotifPadlock(Canvas& c, float cx, float cy, float s, int body, int shackle, int hole);
void MotifSkull(Canvas& c, float cx, float cy, float s, int bone, int ink);
void MotifStar(Canvas& c, float cx, float cy, float r, float inner, int points, int ramp,
               Shade shade);

}  // namespace mk::art
