// Gear icons ("eq" codes), empty-slot silhouettes ("gray_*") and grade frames ("slot_*").
// The type decides the silhouette, the picture number the shape details and colours, the
// grade the ornament: trims from grade 1, gems from 2, gold from 3, runes and spikes from 4,
// a glow from 5; grade 6 is the dark, burning hell gear.
#include <algorithm>
#include <array>

#include "engine/art/art_detail.h"

namespace mk::art {
namespace {

// The drawing code below uses literal coordinates for a 32 by 32 grid: 16 is the middle, and x is
// mirrored by hand as 31 - x. Changing this constant alone resizes the canvas but not the shapes.
constexpr int kIcon = 32;

// The index in this list is the gear type: GrayIndex returns it and DrawGear switches on it. The
// order therefore has to match the type digits of the "eq" codes, with the two weapons at 10 and
// 11.
constexpr std::array<const char*, 12> kGrayNames = {
    "gray_helmet", "gray_vest",  "gray_bottom",  "gray_wrist", "gray_shoulder", "gray_gloves",
    "gray_belt",   "gray_boots", "gray_pendant", "gray_ring",  "gray_sword",    "gray_sword2"};

// Pictures per type and grade (grades 0-5 as the drop tables have them; grade 6 are the
// awakened weapons).
constexpr int kPictures[12][7] = {
    {18, 18, 14, 13, 6, 18, 0}, {20, 18, 17, 14, 6, 16, 0}, {14, 14, 11, 10, 6, 15, 0},
    {14, 13, 11, 10, 6, 12, 0}, {17, 17, 14, 12, 6, 14, 0}, {14, 12, 11, 10, 6, 12, 0},
    {10, 10, 10, 10, 6, 13, 0}, {10, 10, 10, 10, 6, 13, 0}, {14, 14, 14, 14, 10, 8, 0},
    {16, 16, 16, 16, 0, 5, 0},  {23, 20, 20, 20, 9, 8, 12}, {23, 20, 20, 20, 9, 6, 8}};

// The three parts of an "eq" name; ParseGearCode fills them and CodeName does the reverse.
struct GearCode {
  int type = 0, grade = 0, pic = 0;
};

// Splits a seven-character name by position: "eqa5012" gives type 10, grade 5, picture 12. The
// picture number is not compared with kPictures, so a name that List does not offer can still be
// parsed and drawn. On failure out may already hold a type or grade, so use it only after a true
// result.
bool ParseGearCode(std::string_view name, GearCode& out) {
  if (name.size() != 7 || name[0] != 'e' || name[1] != 'q') return false;
  const char t = name[2];
  if (t >= '0' && t <= '9')
    out.type = t - '0';
  else if (t == 'a' || t == 'b')
    out.type = 10 + (t - 'a');
  else
    return false;
  if (name[3] < '0' || name[3] > '6') return false;
  out.grade = name[3] - '0';
  // The length check above guarantees that exactly three characters are left here.
  return ParseInt(name.substr(4), out.pic);
}

// Hue of an awakened weapon by its hell target.
float HellHue(int type, int pic) {
  // Row 0 is type 10 and row 1 is type 11. The second rows list 8 values, matching the 8 grade 6
  // pictures of that type; the language fills the rest with zeros, so higher pictures fall through
  // to 115.
  static constexpr int kBoss[2][12] = {{0, 1, 1, 0, 0, 0, 1, 0, 1, 0, 0, 1},
                                       {1, 0, 1, 0, 1, 0, 0, 0}};
  static constexpr int kTrans[2][12] = {{1, 0, 0, 1, 0, 0, 0, 1, 0, 1, 0, 0},
                                        {0, 0, 0, 1, 0, 1, 0, 0}};
  // Painter asks for this hue at any type and grade, not just for grade 6 weapons, so the bounds
  // must be checked before indexing: type 0 would otherwise give row -10.
  if (type < 10 || pic < 0 || pic >= 12) return 300.0f;
  const int w = type - 10;
  // The boss table is tested first and wins over the second one. For type 10, picture 1 gives 4,
  // picture 0 gives 270, and picture 2, which is set in the boss table, gives 4 again.
  if (kBoss[w][pic]) return 4.0f;
  if (kTrans[w][pic]) return 270.0f;
  return 115.0f;
}

// The surfaces of one item.
struct Look {
  // DrawGear fills this completely before it builds a Painter, since the constructor reads the
  // grade, type, picture, gray flag and random state at once.
  int type = 0, grade = 0, pic = 0;
  bool gray = false;
  ArtRng rng{0};
};

// Holds the picture while a Draw function builds it up. The constructor chooses the colours and
// registers them as ramp ids, the Draw function fills layers and merges them from back to front,
// and Finish turns the result into an image. A part merged later covers the earlier ones, so the
// order of the Put calls is part of the drawing.
class Painter {
 public:
  // The colour choices and the later shape choices use one random stream. Adding, removing or
  // reordering a draw here shifts the ones that follow, and so changes the shapes of existing
  // icons as well as their colours.
  Painter(const Look& look) : look_(look), rng_(look.rng), base_(kIcon, kIcon) {
    const int g = look.grade;
    ArtRng& r = rng_;
    // Metal gets nobler with the grade.
    Ramp metal;
    // Grades 0 to 5 have their own case. ParseGearCode lets nothing above 6 through, so the
    // default is the hell metal of grade 6.
    switch (g) {
      case 0:
        metal = r.Pick({0, 1, 2}) == 0 ? ramps::Bronze() : ramps::Iron();
        break;
      case 1:
        metal = r.Chance(50) ? ramps::Iron() : ramps::Steel();
        break;
      case 2:
        metal = r.Chance(70) ? ramps::Steel() : MakeRamp(205, 0.30f, 0.78f);
        break;
      case 3:
        metal = r.Chance(60) ? ramps::Steel() : ramps::Silver();
        break;
      case 4:
        metal = r.Chance(50) ? ramps::Silver() : MakeRamp(150, 0.25f, 0.72f);
        break;
      case 5:
        metal = r.Chance(50) ? ramps::Gold() : ramps::Silver();
        break;
      default:
        metal = MakeRamp(345, 0.58f, 0.62f);
        break;
    }
    Ramp trim = g >= 3 ? ramps::Gold() : (g >= 1 ? ramps::Bronze() : ramps::Iron());
    // The grade is tested before the chance, so other grades do not use up a random number here.
    if (g == 5 && r.Chance(40)) trim = GradeRamp(5);
    // Awakened weapons burn in the colour of what they hunt: bosses red, the transcendent
    // violet, ordinary monsters green.
    const float hellHue = HellHue(look.type, look.pic);
    // Comes after the general trim choice because it replaces the gold that grade 6 got from the
    // "g >= 3" test.
    if (g == 6) trim = MakeRamp(hellHue, 0.85f, 0.92f);
    const float clothHue = static_cast<float>(r.Range(0, 36) * 10);
    Ramp cloth = g == 0 ? MakeRamp(clothHue, 0.30f, 0.55f) : ramps::Cloth(clothHue);
    if (g == 6) cloth = MakeRamp(355, 0.75f, 0.45f);
    Ramp leather = r.Chance(50) ? ramps::Leather() : ramps::DarkLeather();
    // The table is indexed by grade and read for grades 2 to 5 only, so its first two entries are
    // just padding. At grade 3 a successful roll gives hue 22; a failed roll, or a grade outside
    // that range, gives a random multiple of 30.
    const float gemHue = g >= 2 && g <= 5 && r.Chance(60)
                             ? std::array<float, 6>{0, 0, 195, 22, 110, 305}[static_cast<size_t>(g)]
                             : static_cast<float>(r.Range(0, 12) * 30);
    Ramp gem = g == 6 ? MakeRamp(hellHue, 0.6f, 1.0f) : ramps::Gem(gemHue);
    Ramp wood = ramps::Wood();
    Ramp bone = ramps::Bone();
    Ramp ink = ramps::Ink();
    Ramp glow = FlatRamp(g == 6 ? Hsv(hellHue, 0.5f, 1.0f) : GradeColor(g));
    // The swap comes after the random choices, so silhouettes draw from the stream in the same way
    // as ordinary icons. The Draw functions keep using the same ids and need no grey versions of
    // their colours.
    if (look.gray) {
      const Ramp grey = ramps::Grey();
      metal = trim = cloth = leather = gem = wood = bone = grey;
      ink = grey;
      // Openings such as the hood's face are filled with ink at level 2 as well as level 1. Level
      // 2 takes the darkest grey here, because otherwise it would match a grey surface filled at
      // level 2 and disappear.
      ink.c[2] = grey.c[0];
      glow = FlatRamp(grey.c[3]);
    }
    // The ids are registered once the ramps are final. From here on the drawing code passes a ramp
    // id and a level from 0, the darkest, to 4, the lightest.
    metal_ = base_.AddRamp(metal);
    trim_ = base_.AddRamp(trim);
    cloth_ = base_.AddRamp(cloth);
    leather_ = base_.AddRamp(leather);
    gem_ = base_.AddRamp(gem);
    wood_ = base_.AddRamp(wood);
    bone_ = base_.AddRamp(bone);
    ink_ = base_.AddRamp(ink);
    glow_ = base_.AddRamp(glow);
  }

  // Starts a separate layer, so that edge light and outline apply to one part and not to what is
  // already on the icon.
  Canvas L() const { return base_.Layer(); }
  // Lays a flat-filled part on the icon with edge light and an outline.
  void Put(Canvas& layer, bool edge = true, bool outline = true) {
    // Edge light has to come before the merge, while the layer still holds this part alone.
    // Callers that ran EdgeLight themselves, as the sword does for its blade, pass edge = false so
    // that it is not applied twice.
    if (edge) layer.EdgeLight();
    base_.Over(layer, outline);
  }
  void Gem(float x, float y, float r) {
    Canvas l = L();
    l.Ellipse(x, y, r, r, gem_, Sphere(0));
    // The highlight lies 0.4 of the radius up and left of the centre, cut to whole pixels. A gem
    // at (16, 14) with radius 1.6 gets it at (15, 13).
    const int hx = static_cast<int>(x - r * 0.4f), hy = static_cast<int>(y - r * 0.4f);
    l.Plot(hx, hy, gem_, 4);
    base_.Over(l, true);
  }
  // A detail set into a surface: only where the pixel is surrounded by the surface, so light
  // colours never reach the silhouette's edge.
  void Inlay(int x, int y, int ramp, int level) {
    // Tests the pixel and its four direct neighbours, and gives up without drawing if one is empty
    // or belongs to an outline. The surface must therefore be merged into the base before anything
    // is set into it.
    for (const auto& [dx, dy] : {std::pair{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}})
      if (!base_.Filled(x + dx, y + dy) || base_.LevelAt(x + dx, y + dy) == kOutlineLevel) return;
    base_.Plot(x, y, ramp, level);
  }
  void Rivet(int x, int y) { Inlay(x, y, trim_, 4); }

  Image Finish() {
    // Keep the border ring free so the outline closes all round even where a part reaches
    // the edge of the icon.
    for (int i = 0; i < kIcon; ++i) {
      // Clears row 0, row 31, column 0 and column 31. This must happen before Render, which needs
      // the free pixels for the outline.
      base_.Erase(i, 0);
      base_.Erase(i, kIcon - 1);
      base_.Erase(0, i);
      base_.Erase(kIcon - 1, i);
    }
    Image img = base_.Render(true);
    const int g = look_.grade;
    // Silhouettes get alpha 200 instead of a glow. Pixels that are fully transparent are skipped
    // so that the background stays empty.
    if (look_.gray) {
      for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
          Rgba c = img.At(x, y);
          if (c.a) img.Set(x, y, WithAlpha(c, 200));
        }
    } else if (g >= 5) {
      // The glow is added to the finished image, after the outline, so it lies around the whole
      // icon. Grade 6 uses one fixed pink here, whatever hue HellHue chose for the trim.
      AddGlow(img, g == 6 ? Rgba{255, 60, 170, 255} : GradeColor(g), 2);
    }
    return img;
  }

  const Look& look() const { return look_; }
  // Returned by reference so that the Draw functions carry on in the stream where the constructor
  // stopped.
  ArtRng& rng() { return rng_; }
  // Silhouettes count as grade 0, which keeps the grade ornaments off them without a separate test
  // in the Draw functions.
  int grade() const { return look_.gray ? 0 : look_.grade; }
  Canvas& base() { return base_; }

  // Ramp ids in base_, not colours. They are public because the Draw functions pass them straight
  // to the canvas calls.
  int metal_, trim_, cloth_, leather_, gem_, wood_, bone_, ink_, glow_;

 private:
  Look look_;
  // A separate copy, so drawing advances this one and leaves the state in look_ untouched.
  ArtRng rng_;
  Canvas base_;
};

// ---- armour -------------------------------------------------------------------------------

// A band across a round part, bent like the surface it wraps: bend > 0 sags in the middle.
void Band(Canvas& c, float x0, float x1, float y, float thick, float bend, int ramp, Shade shade) {
  std::vector<Pt> pts;
  constexpr int kN = 8;
  for (int i = 0; i <= kN; ++i) {
    const float t = static_cast<float>(i) / kN;
    const float u = 2.0f * t - 1.0f;
    pts.push_back({x0 + (x1 - x0) * t, y + bend * (1.0f - u * u)});
  }
  // The lower edge runs from right to left, so that the outline goes round the band once instead
  // of crossing itself.
  for (int i = kN; i >= 0; --i) {
    const float t = static_cast<float>(i) / kN;
    const float u = 2.0f * t - 1.0f;
    pts.push_back({x0 + (x1 - x0) * t, y + thick + bend * (1.0f - u * u)});
  }
  c.Polygon(pts, ramp, shade);
}

void DrawHelmet(Painter& p) {
  ArtRng& r = p.rng();
  const int g = p.grade();
  // 0 kettle, 1 great helm, 2 sallet, 3 hood, 4 pointed hat, 5 crowned helm, 6 skull helm
  int kind = g == 0 ? r.Pick({0, 1, 3, 4}) : r.Range(0, 5);
  // A silhouette has grade 0, so the two grade rerolls below cannot change this choice again.
  if (p.look().gray) kind = 0;
  // The rerolls overwrite each other in order: at grade 5 a skull helm chosen here can still
  // become a crowned helm on the next line.
  if (g >= 3 && r.Chance(25)) kind = r.Pick({5, 6});
  if (g >= 5 && r.Chance(40)) kind = 5;
  // Hood and hat are finished in this branch and return early. They never reach the visor, horns,
  // crown and rivets below, whatever the grade.
  if (kind == 3 || kind == 4) {
    Canvas c = p.L();
    if (kind == 3) {
      // Cloth hood with a shadowed face.
      c.Polygon({{16, 3}, {25, 10}, {28, 27}, {4, 27}, {7, 10}}, p.cloth_, Sphere(0));
      p.Put(c, false);
      Canvas face = p.L();
      face.Ellipse(16, 18, 6.5f, 7, p.ink_, Flat(2));
      face.Ellipse(16, 17, 5, 5.5f, p.ink_, Flat(1));
      p.base().Over(face, false);
      Canvas eyes = p.L();
      // On a mirrored layer only the left half is drawn; the right half follows by reflection
      // about the middle of the icon.
      eyes.SetMirror(true);
      eyes.Rect(13, 17, 14, 18, p.glow_, Flat(2));
      p.base().Over(eyes, false);
    } else {
      // A pointed hat with a brim, its tip bent over.
      c.Polygon({{8, 22}, {14, 6}, {19, 2}, {27, 5}, {21, 7}, {24, 22}}, p.cloth_, CylX(0));
      p.Put(c, false);
      Canvas brim = p.L();
      brim.Ellipse(16, 23, 14, 4, p.cloth_, Flat(1));
      brim.Ellipse(16, 22, 11, 2.5f, p.cloth_, Flat(2));
      p.Put(brim, false);
      Canvas band = p.L();
      Band(band, 8.5f, 23.5f, 17, 3, 1, g >= 1 ? p.trim_ : p.leather_, Flat(2));
      p.Put(band, true);
    }
    if (g >= 1) {
      Canvas t = p.L();
      if (kind == 3) t.Rect(4, 25, 28, 28, p.trim_, CylY(0));
      p.Put(t);
    }
    // The gem sits on the trim at the hood's hem, rows 25 to 28, or on the band around the hat.
    if (g >= 2) p.Gem(16, kind == 3 ? 26.5f : 19, 1.6f);
    return;
  }
  const int mat = kind == 6 ? p.bone_ : p.metal_;
  Canvas c = p.L();
  // The great helm is a flat-sided box; the other kinds share a dome with a jaw piece below it.
  // Kind 2 adds a tail that sticks out to the right, so this layer is not mirrored.
  if (kind == 1) {
    c.Polygon({{9, 4}, {23, 4}, {26, 8}, {26, 27}, {6, 27}, {6, 8}}, mat, CylX(0));
  } else {
    c.Ellipse(16, 15, 10.5f, 11, mat, Sphere(0));
    c.Polygon({{5.5f, 15}, {26.5f, 15}, {27, 25}, {22, 28}, {10, 28}, {5, 25}}, mat, CylX(0));
    if (kind == 2) c.Polygon({{20, 17}, {30, 25}, {29, 28}, {22, 27}}, mat, CylX(-1));
  }
  p.Put(c, false);
  // Brow band following the curve of the dome.
  Canvas band = p.L();
  // The great helm has flat walls, so its band runs straight from edge to edge. On a dome the band
  // sags by 1.5 to follow the curve.
  Band(band, kind == 1 ? 6 : 5.5f, kind == 1 ? 26 : 26.5f, 12, 3, kind == 1 ? 0.0f : 1.5f,
       kind == 6 ? p.bone_ : p.trim_, CylX(0));
  p.Put(band, kind != 1);
  // The face: slit, T-visor, grille or an open face.
  Canvas face = p.L();
  // The skull helm is sent to the default case without a random draw. Other helms can get one of
  // the first four faces.
  const int visor = kind == 6 ? 4 : r.Range(0, 4);
  switch (visor) {
    case 0:  // eye slit with breaths
      face.Rect(9, 18, 23, 20, p.ink_, Flat(2));
      // Two rows, 22 and 25, with holes at columns 11 and 13. This layer is not mirrored, so 31 -
      // x adds the matching holes at 20 and 18.
      for (int y = 22; y <= 25; y += 3)
        for (int x = 11; x <= 13; x += 2) {
          face.Plot(x, y, p.ink_, 2);
          face.Plot(31 - x, y, p.ink_, 2);
        }
      break;
    case 1:  // T visor
      face.Rect(9, 17, 23, 20, p.ink_, Flat(1));
      face.Rect(14, 17, 18, 27, p.ink_, Flat(1));
      break;
    case 2:  // grille
      face.Rect(10, 17, 22, 25, p.ink_, Flat(1));
      for (int x = 12; x <= 20; x += 2)
        face.Rect(static_cast<float>(x), 17, static_cast<float>(x + 1), 25, mat, Flat(3));
      break;
    case 3:  // open face with a nose guard
      face.Polygon({{9, 16}, {23, 16}, {22, 25}, {18, 27}, {14, 27}, {10, 25}}, p.ink_, Flat(1));
      face.Rect(15, 15, 17, 23, mat, Flat(3));
      break;
    default:  // skull: eye holes and teeth
      face.SetMirror(true);
      face.Ellipse(12, 19, 2.6f, 2.4f, p.ink_, Flat(1));
      face.Rect(13, 24, 14, 27, p.ink_, Flat(1));
      face.Rect(15, 24, 16, 27, p.ink_, Flat(1));
      break;
  }
  p.base().Over(face, false);
  // The glowing eyes go on after the face, because the dark sockets would otherwise cover them.
  if (kind == 6) {
    Canvas eyes = p.L();
    eyes.SetMirror(true);
    eyes.Rect(11, 19, 13, 20, p.glow_, Flat(2));
    p.base().Over(eyes, false);
  }
  if ((kind == 0 || kind == 2) && r.Chance(55)) {
    // Crest or plume.
    Canvas plume = p.L();
    if (r.Chance(50)) {
      plume.Ellipse(15, 4, 3, 3.5f, p.cloth_, Sphere(0));
      plume.Polygon({{15, 1}, {24, 2}, {28, 9}, {19, 5}}, p.cloth_, Flat(2));
    } else {
      plume.Polygon({{16, 0.5f}, {19.5f, 4.5f}, {16, 8}, {12.5f, 4.5f}}, p.trim_, Sphere(0));
    }
    p.Put(plume, false);
  }
  // Skull helms always have horns and crowned ones never do, which leaves room for the crown. For
  // the other kinds the chance is rolled before the grade is tested, so the roll uses up a random
  // number even at grade 4 and above, where horns are certain.
  const bool horns = kind == 6 || (kind != 5 && (r.Chance(20) || g >= 4));
  if (horns) {
    Canvas horn = p.L();
    horn.SetMirror(true);
    if (g >= 4 && kind != 6 && r.Chance(50)) {
      // Wings instead of horns.
      horn.Polygon({{6, 13}, {1, 4}, {2, 11}, {0.5f, 14}, {5, 18}}, p.trim_, Flat(3));
    } else {
      horn.Polygon({{7, 12}, {2, 9}, {1, 2}, {4, 6}, {8.5f, 9}}, p.bone_, Flat(2));
    }
    p.Put(horn);
  }
  // From grade 5 a crown also goes on helms of the other kinds. The middle spike is symmetric
  // about x = 16, so its reflection lands on itself.
  if (kind == 5 || g >= 5) {
    Canvas crown = p.L();
    crown.SetMirror(true);
    crown.Polygon({{8, 8}, {8.5f, 1}, {12, 6}}, p.trim_, Flat(3));
    crown.Polygon({{13, 6}, {16, 0}, {19, 6}}, p.trim_, Flat(3));
    p.Put(crown);
  }
  // The gem is one row lower on domed helms because their brow band sags in the middle.
  if (g >= 2) p.Gem(16, 13.5f + (kind == 1 ? 0.0f : 1.0f), g >= 4 ? 2.0f : 1.5f);
  // The inner two rivets sit one row lower than the outer two to follow the band. The skull helm
  // has a bone band instead of a trim one and gets none.
  if (g >= 3 && kind != 6)
    for (int x : {8, 11, 21, 24}) p.Rivet(x, 14 + (x == 11 || x == 21 ? 1 : 0));
}

void DrawVest(Painter& p) {
  ArtRng& r = p.rng();
  const int g = p.grade();
  const int kind = r.Range(0, 4);  // 0 plate, 1 mail, 2 leather, 3 robe
  const int mat = kind == 0 || kind == 1 ? p.metal_ : (kind == 2 ? p.leather_ : p.cloth_);
  // A robe reaches three rows lower. Body, folds and hem trim all use this value, so they stay
  // together when it changes.
  const float waist = kind == 3 ? 29.0f : 26.0f;
  Canvas body = p.L();
  body.SetMirror(true);
  // Shoulders, flank and hem of the right half; the mirror makes the left.
  body.Polygon({{16, 5}, {11, 5}, {5, 8}, {3, 14}, {7, 15}, {8, waist}, {16, waist}}, mat, Flat(2));
  p.Put(body);
  Canvas shade = p.L();
  // Plate is moulded: a rounded chest; cloth and leather stay flat with folds.
  if (kind == 0) {
    // Merged without an outline so that the rounded chest blends into the flat breastplate; the
    // dark stroke afterwards forms the ridge.
    shade.Ellipse(16, 14, 7, 7, mat, Sphere(0));
    p.base().Over(shade, false);
    p.base().Stroke(16, 8, 16, 24, mat, 1);
  } else if (kind == 1) {
    // Darkens alternate pixels to suggest links: even columns on row 8, odd columns on row 9. The
    // body has to be on the base already, because the ramp and outline tests confine the pattern
    // to it.
    for (int y = 8; y < 26; ++y)
      for (int x = 6; x < 26; ++x)
        if (p.base().RampAt(x, y) == mat && p.base().LevelAt(x, y) != kOutlineLevel &&
            (x + (y % 2)) % 2 == 0)
          p.base().Tint(x, y, -1);
  } else {
    // Two dark folds that lean outward by one pixel, from 11 to 10 and from 20 to 21. They end two
    // rows above the hem, at row 24 for leather and 27 for a robe.
    for (int x : {11, 20})
      p.base().Stroke(x, 12, x + (x < 16 ? -1 : 1), static_cast<int>(waist) - 2, mat, 1);
  }
  // Neck opening and collar.
  Canvas neck = p.L();
  if (r.Chance(50))
    neck.Polygon({{12.5f, 5.5f}, {19.5f, 5.5f}, {16, 11}}, p.ink_, Flat(1));
  else
    neck.Ellipse(16, 6.5f, 3.5f, 1.8f, p.ink_, Flat(1));
  p.base().Over(neck, false);
  if (r.Chance(50)) {
    Canvas collar = p.L();
    collar.SetMirror(true);
    collar.Polygon({{11, 4}, {14, 4}, {16, 9}, {16, 11}, {12, 7}}, kind == 3 ? p.trim_ : mat,
                   Flat(3));
    p.Put(collar, false, true);
  }
  // Belt line and trims.
  if (kind == 2 || kind == 3) {
    Canvas belt = p.L();
    belt.Rect(8, 20, 24, 23, p.leather_, CylY(0));
    p.Put(belt, false);
    Canvas buckle = p.L();
    buckle.Rect(14, 19, 18, 24, p.trim_, Flat(3));
    p.Put(buckle, false);
  }
  if (g >= 1) {
    Canvas t = p.L();
    t.SetMirror(true);
    // The trim follows the body's shoulder edge half a row further in. It is merged without edge
    // light or outline, so it looks like part of the cloth or metal.
    t.Line(5, 8.5f, 11, 5.5f, 1.5f, p.trim_, Flat(3));
    t.Rect(8, waist - 2, 16, waist, p.trim_, Flat(2));
    p.Put(t, false, false);
  }
  // With a belt the gem sits in the middle of the buckle, which spans rows 19 to 24; otherwise it
  // goes on the chest.
  if (g >= 2) p.Gem(16, kind == 2 || kind == 3 ? 21.5f : 14.0f, g >= 4 ? 2.2f : 1.6f);
  if (g >= 4) {
    Canvas spikes = p.L();
    spikes.SetMirror(true);
    spikes.Polygon({{4, 9}, {1, 5}, {7, 7}}, p.trim_, Flat(3));
    p.Put(spikes);
  }
}

void DrawBottom(Painter& p) {
  ArtRng& r = p.rng();
  const int g = p.grade();
  const int kind = r.Range(0, 3);  // 0 plate greaves, 1 trousers, 2 tasset skirt
  const int mat = kind == 0 ? p.metal_ : (kind == 1 ? p.cloth_ : p.leather_);
  Canvas legs = p.L();
  legs.SetMirror(true);
  // Half of the hips and one leg. The inner edge leaves the middle at row 13, which opens the gap
  // between the legs once the half is mirrored.
  legs.Polygon({{16, 6}, {7, 6}, {6, 28}, {13, 28}, {15, 13}, {16, 13}}, mat, Flat(2));
  p.Put(legs);
  Canvas waist = p.L();
  waist.Rect(6, 4, 26, 8, kind == 0 ? p.leather_ : p.trim_, CylY(0));
  p.Put(waist);
  if (kind == 0 || g >= 3) {
    Canvas knee = p.L();
    knee.SetMirror(true);
    knee.Ellipse(10, 18, 3.5f, 3, p.metal_, Sphere(1));
    p.Put(knee);
  }
  // Laid after the legs and knees, so the skirt covers the top of both.
  if (kind == 2) {
    Canvas skirt = p.L();
    skirt.SetMirror(true);
    skirt.Polygon({{16, 7}, {6, 7}, {5, 16}, {11, 17}, {16, 15}}, p.metal_, Flat(2));
    p.Put(skirt);
  }
  if (g >= 1) {
    Canvas cuffs = p.L();
    cuffs.SetMirror(true);
    cuffs.Rect(6, 25, 13, 28, p.trim_, Flat(2));
    p.Put(cuffs);
  }
  if (g >= 2) p.Gem(16, 6, 1.6f);
  if (g >= 4) {
    Canvas spikes = p.L();
    spikes.SetMirror(true);
    spikes.Polygon({{7, 16}, {3, 17}, {7, 20}}, p.trim_, Flat(3));
    p.Put(spikes);
  }
}

// Parts drawn tilted: the points of an upright drawing turned about the icon's centre by a
// fixed angle (literal sine and cosine keep it exact everywhere).
struct Tilt {
  // The turn is clockwise for a positive sine, because y grows downward. With kTilt35 the point
  // (16, 3.5) moves to about (23.2, 5.8), up and to the right. The two factors must belong to the
  // same angle, or shapes would change size as they turn.
  float c, s, cx = 16.0f, cy = 16.0f;
  Pt operator()(Pt p) const {
    const float x = p.x - cx, y = p.y - cy;
    return {cx + c * x - s * y, cy + s * x + c * y};
  }
  // Takes the points by value, so the caller's list stays as it was. Single points are passed as
  // Pt{x, y} to select the other overload.
  std::vector<Pt> operator()(std::vector<Pt> pts) const {
    for (Pt& p : pts) p = (*this)(p);
    return pts;
  }
};
constexpr Tilt kTilt35{0.81915204f, 0.57357644f};       // 35 degrees clockwise
constexpr Tilt kTiltBack15{0.96592583f, -0.25881905f};  // 15 degrees counter-clockwise

std::vector<Pt> EllipsePts(float cx, float cy, float rx, float ry) {
  // cos and sin of 0, 15, ..., 345 degrees.
  static constexpr float kC[24] = {
      1.0f,  0.9659258f,  0.8660254f,  0.7071068f,  0.5f,  0.2588190f,  0.0f,        -0.2588190f,
      -0.5f, -0.7071068f, -0.8660254f, -0.9659258f, -1.0f, -0.9659258f, -0.8660254f, -0.7071068f,
      -0.5f, -0.2588190f, 0.0f,        0.2588190f,  0.5f,  0.7071068f,  0.8660254f,  0.9659258f};
  std::vector<Pt> pts;
  // The sine is read from the cosine table 18 steps, or 270 degrees, further on. Point 0 is the
  // right end, 6 the bottom, 12 the left end and 18 the top, so points 12 to 24 trace the upper
  // half from left to right. The shoulder pieces rely on this order.
  for (int i = 0; i < 24; ++i) pts.push_back({cx + rx * kC[i], cy + ry * kC[(i + 18) % 24]});
  return pts;
}

// The same curve as Band, but returned as points so that a Tilt can turn them before they are
// filled. With thick = 0 the first nine points are simply the curve from left to right.
std::vector<Pt> BandPts(float x0, float x1, float y, float thick, float bend) {
  std::vector<Pt> pts;
  constexpr int kN = 8;
  for (int i = 0; i <= kN; ++i) {
    const float t = static_cast<float>(i) / kN, u = 2.0f * t - 1.0f;
    pts.push_back({x0 + (x1 - x0) * t, y + bend * (1.0f - u * u)});
  }
  for (int i = kN; i >= 0; --i) {
    const float t = static_cast<float>(i) / kN, u = 2.0f * t - 1.0f;
    pts.push_back({x0 + (x1 - x0) * t, y + thick + bend * (1.0f - u * u)});
  }
  return pts;
}

void DrawWrist(Painter& p) {
  ArtRng& r = p.rng();
  const int g = p.grade();
  const bool metal = r.Chance(g >= 2 ? 80 : 40);
  const Tilt& t = kTilt35;
  // A bracer lying from the wrist (lower left) to the elbow (upper right): wide at the elbow,
  // its bands bent around the arm.
  Canvas b = p.L();
  // The bracer is laid out upright with the elbow at the top; the turn then leans it to the right.
  // Parts added later go through the same turn to stay aligned.
  b.Polygon(t({{9, 3}, {23, 3}, {21.5f, 29}, {10.5f, 29}}), p.leather_, CylX(0));
  p.Put(b, false);
  if (metal) {
    Canvas plate = p.L();
    const int tipStyle = r.Range(0, 3);
    if (tipStyle == 0)
      plate.Polygon(t({{10, 5}, {22, 5}, {21, 23}, {16, 28}, {11, 23}}), p.metal_, CylX(0));
    else if (tipStyle == 1)
      plate.Polygon(t({{10, 5}, {16, 2}, {22, 5}, {21, 26}, {11, 26}}), p.metal_, CylX(0));
    else
      plate.Polygon(t({{11, 4}, {21, 4}, {23, 15}, {21, 27}, {11, 27}, {9, 15}}), p.metal_,
                    CylX(0));
    plate.EdgeLight();
    p.Put(plate, false);
    // The ridge ends are turned before being cut to whole pixels, because Stroke works on the
    // pixel grid. They come out at (21, 8) and (11, 22).
    const Pt a = t(Pt{16, 7}), z = t(Pt{16, 24});
    p.base().Stroke(static_cast<int>(a.x), static_cast<int>(a.y), static_cast<int>(z.x),
                    static_cast<int>(z.y), p.metal_, 3);
  }
  Canvas rim = p.L();
  rim.Polygon(t(EllipsePts(16, 3.5f, 7.5f, 2.5f)), metal ? p.metal_ : p.leather_, Flat(3));
  rim.Polygon(t(EllipsePts(16, 3.5f, 5.5f, 1.3f)), p.ink_, Flat(1));
  p.Put(rim, false);
  Canvas straps = p.L();
  const int count = metal ? 2 : r.Range(2, 4);
  for (int i = 0; i < count; ++i) {
    // Spreads the straps over 15 rows from row 9: two land at 9 and 16.5, three at 9, 14 and 19.
    // Each lower strap is pulled in by another half pixel on both sides, since the bracer narrows
    // toward the wrist.
    const float y = 9.0f + static_cast<float>(i) * (15.0f / static_cast<float>(count));
    const float inset = static_cast<float>(i) * 0.5f;
    straps.Polygon(t(BandPts(8.5f + inset, 23.5f - inset, y, 2.2f, 1.5f)),
                   metal ? p.leather_ : p.trim_, CylX(0));
  }
  p.Put(straps, true);
  if (g >= 1) {
    Canvas cuff = p.L();
    cuff.Polygon(t(BandPts(10, 22, 25.5f, 3, 1)), p.trim_, CylX(0));
    p.Put(cuff, true);
  }
  if (g >= 2) {
    // (16, 16) is the centre of the turn, so the gem stays exactly there.
    const Pt c = t(Pt{16, 16});
    p.Gem(c.x, c.y, g >= 4 ? 2.4f : 1.7f);
  }
  if (g >= 4) {
    Canvas fin = p.L();
    fin.Polygon(t({{22, 6}, {29, 1}, {28, 10}, {22.5f, 15}}), p.trim_, Flat(2));
    p.Put(fin);
  }
}

// A pair of shoulder pads on a yoke around the neck, or a fur mantle with pads. The pads
// slope down and out like shoulders.
void DrawShoulderPair(Painter& p, bool mantle) {
  const int g = p.grade();
  const Tilt t{0.90630779f, 0.42261826f, 9.0f, 15.0f};  // the left pad, 25 degrees
  Canvas yoke = p.L();
  yoke.SetMirror(true);
  if (mantle) {
    yoke.Polygon({{16, 6}, {10, 7}, {3, 14}, {2, 24}, {8, 21}, {12, 26}, {16, 21}}, p.cloth_,
                 Flat(2));
  } else {
    yoke.Polygon({{16, 6}, {11, 6}, {5, 11}, {8, 19}, {16, 20}}, p.leather_, Flat(2));
  }
  p.Put(yoke);
  Canvas neck = p.L();
  neck.Ellipse(16, 8, 4.5f, 2.5f, p.ink_, Flat(1));
  p.base().Over(neck, true);
  // Merged before the pads, which then overlap the upper edge of these plates.
  Canvas lames = p.L();
  lames.SetMirror(true);
  lames.Polygon(t(BandPts(2, 16, 18, 3.5f, 1.5f)), g >= 1 ? p.trim_ : p.metal_, CylX(0));
  lames.Polygon(t(BandPts(3, 15, 21.5f, 3.5f, 1.5f)), p.metal_, CylX(0));
  lames.EdgeLight();
  p.Put(lames, false);
  Canvas pads = p.L();
  pads.SetMirror(true);
  std::vector<Pt> pad;
  // The pad is the upper half of this ellipse closed by a sagging lower edge. Both curves run
  // between (1, 15) and (17, 15), so they join without a gap; the index is taken modulo 24 because
  // the last point is point 0 again.
  const std::vector<Pt> ring = EllipsePts(9, 15, 8, 6.5f);
  for (int i = 12; i <= 24; ++i) pad.push_back(ring[static_cast<size_t>(i % 24)]);
  const std::vector<Pt> lower = BandPts(1, 17, 15, 0, 3);
  for (int i = 8; i >= 0; --i) pad.push_back(lower[static_cast<size_t>(i)]);
  pads.Polygon(t(pad), p.metal_, Sphere(0));
  p.Put(pads, false);
  if (g >= 1) {
    Canvas rim = p.L();
    rim.SetMirror(true);
    rim.Polygon(t(BandPts(1.5f, 16.5f, 15.5f, 1.6f, 3)), p.trim_, Flat(3));
    p.Put(rim, false, false);
  }
  if (g >= 2) p.Gem(16, 12, g >= 4 ? 2.0f : 1.5f);
  if (g >= 4) {
    Canvas spikes = p.L();
    spikes.SetMirror(true);
    spikes.Polygon(t({{5, 10}, {3, 2}, {10, 8}}), p.trim_, CylX(0));
    // Puts the spikes behind the finished picture: they go onto a fresh layer first, the icon so
    // far goes over them, and the result replaces the base.
    Canvas under = p.L();
    under.Over(spikes, true);
    under.Over(p.base(), false);
    p.base() = under;
  }
}

void DrawShoulder(Painter& p) {
  ArtRng& r = p.rng();
  const int g = p.grade();
  if (r.Chance(20)) {
    DrawShoulderPair(p, true);
    return;
  }
  // A pauldron seen from the side: the cop at the top left, the lames fanning out and down
  // to the right, each turned a little further, drawn from the bottom up.
  static constexpr Tilt kFan[4] = {{1.0f, 0.0f, 10, 10},
                                   {0.98480775f, 0.17364818f, 10, 10},
                                   {0.93969262f, 0.34202014f, 10, 10},
                                   {0.86602540f, 0.50000000f, 10, 10}};
  // This count indexes kFan, so it must not go above 3.
  const int lames = r.Range(2, 4);
  const int lameMat = g >= 1 && r.Chance(50) ? p.trim_ : p.metal_;
  // Runs from the lowest lame up, so that each upper one overlaps the one below. Lame 1 starts at
  // y 16.4 with half width 11.2, lame 3 at 23.2 with 9.6.
  for (int i = lames; i >= 1; --i) {
    Canvas c = p.L();
    const float y = 13.0f + static_cast<float>(i) * 3.4f;
    const float half = 12.0f - static_cast<float>(i) * 0.8f;
    c.Polygon(kFan[i](BandPts(15 - half, 15 + half, y, 4.4f, 3.0f)), i % 2 ? lameMat : p.metal_,
              CylX(0));
    c.EdgeLight();
    p.Put(c, false, true);
  }
  const Tilt& t = kFan[0];
  Canvas cop = p.L();
  // Built like the pads in DrawShoulderPair: the upper half of the ellipse, then the lower curve
  // backward from (28, 13) to (2, 13).
  const std::vector<Pt> ring = EllipsePts(15, 13, 13, 10);
  std::vector<Pt> poly;
  for (int i = 12; i <= 24; ++i) poly.push_back(ring[static_cast<size_t>(i % 24)]);
  const std::vector<Pt> lower = BandPts(2, 28, 13, 0, 3.5f);
  for (int i = 8; i >= 0; --i) poly.push_back(lower[static_cast<size_t>(i)]);
  cop.Polygon(t(poly), p.metal_, Sphere(0));
  p.Put(cop, false, true);
  if (g >= 1) {
    Canvas rim = p.L();
    rim.Polygon(t(BandPts(2.5f, 27.5f, 13.5f, 2, 3.5f)), p.trim_, Flat(3));
    p.Put(rim, false, false);
  }
  if (r.Chance(35) || g >= 4) {
    Canvas spike = p.L();
    spike.Polygon({{10, 5}, {12, -1}, {16, 4}}, g >= 3 ? p.trim_ : p.metal_, CylX(0));
    if (g >= 4) spike.Polygon({{19, 6}, {24, 1}, {24, 8}}, p.trim_, CylX(0));
    // The spikes go under the picture in the same way as in DrawShoulderPair. Gem and rivets
    // follow afterwards, on the new base.
    Canvas under = p.L();
    under.Over(spike, true);
    under.Over(p.base(), false);
    p.base() = under;
  }
  if (g >= 2) p.Gem(13, 9, g >= 4 ? 2.3f : 1.6f);
  if (g >= 3)
    for (int x : {5, 25}) p.Rivet(x, 13);
}

void DrawGloves(Painter& p) {
  ArtRng& r = p.rng();
  const int g = p.grade();
  const bool metal = r.Chance(g >= 2 ? 75 : 30);
  const int mat = metal ? p.metal_ : p.leather_;
  // Back of a right hand, fingers up.
  Canvas f = p.L();
  // The top row of each finger from left to right; a smaller number means a longer finger. The
  // fingers stand at x 10, 14, 18 and 22, and the knuckle marks below repeat that spacing.
  const float tops[4] = {6, 4, 5, 8};
  for (int i = 0; i < 4; ++i) {
    const float x = 10.0f + static_cast<float>(i) * 4.0f;
    f.Line(x, tops[i] + 1.5f, x, 15, 3.4f, mat, Flat(2));
  }
  f.Line(7, 15, 4, 11, 3.4f, mat, Flat(2));  // thumb
  p.Put(f);
  // Merged after the fingers and thumb so that it hides where they begin.
  Canvas palm = p.L();
  palm.Rect(7.5f, 13, 24.5f, 23, mat, Sphere(0));
  p.Put(palm, false);
  Canvas cuff = p.L();
  cuff.Polygon({{7, 22}, {25, 22}, {27, 30}, {5, 30}}, g >= 1 ? p.trim_ : mat, CylX(0));
  p.Put(cuff);
  if (metal) {
    for (int i = 0; i < 4; ++i) p.base().Plot(10 + i * 4, 11, mat, 1);
  }
  if (g >= 2) p.Gem(16, 18, g >= 4 ? 2.2f : 1.6f);
  if (g >= 4) {
    Canvas spikes = p.L();
    for (int i = 0; i < 3; ++i)
      spikes.Polygon({{9.0f + i * 5, 14}, {11.0f + i * 5, 10}, {13.0f + i * 5, 14}}, p.trim_,
                     Flat(3));
    p.Put(spikes);
  }
}

void DrawBelt(Painter& p) {
  ArtRng& r = p.rng();
  const int g = p.grade();
  Canvas band = p.L();
  // A slightly curved strap across the icon.
  band.Polygon({{2, 12}, {16, 14}, {30, 12}, {30, 19}, {16, 21}, {2, 19}}, p.leather_, CylY(0));
  p.Put(band);
  if (g >= 1) {
    Canvas studs = p.L();
    // Studs that would come under the buckle are skipped, leaving x 5, 9 and 25. The whole-number
    // division follows the sag of the strap: x 5 gives row 15, x 9 gives row 16.
    for (int x = 5; x <= 27; x += 4)
      if (x < 11 || x > 21)
        studs.Plot(x, x < 16 ? 15 + (x - 2) / 7 : 15 + (30 - x) / 7, p.trim_, 4);
    p.base().Over(studs, false);
  }
  // Buckle.
  Canvas buckle = p.L();
  const int shape = r.Range(0, 3);
  if (shape == 0)
    buckle.Rect(11, 10, 21, 24, g >= 3 ? p.trim_ : p.metal_, Flat(2));
  else if (shape == 1)
    buckle.Ellipse(16, 17, 6, 7, g >= 3 ? p.trim_ : p.metal_, Flat(2));
  else
    buckle.Polygon({{16, 9}, {22, 17}, {16, 25}, {10, 17}}, g >= 3 ? p.trim_ : p.metal_, Flat(2));
  p.Put(buckle);
  Canvas hole = p.L();
  hole.Rect(14, 14, 18, 20, p.leather_, Flat(1));
  p.base().Over(hole, true);
  // The tongue of the buckle, drawn across the dark hole and therefore after it.
  p.base().Stroke(13, 17, 17, 17, g >= 3 ? p.trim_ : p.metal_, 3);
  if (r.Chance(50)) {
    Canvas pouch = p.L();
    pouch.Rect(23, 18, 29, 26, p.leather_, Sphere(0));
    pouch.Rect(23, 18, 29, 20, p.leather_, Flat(3));
    p.Put(pouch);
  }
  if (g >= 2) p.Gem(16, 17, 1.7f);
}

void DrawBoots(Painter& p) {
  ArtRng& r = p.rng();
  const int g = p.grade();
  const bool metal = r.Chance(g >= 2 ? 70 : 25);
  const int mat = metal ? p.metal_ : p.leather_;
  // The top row of the shaft, so a smaller value gives a taller boot. Cuff, laces, gem and wing
  // are placed relative to it and move along.
  const float shaft = static_cast<float>(r.Range(3, 8));
  Canvas b = p.L();
  b.Polygon({{9, shaft}, {20, shaft}, {20, 18}, {27, 21}, {28, 26}, {7, 26}, {8, 18}}, mat,
            Flat(2));
  p.Put(b);
  Canvas sole = p.L();
  sole.Rect(6, 26, 29, 29, p.ink_, Flat(3));
  sole.Rect(8, 26, 12, 29, p.ink_, Flat(2));
  p.Put(sole, false);
  Canvas cuff = p.L();
  cuff.Rect(8, shaft, 21, shaft + 3, g >= 1 ? p.trim_ : p.leather_, CylY(0));
  p.Put(cuff);
  if (!metal) {
    // Laces start five rows below the top, clear of the cuff, and stop before row 20, where the
    // foot begins. A shaft starting at row 3 gets them at rows 8, 11, 14 and 17.
    for (int y = static_cast<int>(shaft) + 5; y < 20; y += 3)
      p.base().Stroke(12, y, 17, y, p.leather_, 1);
  } else {
    Canvas toe = p.L();
    toe.Ellipse(23, 22.5f, 4.5f, 3, p.metal_, Sphere(1));
    p.Put(toe);
  }
  if (g >= 2) p.Gem(14.5f, shaft + 1.5f, 1.5f);
  if (g >= 4) {
    Canvas wing = p.L();
    wing.Polygon({{9, shaft + 6}, {2, shaft}, {4, shaft + 5}, {1, shaft + 8}, {9, shaft + 11}},
                 p.trim_, Flat(3));
    p.Put(wing);
  }
}

void DrawPendant(Painter& p) {
  ArtRng& r = p.rng();
  const int g = p.grade();
  // A V of chain links from the top corners down to the setting.
  Canvas chain = p.L();
  for (int i = 0; i <= 10; ++i) {
    const int x = 5 + i;
    // The chain falls one row per column at first and two rows after the seventh link: link 6 is
    // at (11, 8), link 10 at (15, 16). The setting is merged later and covers the lowest links.
    const int y = 2 + i + (i > 6 ? (i - 6) : 0);
    const int level = i % 2 == 0 ? 3 : 1;
    chain.Plot(x, y, p.trim_, level);
    chain.Plot(31 - x, y, p.trim_, level);
  }
  p.base().Over(chain, false);
  const int shape = r.Range(0, 4);
  Canvas setting = p.L();
  const int mount = g >= 3 ? p.trim_ : p.metal_;
  if (shape == 0)
    setting.Ellipse(16, 21, 7, 7, mount, Sphere(0));
  else if (shape == 1)
    setting.Polygon({{16, 12}, {23, 21}, {16, 30}, {9, 21}}, mount, Flat(2));
  else if (shape == 2)
    setting.Ellipse(16, 22, 6, 8, mount, Sphere(0));
  else {
    // Four points toward the top, right, bottom and left, with a smaller diamond laid over their
    // inner ends.
    for (int i = 0; i < 4; ++i) {
      const Pt tips[4] = {{16, 12}, {25, 21}, {16, 30}, {7, 21}};
      setting.Polygon({tips[i], {18, 21}, {16, 23}, {14, 21}}, mount, Flat(2));
    }
    setting.Polygon({{16, 14}, {23, 21}, {16, 28}, {9, 21}}, mount, Flat(2));
  }
  // Only the flat-filled shapes get edge light; the two ellipses already have round shading.
  p.Put(setting, shape == 1 || shape == 3);
  // The stone is the main part of a pendant, so it is drawn at grade 0 too and does not wait for
  // grade 2 as on armour. It follows the lower centre of the oval setting and is slightly smaller
  // on the star.
  p.Gem(16, shape == 2 ? 22 : 21, shape == 3 ? 3.5f : 4.0f);
  if (g >= 4) {
    Canvas w = p.L();
    w.SetMirror(true);
    w.Polygon({{9, 19}, {2, 14}, {4, 19}, {2, 23}, {9, 23}}, p.trim_, Flat(3));
    p.Put(w);
  }
}

void DrawRing(Painter& p) {
  ArtRng& r = p.rng();
  const int g = p.grade();
  const int band = g >= 3 || r.Chance(40) ? p.trim_ : p.metal_;
  Canvas c = p.L();
  c.Ring(16, 20, 10, 8, 3, band, Flat(2));
  p.Put(c);
  // Inner shadow of the far side of the band.
  for (int x = 9; x <= 22; ++x) p.base().Tint(x, 13, -1);
  Canvas seat = p.L();
  seat.Polygon({{10, 12}, {22, 12}, {20, 16}, {12, 16}}, band, Flat(2));
  p.Put(seat);
  // The stone grows by half a pixel per grade, from 3.0 at grade 0 to 5.0 at grade 4, and stays at
  // that size above. Like the pendant, a ring has its stone at any grade.
  const float size = 3.0f + static_cast<float>(std::min(g, 4)) * 0.5f;
  p.Gem(16, 10, size);
  if (g >= 4) {
    Canvas prongs = p.L();
    prongs.SetMirror(true);
    prongs.Polygon({{10, 11}, {9, 6}, {12, 9}}, band, Flat(3));
    p.Put(prongs);
  }
}

// ---- weapons ------------------------------------------------------------------------------

// Blades and hafts run from the lower left to the upper right at 45 degrees.
void DrawSword(Painter& p) {
  ArtRng& r = p.rng();
  const int g = p.grade();
  // Empty-slot silhouettes show the plainest shape of the type.
  const int kind =
      p.look().gray ? 0 : r.Range(0, 5);  // 0 long, 1 broad, 2 sabre, 3 rapier, 4 great
  const float width = kind == 1 || kind == 4 ? 4.5f : (kind == 3 ? 2.0f : 3.2f);
  // Distance of the blade's shoulder from the corner: the smaller value of the great sword makes
  // its blade longer. The shoulder lies at (22.5, 5.5) for a long sword and at (24.5, 3.5) for a
  // great one.
  const float tip = kind == 4 ? 2.5f : 4.5f;
  Canvas blade = p.L();
  if (kind == 2) {
    blade.Polygon({{10, 22}, {13, 25}, {24, 12}, {28, 3}, {21, 9}}, p.metal_, Flat(2));
  } else {
    blade.Line(10.5f, 21.5f, 27 - tip, tip + 1, width, p.metal_, Flat(2));
    // The point is a triangle whose base lies across the blade, half the blade's width to either
    // side of the shoulder, so it joins the line above.
    blade.Polygon({{27 - tip - width * 0.5f, tip + 1 - width * 0.5f},
                   {28.5f, 3.5f},
                   {27 - tip + width * 0.5f, tip + 1 + width * 0.5f}},
                  p.metal_, Flat(2));
  }
  blade.EdgeLight(2, 1);
  p.Put(blade, false);
  // Fuller: a dark groove down the middle of broad blades.
  if (kind == 1 || kind == 4) p.base().Stroke(12, 20, 23, 9, p.metal_, 1);
  // Guard.
  Canvas guard = p.L();
  const int gm = g >= 3 ? p.trim_ : (g >= 1 ? p.trim_ : p.metal_);
  const float gw = kind == 3 ? 4.5f : (kind == 4 ? 7.0f : 5.5f);
  // The guard crosses the blade at (10, 20). The factor 0.7 turns a length along the diagonal into
  // steps in x and y: 5.5 gives ends at about (6.2, 16.2) and (13.8, 23.8).
  guard.Line(10 - gw * 0.7f, 20 - gw * 0.7f, 10 + gw * 0.7f, 20 + gw * 0.7f, 2.6f, gm, Flat(2));
  if (kind == 3) guard.Ring(9, 23, 3.5f, 3.5f, 1.2f, gm, Flat(2));
  p.Put(guard);
  // Grip and pommel.
  Canvas grip = p.L();
  grip.Line(4.5f, 27.5f, 8.5f, 23.5f, 2.4f, p.leather_, Flat(2));
  p.Put(grip);
  // Three dark pixels along the grip suggest its wrapping.
  for (int i = 0; i < 3; ++i) p.base().Plot(5 + i, 26 - i, p.leather_, 0);
  Canvas pommel = p.L();
  pommel.Ellipse(3.5f, 28.5f, 2, 2, gm, Sphere(0));
  p.Put(pommel);
  if (g >= 2) p.Gem(10, 20, 1.6f);
  // Up to four marks at (13, 18), (16, 15), (19, 12) and (22, 9). Inlay leaves out those that
  // would touch the outline, which can happen on narrow blades.
  if (g >= 4) {
    // Runes along the blade.
    for (int i = 0; i < 4; ++i) p.Inlay(13 + i * 3, 18 - i * 3, p.glow_, 2);
  }
  if (g == 6) {
    // Saw teeth along the back of the blade and burning runes down its middle.
    Canvas spikes = p.L();
    const int teeth = 3 + p.rng().Range(0, 2);
    // The teeth are 3.5 pixels apart along the blade and point up and to the left, so they stay on
    // one side of it.
    for (int i = 0; i < teeth; ++i) {
      const float x = 13.0f + static_cast<float>(i) * 3.5f,
                  y = 18.0f - static_cast<float>(i) * 3.5f;
      spikes.Polygon({{x - 1, y - 1}, {x - 4, y - 4}, {x + 1.5f, y - 2.5f}}, p.trim_, Flat(3));
    }
    p.Put(spikes);
    // Four of these lie diagonally next to the runes drawn above and lengthen them; the fifth, at
    // (24, 7), is nearer to the tip.
    for (int i = 0; i < 5; ++i) p.Inlay(12 + i * 3, 19 - i * 3, p.glow_, 2);
  }
}

void DrawSecondWeapon(Painter& p) {
  ArtRng& r = p.rng();
  const int g = p.grade();
  const int kind = p.look().gray ? 0 : r.Range(0, 5);  // 0 axe, 1 staff, 2 mace, 3 hammer, 4 spear
  // Staffs and spears keep a wooden haft at any grade; the other kinds change to leather from
  // grade 1.
  const int haftMat = kind == 1 || kind == 4 || g == 0 ? p.wood_ : p.leather_;
  Canvas haft = p.L();
  haft.Line(4, 28, kind == 4 ? 22 : 23, kind == 4 ? 10 : 9, 2.5f, haftMat, Flat(2));
  p.Put(haft);
  const int head = g >= 3 && kind != 1 ? p.metal_ : p.metal_;
  Canvas h = p.L();
  switch (kind) {
    case 0:  // axe: a crescent blade on one side, a spike on the other
      h.Polygon({{17, 8}, {21, 2}, {29, 6}, {30, 14}, {26, 19}, {21, 14}}, head, Flat(2));
      // From grade 3 the back spike is certain. The chance is still rolled first, so the random
      // stream advances the same way at any grade.
      if (r.Chance(50) || g >= 3) h.Polygon({{16, 13}, {10, 9}, {15, 10}}, head, Flat(2));
      break;
    case 1:  // staff: an orb held in claws
      h.Ellipse(24, 8, 5.5f, 5.5f, p.gem_, Sphere(0));
      break;
    case 2:  // mace: a flanged ball
      h.Ellipse(23, 9, 6, 6, head, Sphere(0));
      // Four flanges run from the centre of the ball to these end points, one straight up, one to
      // the right and two diagonal.
      for (const Pt& t : {Pt{23, 1}, Pt{31, 9}, Pt{29, 3}, Pt{17, 3}})
        h.Line(23, 9, t.x, t.y, 2, head, Flat(3));
      break;
    case 3:  // hammer
      h.Polygon({{15, 8}, {23, 0}, {31, 8}, {23, 16}}, head, Flat(2));
      break;
    default:  // spear
      h.Polygon({{20, 12}, {23, 5}, {29, 3}, {27, 9}}, head, Flat(2));
      break;
  }
  h.EdgeLight(2, 1);
  p.Put(h, false);
  // The claws are laid over the orb, so they must follow the merge of the head.
  if (kind == 1) {
    Canvas claws = p.L();
    claws.Polygon({{18, 11}, {18, 5}, {20, 9}}, p.trim_, Flat(3));
    claws.Polygon({{21, 14}, {27, 14}, {23, 12}}, p.trim_, Flat(3));
    p.Put(claws);
  }
  if (kind == 3) {
    Canvas band = p.L();
    band.Line(19, 4, 27, 12, 2, g >= 1 ? p.trim_ : p.metal_, Flat(2));
    p.Put(band, false);
  }
  if (kind == 4) {
    Canvas tassel = p.L();
    tassel.Ellipse(19, 14, 2, 2, p.cloth_, Sphere(0));
    tassel.Line(18, 15, 15, 20, 1.5f, p.cloth_, Flat(2));
    p.Put(tassel);
  }
  Canvas grip = p.L();
  grip.Line(4, 28, 8, 24, 2.8f, p.leather_, Flat(1));
  p.Put(grip);
  // The collar covers the joint between haft and head. The staff has claws there instead, and its
  // orb also takes the place of the gem below.
  if (g >= 1 && kind != 1) {
    Canvas collar = p.L();
    collar.Line(17, 15, 19, 13, 3.4f, p.trim_, Flat(2));
    p.Put(collar);
  }
  if (g >= 2 && kind != 1) p.Gem(kind == 3 ? 23 : 22, kind == 3 ? 8 : 10, 1.7f);
  if (g == 6) {
    Canvas spikes = p.L();
    spikes.Polygon({{12, 20}, {8, 17}, {13, 18}}, p.trim_, Flat(2));
    p.Put(spikes);
  }
}

// The same type, grade and picture give the same seed and so the same icon. In the seed the type
// is shifted by 40 bits and the grade by 32; a three-digit picture number times 0x9E37 stays below
// 2^32, so the parts do not overlap. type must be 0 to 11, as it also indexes kGrayNames for
// silhouettes.
Image DrawGear(int type, int grade, int pic, bool gray) {
  Look look;
  look.type = type;
  look.grade = grade;
  look.pic = pic;
  look.gray = gray;
  // Type and picture pick the shape and colours; the grade is mixed in so that each grade
  // has its own set of pictures.
  look.rng = ArtRng(HashName("gear") ^ (static_cast<uint64_t>(type) << 40) ^
                    (static_cast<uint64_t>(grade) << 32) ^ static_cast<uint64_t>(pic) * 0x9E37u);
  // A silhouette is seeded from its name alone, so there is a single fixed picture per type.
  if (gray) look.rng = ArtRng(HashName(kGrayNames[static_cast<size_t>(type)]));
  Painter p(look);
  switch (type) {
    case 0:
      DrawHelmet(p);
      break;
    case 1:
      DrawVest(p);
      break;
    case 2:
      DrawBottom(p);
      break;
    case 3:
      DrawWrist(p);
      break;
    case 4:
      DrawShoulder(p);
      break;
    case 5:
      DrawGloves(p);
      break;
    case 6:
      DrawBelt(p);
      break;
    case 7:
      DrawBoots(p);
      break;
    case 8:
      DrawPendant(p);
      break;
    case 9:
      DrawRing(p);
      break;
    case 10:
      DrawSword(p);
      break;
    // Type 11 ends up here, the last value that ParseGearCode and GrayIndex can give.
    default:
      DrawSecondWeapon(p);
      break;
  }
  return p.Finish();
}

// ---- frames -------------------------------------------------------------------------------

Image DrawFrame(int kind) {  // kind: grade 0..8, or -1 for the empty slot
  Canvas c(kIcon, kIcon);
  const bool empty = kind < 0;
  Ramp rim = empty ? MakeRamp(230, 0.06f, 0.45f) : GradeRamp(kind);
  const Rgba gc = empty ? Rgba{90, 90, 100, 255} : GradeColor(kind);
  // The inside is a dark well tinted by the grade, lighter toward the centre.
  Ramp well;
  // The share of grade colour rises with the level: 6, 11, 16, 21 and 26 for a grade, and a
  // fainter 2 to 10 for the empty slot.
  for (int k = 0; k < 5; ++k)
    well.c[k] = Mix(Rgba{22, 20, 30, 255}, gc, empty ? 2 + k * 2 : 6 + k * 5);
  well.outline = {10, 8, 14, 255};
  const int rimId = c.AddRamp(rim);
  const int wellId = c.AddRamp(well);
  c.Rect(1, 1, 31, 31, rimId, Flat(2));
  // Round the corners.
  for (int i : {1, 30}) {
    // The corner pixels go before EdgeLight runs, so that the light follows the rounded shape.
    c.Erase(i, 1);
    c.Erase(i, 30);
  }
  c.EdgeLight(2, 2);
  // The well is laid after the edge light and leaves a rim two pixels wide around it.
  c.Rect(3, 3, 29, 29, wellId, Flat(0));
  for (int y = 3; y < 29; ++y)
    for (int x = 3; x < 29; ++x) {
      // Distances from the centre in half pixels, measured at pixel centres so that both sides
      // match: columns 15 and 16 give 1, column 3 gives 25.
      const int dx = std::abs(2 * x + 1 - 32), dy = std::abs(2 * y + 1 - 32);
      // Mixing the larger distance with a quarter of the sum gives a square with softened corners.
      // The corner (3, 3) reaches 37 and gets level 0, the side (3, 15) reaches 31 and gets level
      // 1, and the centre gets level 3.
      const int d = std::max(dx, dy) + (dx + dy) / 4;
      int level = d < 14 ? 3 : (d < 24 ? 2 : (d < 34 ? 1 : 0));
      // Dither the band edges a little.
      if ((d == 14 || d == 24 || d == 34) && (x + y) % 2 == 0) level += 1;
      c.Plot(x, y, wellId, std::min(level, 4));
    }
  // Inner bevel: shadow along the top and left of the well.
  for (int i = 3; i < 29; ++i) {
    c.Plot(i, 3, wellId, 0);
    c.Plot(3, i, wellId, 0);
  }
  if (!empty && kind >= 3) {
    // Corner ornaments grow with the grade.
    const int orn = c.AddRamp(kind == 6 ? MakeRamp(350, 0.8f, 0.8f) : ramps::Gold());
    Canvas o = c.Layer();
    o.SetMirror(true);
    // The leg of each corner triangle is s + 1: 4.5 pixels for kinds 3 and 4, 6 pixels from kind
    // 5.
    const float s = kind >= 5 ? 5.0f : 3.5f;
    o.Polygon({{0, 0}, {s + 1, 0}, {0, s + 1}}, orn, Flat(3));
    o.Polygon({{0, 32}, {s + 1, 32}, {0, 31 - s}}, orn, Flat(2));
    c.Over(o, true);
    if (kind >= 5) {
      Canvas studs = c.Layer();
      studs.SetMirror(true);
      studs.Rect(15, 0, 17, 2, orn, Flat(4));
      studs.Rect(15, 30, 17, 32, orn, Flat(3));
      c.Over(studs, false);
    }
  }
  return c.Render(true);
}

// ---- family module ------------------------------------------------------------------------

bool FrameKind(std::string_view name, int& kind) {
  if (name == "slot_x") {
    kind = -1;
    return true;
  }
  return ParseNumbered(name, "slot_", 1, kind) && kind <= 8;
}

// The position found is also the gear type; -1 means the name is not a silhouette.
int GrayIndex(std::string_view name) {
  for (size_t i = 0; i < kGrayNames.size(); ++i)
    if (name == kGrayNames[i]) return static_cast<int>(i);
  return -1;
}

// Tests the same three name forms that Draw handles. A new form has to be added to both.
bool Knows(std::string_view name) {
  GearCode code;
  int kind = 0;
  return ParseGearCode(name, code) || GrayIndex(name) >= 0 || FrameKind(name, kind);
}

// Expects a name that Knows has accepted: whatever is neither a gear code nor a silhouette is
// taken as a frame, without looking at the result of FrameKind.
Image Draw(std::string_view name) {
  GearCode code;
  if (ParseGearCode(name, code)) return DrawGear(code.type, code.grade, code.pic, false);
  if (const int gray = GrayIndex(name); gray >= 0) return DrawGear(gray, 0, 0, true);
  int kind = 0;
  FrameKind(name, kind);
  return DrawFrame(kind);
}

// Must produce what ParseGearCode reads: type 10, grade 5, picture 12 becomes "eqa5012". The
// picture number may have at most three digits, or the name grows too long to be parsed.
std::string CodeName(int type, int grade, int pic) {
  static constexpr char kHex[] = "0123456789ab";
  return std::string("eq") + kHex[type] + static_cast<char>('0' + grade) + Pad(pic, 3);
}

void List(std::vector<SpriteFamily>& out) {
  SpriteFamily all{"gear", "Every gear icon of every type and grade", {}, 20};
  for (int t = 0; t < 12; ++t) {
    SpriteFamily fam{std::string("gear_") + "0123456789ab"[t],
                     std::string("Gear icons of type ") + std::to_string(t) + ", grades 0-6",
                     {},
                     12};
    for (int g = 0; g <= 6; ++g)
      for (int n = 0; n < kPictures[t][g]; ++n) {
        fam.names.push_back(CodeName(t, g, n));
        // Copied into the overall family before fam is moved away at the end of the loop.
        all.names.push_back(fam.names.back());
      }
    out.push_back(std::move(fam));
  }
  // Places the overall family in front of the twelve type families just added. Counting back from
  // the end keeps this right when out already holds families from elsewhere; the 12 must match the
  // loop above.
  out.insert(out.end() - 12, std::move(all));
  SpriteFamily frames{"frames", "Grade frames and the empty-slot frame", {}, 10};
  frames.names.push_back("slot_x");
  // The upper limit of 8 matches the one in FrameKind, so each name listed here is also
  // recognised.
  for (int k = 0; k <= 8; ++k) frames.names.push_back("slot_" + std::to_string(k));
  out.push_back(std::move(frames));
  SpriteFamily gray{"gray", "Empty-slot silhouettes by gear type", {}, 12};
  for (const char* n : kGrayNames) gray.names.push_back(n);
  out.push_back(std::move(gray));
}

}  // namespace

// The three functions sit in the unnamed namespace, so other code reaches them through this table.
// Knows comes before Draw in use as well, because Draw does not reject unknown names.
const Drawer kGearDrawer = {Knows, Draw, List};

}  // namespace mk::art
