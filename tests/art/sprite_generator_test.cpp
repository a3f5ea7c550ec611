/*
 * Checks that a sprite name alone decides a picture: which names are known, what size and pixels
 * they give, and what an unknown name gets instead. Names come from hand-written lists, the record
 * tables and the generator's own families, and from the map and layout files on disk; they go
 * through Knows and Generate, and the small pixel helpers measure the resulting Image. The tests
 * share no objects, but several need MURKHOLD_DOCS_DIR and MURKHOLD_ASSETS_DIR to point at real
 * folders. The scans of files also count what they checked, so that an empty folder cannot pass.
 * The last test leaves drawing aside and covers the lookup of PNG files that stand in for a
 * sprite.
 */
#include "engine/art/sprite_generator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "engine/art/art_random.h"
#include "engine/format.h"
#include "records/qm_const.h"

namespace mk {
namespace {

// Alpha 200 and up counts as solid, so faint shadows and glows stay out of both the pixel counts
// and the silhouette.
bool Opaque(const Image& img, int x, int y) { return img.At(x, y).a >= 200; }
// The weights add up to 1000, so the result keeps the 0 to 255 range of the channels. Green weighs
// most: pure green gives 149, pure red 76, so a saturated red still passes as dark under the limit
// of 90 used below.
int Luma(Rgba c) { return (c.r * 299 + c.g * 587 + c.b * 114) / 1000; }

// Opaque pixels that touch a non-opaque one: the silhouette's edge.
std::vector<Rgba> EdgePixels(const Image& img) {
  // Only the four direct neighbours count, so a pixel whose sole gap is diagonal is interior,
  // while the rim of a hole inside the picture is edge too. On the outermost rows and columns the
  // neighbour lies one step outside the image, so At has to accept -1 and width or height.
  std::vector<Rgba> edge;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (Opaque(img, x, y) && (!Opaque(img, x - 1, y) || !Opaque(img, x + 1, y) ||
                                !Opaque(img, x, y - 1) || !Opaque(img, x, y + 1)))
        edge.push_back(img.At(x, y));
  return edge;
}

int OpaqueCount(const Image& img) {
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) n += Opaque(img, x, y) ? 1 : 0;
  return n;
}

TEST(SpriteGenerator, NameHashIsTheFixedFnv1a) {
  // Known answers of 64-bit FNV-1a: the seed of every picture must never depend on the
  // platform's own hash.
  EXPECT_EQ(art::HashName(""), 0xcbf29ce484222325ULL);
  // One letter is enough to tell FNV-1a from FNV-1: the byte is xored in before the
  // multiplication, and swapping the two steps gives another value.
  EXPECT_EQ(art::HashName("a"), 0xaf63dc4c8601ec8cULL);
  // Six rounds also exercise the multiplication wrapping at 64 bits. A change to any of these
  // answers would redraw the pictures seeded by the hash.
  EXPECT_EQ(art::HashName("foobar"), 0x85944171f73967e8ULL);
}

TEST(SpriteGenerator, SameNameSamePixelsAndNeighboursDiffer) {
  const SpriteGenerator gen;
  // Each pair differs in one part of the name, be it the number, the direction, the group or the
  // colour. That catches a part which is parsed but never reaches the drawing.
  const std::pair<const char*, const char*> cases[] = {
      {"eq00000", "eq00001"},
      {"eqa6001", "eqa6002"},
      {"slot_3", "slot_4"},
      {"skill_red1", "skill_red2"},
      {"mask_01", "mask_02"},
      {"Knight_down_0", "Knight_down_1"},
      {"Cat_left_0", "Cat_right_0"},
      {"mob_c_00", "mob_c_01"},
      {"mob_s_10", "mob_aa_10"},
      {"boss_06", "boss_07"},
      {"tile_town_water_0", "tile_town_water_1"},
      {"battle_stage1", "battle_stage2"},
      {"fx_fire_0", "fx_fire_1"},
      {"rank_000", "rank_005"},
      {"letter_m", "letter_k"},
      {"profile_cat", "profile_boy"},
      {"Box1", "Box6"},
      {"npc_potion", "npc_hunter"},
  };
  for (const auto& [a, b] : cases) {
    SCOPED_TRACE(std::string(a) + " / " + b);
    const Image first = gen.Generate(a);
    // The same generator draws the name twice, so a random stream carried over from the first call
    // would show up here as a difference.
    EXPECT_EQ(first, gen.Generate(a));
    EXPECT_NE(first.bytes(), gen.Generate(b).bytes());
  }
}

TEST(SpriteGenerator, RightFacingFramesMirrorTheLeftOnes) {
  const SpriteGenerator gen;
  // The whole images are compared, so the right-facing frame has to be an exact flip. Drawing it
  // from a seed of its own name would break the match.
  EXPECT_EQ(gen.Generate("Wizard_right_2"), gen.Generate("Wizard_left_2").FlippedX());
}

TEST(SpriteGenerator, EveryGearCodeOfEveryTypeAndGradeHasAnOutlinedIcon) {
  const SpriteGenerator gen;
  std::vector<std::string> codes;
  // The type is written as one hex digit, the grade as one decimal digit and the number as three:
  // type 3, grade 5, number 4 gives eq35004, and type 11 becomes b. The table supplies how many
  // numbers each type and grade has. Grade 6 lies outside this loop and is added below.
  for (int t = 0; t < 12; ++t)
    for (int g = 0; g < 6; ++g)
      for (int n = 0;
           n < QmConst::EquipItemCountPerClass[static_cast<size_t>(t)][static_cast<size_t>(g)]; ++n)
        codes.push_back(Format("eq{0:x}{1}{2:000}", t, g, n));
  for (int n = 0; n < 12; ++n) codes.push_back(Format("eqa6{0:000}", n));  // the awakened weapons
  for (int n = 0; n < 8; ++n) codes.push_back(Format("eqb6{0:000}", n));
  // Twenty codes come from the two fixed loops, so the table must supply more than 880. A table
  // that was empty or cut short would otherwise leave little to check.
  ASSERT_GT(codes.size(), 900u);
  for (const std::string& code : codes) {
    SCOPED_TRACE(code);
    // Generate answers an unknown code with the placeholder, so the test stops here instead of
    // judging the outline of the wrong picture.
    ASSERT_TRUE(gen.Knows(code));
    const Image icon = gen.Generate(code);
    ASSERT_EQ(icon.width(), 32);
    ASSERT_EQ(icon.height(), 32);
    // A real picture, not a speck and not a filled square.
    const int opaque = OpaqueCount(icon);
    // Together the two limits ask for 61 to 983 solid pixels out of 1024, leaving more than 40 for
    // the background.
    EXPECT_GT(opaque, 60);
    EXPECT_LT(opaque, 32 * 32 - 40);
    // The silhouette is closed by a dark outline all round.
    const std::vector<Rgba> edge = EdgePixels(icon);
    // Without an edge the loop below would have nothing to look at and would pass.
    ASSERT_FALSE(edge.empty());
    for (const Rgba& c : edge)
      ASSERT_LT(Luma(c), 90) << int(c.r) << "," << int(c.g) << "," << int(c.b);
  }
}

TEST(SpriteGenerator, KnowsEverySpriteNameOfTheGameTables) {
  const SpriteGenerator gen;
  std::vector<std::string> names;
  for (auto n : QmConst::material_spritename) names.emplace_back(n);
  for (auto n : QmConst::BattleBG) names.emplace_back(n);
  for (auto n : QmConst::CharFace) names.emplace_back(n);
  for (auto n : QmConst::EquipClassFrame) names.emplace_back(n);
  for (auto n : QmConst::EquipGrayIcon) names.emplace_back(n);
  // The set table is nested, one list of codes per set, hence the inner loop.
  for (const auto& set : QmConst::SET_EQCODE)
    for (auto n : set) names.emplace_back(n);
  for (auto n : QmConst::ULT_EQCODE) names.emplace_back(n);
  // Every look gets four directions with four frames, 16 names such as Knight_down_0. Frame 4 is
  // the first one refused in the near-miss test.
  for (auto look : QmConst::ResCharAnimController)
    for (const char* dir : {"down", "left", "right", "up"})
      for (int f = 0; f < 4; ++f) names.push_back(Format("{0}_{1}_{2}", look, dir, f));
  for (const char* n : {"slot_7",
                        "slot_8",
                        "padlock_3",
                        "padlock_7",
                        "mask_t_01",
                        "totem_key",
                        "totem_bone",
                        "type_strength",
                        "type_dexterity",
                        "type_intelligence",
                        "ribbon_on_stone_frame_gold",
                        "ribbon_on_stone_frame_silver",
                        "ribbon_on_stone_frame_bronze",
                        "book_red",
                        "currency_goldcoin",
                        "currency_goldstack",
                        "resource_bluecyan",
                        "letter1",
                        "forge_tool1",
                        "blood_t_01",
                        "potion_sklyblue",
                        "potion_green",
                        "box1",
                        "chest_red",
                        "cup_t_01",
                        "cr_t_02",
                        "27",
                        "28",
                        "Box1",
                        "Box6",
                        "BoxRed",
                        "Crystal",
                        "Coin"})
    names.emplace_back(n);
  // These loops run up to the last valid number of their series; the near-miss test steps over
  // several of the same limits with difficulty_8, rank_040, set7_1 and walk_skin0_02. The two
  // digits matter as well: mask_01 is known, mask_1 is not.
  for (int i = 1; i <= 16; ++i) names.push_back(Format("mask_{0:00}", i));
  for (int i = 1; i <= 7; ++i) names.push_back(Format("difficulty_{0}", i));
  for (int i = 0; i < 40; ++i) names.push_back(Format("rank_{0:000}", i));
  for (int i = 1; i <= 9; ++i) names.push_back(Format("walk_skin{0}_02", i));
  for (int s = 1; s <= 6; ++s)
    for (int t = 1; t <= 3; ++t) names.push_back(Format("set{0}_{1}", s, t));
  // The passive prefix brings its own underscore and the skill prefixes have none, so tier 1 gives
  // passive_1 but skill_blue1.
  for (int t = 1; t <= 4; ++t)
    for (const char* g : {"passive_", "skill_blue", "skill_green", "skill_purple", "skill_red"})
      names.push_back(Format("{0}{1}", g, t));
  // EXPECT keeps going after a failure, so one run lists all the missing names.
  for (const std::string& n : names) EXPECT_TRUE(gen.Knows(n)) << n;
}

TEST(SpriteGenerator, NearMissesAreUnknownAndGetThePlaceholder) {
  const SpriteGenerator gen;
  // Each name breaks one rule of a known pattern: a type past b (eqc0000), a grade past 6
  // (eq07000), a digit too few, a trailing letter, the wrong case, a number out of range or an
  // invented word. A parser that matches only a prefix or ignores leftovers would let some of them
  // through.
  for (const char* n : {"",
                        "eq",
                        "eqc0000",
                        "eq07000",
                        "eq0000",
                        "eq00000x",
                        "EQ00000",
                        "slot_9",
                        "slot_y",
                        "skill_blue5",
                        "passive_0",
                        "Knight_down_4",
                        "Knight_north_0",
                        "knight_down_0",
                        "mob_c_5",
                        "mob_x_01",
                        "boss_19",
                        "boss_00",
                        "rank_040",
                        "difficulty_8",
                        "tile_grass_4",
                        "tile_moon_0",
                        "tile_town_grass_4",
                        "tile_Town_grass",
                        "tile__grass",
                        "tile_town_lawn",
                        "fx_fire_4",
                        "fx_meteor_0",
                        "letter_A",
                        "set7_1",
                        "walk_skin0_02",
                        "../eq00000",
                        "ui_btn_pink",
                        "ui_btn_blue_hover",
                        "ui_btn_",
                        "ui_panel_",
                        "bg_lobby",
                        "mask_1"}) {
    SCOPED_TRACE(n);
    EXPECT_FALSE(gen.Knows(n));
    // Knows and Generate have to agree: a refused name still yields a picture, the shared
    // placeholder, and not an exception or an empty image.
    EXPECT_EQ(gen.Generate(n), SpriteGenerator::UnknownPlaceholder());
  }
}

TEST(SpriteGenerator, FamiliesAreKnownDrawnAndDocumented) {
  const SpriteGenerator gen;
  std::ifstream doc(std::string(MURKHOLD_DOCS_DIR) + "/art.md");
  // An unreadable document ends the test here; otherwise each family would be reported as missing
  // from it.
  ASSERT_TRUE(doc) << "docs/art.md";
  std::stringstream text;
  text << doc.rdbuf();
  std::set<std::string> ids;
  for (const SpriteFamily& f : SpriteGenerator::Families()) {
    SCOPED_TRACE(f.id);
    // insert reports false in second when the id is already in the set, which is how a duplicate
    // shows.
    EXPECT_TRUE(ids.insert(f.id).second) << "duplicate family id";
    // The backticks are part of the search, so a short id such as ui is not found inside an
    // ordinary word like build.
    EXPECT_NE(text.str().find("`" + f.id + "`"), std::string::npos)
        << "family missing from docs/art.md";
    ASSERT_FALSE(f.names.empty());
    for (const std::string& n : f.names) ASSERT_TRUE(gen.Knows(n)) << n;
    // Drawing a few of each family is enough here; the gear test draws them all.
    for (size_t i = 0; i < f.names.size(); i += std::max<size_t>(1, f.names.size() / 6)) {
      // The step is a sixth of the family but at least 1, without which a family of under six
      // names would loop forever. Forty names step by 6 and draw seven pictures, 0 to 36; a family
      // of fewer than 12 is drawn whole.
      const Image img = gen.Generate(f.names[i]);
      EXPECT_GT(OpaqueCount(img), 20) << f.names[i];
      // A name can pass Knows and yet have no drawing behind it; the placeholder would give that
      // away here.
      EXPECT_NE(img, SpriteGenerator::UnknownPlaceholder()) << f.names[i];
    }
  }
}

TEST(SpriteGenerator, SizesFollowTheFamily) {
  const SpriteGenerator gen;
  // Generate receives nothing but the name, so the size has to follow from it. The rows include
  // shapes that are not square, such as the 48 x 32 ribbon and the 216 x 68 logo.
  const struct {
    const char* name;
    int w, h;
  } cases[] = {{"eq35004", 32, 32},
               {"slot_x", 32, 32},
               {"Noble_up_3", 32, 32},
               {"profile_noble", 64, 64},
               {"mob_aa_49", 64, 64},
               {"boss_18", 96, 96},
               {"tile_caldera_lava_2", 32, 32},
               {"battle_boss1", 480, 270},
               {"fx_set6_2_3", 64, 64},
               {"ribbon_on_stone_frame_gold", 48, 32},
               {"ui_panel", 32, 32},
               {"ui_btn_gold_pressed", 32, 32},
               {"ui_bar_frame", 16, 16},
               {"title_logo", 216, 68},
               {"bg_ending", 480, 270}};
  for (const auto& c : cases) {
    const Image img = gen.Generate(c.name);
    EXPECT_EQ(img.width(), c.w) << c.name;
    EXPECT_EQ(img.height(), c.h) << c.name;
  }
}

TEST(SpriteGenerator, TilesCoverTheirWholeSquare) {
  // Tiles are laid edge to edge: no transparent pixel may show the map's backdrop.
  const SpriteGenerator gen;
  // Trees and bridges are in the list because their shape alone would not fill 1024 pixels; the
  // ground around them has to be part of the tile.
  for (const char* n :
       {"tile_town_grass", "tile_forest_path_1", "tile_marsh_water_3", "tile_dungeon_wall",
        "tile_town_tree", "tile_town_bridge", "tile_abyss_chasm", "tile_caldera_lava_2"})
    EXPECT_EQ(OpaqueCount(gen.Generate(n)), 32 * 32) << n;
}

TEST(SpriteGenerator, KnowsEveryTileTheStageMapsUse) {
  // Each map names a tileset and the tile kinds of its legend; the field asks for
  // "tile_<tileset>_<kind>".
  const SpriteGenerator gen;
  int checked = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(MURKHOLD_ASSETS_DIR) + "/maps")) {
    if (entry.path().extension() != ".map") continue;
    std::ifstream in(entry.path());
    // Declared per file, so a tileset name cannot carry over from one map to the next.
    std::string line, tileset;
    bool legend = false;
    while (std::getline(in, line)) {
      std::istringstream words(line);
      std::string a, b, c;
      // A line with fewer than three words leaves the rest empty, and so falls through the checks
      // below.
      words >> a >> b >> c;
      // The tileset line has to come before the legend, because the tile name is put together as
      // each legend row is read. With tileset town, a row whose second word is grass and third is
      // open asks for tile_town_grass.
      if (a == "tileset") tileset = b;
      if (a == "legend") legend = true;
      if (a == "grid") legend = false;
      // The third word picks out real legend rows; the line that opens the legend sets the flag
      // and is then passed over here.
      if (legend && !c.empty() && (c == "open" || c == "blocked")) {
        EXPECT_TRUE(gen.Knows("tile_" + tileset + "_" + b)) << entry.path().filename() << ": " << b;
        ++checked;
      }
    }
  }
  // Fewer rows than this means the folder or the map format has changed and the loop above is no
  // longer finding its input.
  EXPECT_GT(checked, 100);
}

TEST(SpriteGenerator, FramesAndButtonsStretchOnlyWhereTheyAreFlat) {
  // The drawer keeps a quarter of a square picture on each side and stretches the rest: along a
  // middle strip every row (or column) must be the same, or an ornament smears across the panel.
  const SpriteGenerator gen;
  const SpriteFamily* ui = SpriteGenerator::FindFamily("ui");
  ASSERT_NE(ui, nullptr);
  int checked = 0;
  for (const std::string& name : ui->names) {
    // This list has to match the pictures that the drawer cuts into nine parts; a new kind of
    // frame goes unchecked until its prefix is added.
    const bool cut = name.starts_with("ui_panel") || name.starts_with("ui_frame") ||
                     name.starts_with("ui_btn") || name == "ui_bar_frame";
    if (!cut) continue;  // icons are drawn square, never cut
    SCOPED_TRACE(name);
    const Image img = gen.Generate(name);
    // One side length and one border width serve both axes below, which only holds for a square.
    ASSERT_EQ(img.width(), img.height());
    // A 32-pixel picture has a border of 8, so columns 9 to 23 are compared with column 8; a
    // 16-pixel one has a border of 4.
    const int n = img.width(), b = n / 4;
    for (int y = 0; y < n; ++y)
      for (int x = b + 1; x < n - b; ++x) ASSERT_EQ(img.At(x, y), img.At(b, y)) << x << "," << y;
    // The same test turned by a quarter. Passing both means the centre is a single colour, while
    // the corners may hold any ornament.
    for (int x = 0; x < n; ++x)
      for (int y = b + 1; y < n - b; ++y) ASSERT_EQ(img.At(x, y), img.At(x, b)) << x << "," << y;
    // A frame has a closed border: its corners and edges are drawn.
    EXPECT_GT(img.At(b, 2).a, 0);
    // The sample lies at index 2, so up to two clear pixels may surround the border.
    EXPECT_GT(img.At(2, b).a, 0);
    ++checked;
  }
  EXPECT_GE(checked, 20);
}

TEST(SpriteGenerator, KnowsEverySpriteTheLayoutsName) {
  // A misspelt picture in a layout would show the magenta placeholder in the game.
  const SpriteGenerator gen;
  // Group 1 is the text between the quotes after a "sprite" key. The blanks allowed around the
  // colon include line breaks, since the whole file is searched as one string.
  const std::regex sprite("\"sprite\"\\s*:\\s*\"([^\"]*)\"");
  int checked = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(MURKHOLD_ASSETS_DIR) + "/ui")) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    // The regex iterator keeps positions inside this string, so it needs a named copy that
    // outlives the loop; a temporary from text.str() would leave them dangling.
    const std::string s = text.str();
    for (auto it = std::sregex_iterator(s.begin(), s.end(), sprite); it != std::sregex_iterator();
         ++it) {
      EXPECT_TRUE(gen.Knows((*it)[1].str())) << entry.path().filename() << ": " << (*it)[1];
      ++checked;
    }
  }
  EXPECT_GT(checked, 20);
}

TEST(ArtFiles, AFileOverridesOnlyForSafeNames) {
  const std::filesystem::path root = std::filesystem::path(testing::TempDir()) / "mk_art_files";
  std::filesystem::create_directories(root);
  // The unnamed stream closes at the end of the statement, so the file is on disk before the
  // lookup. Its content is no PNG, as the lookup goes by name only.
  std::ofstream(root / "eq00000.png") << "x";
  std::ofstream(root / "Box1(Clone).png") << "x";
  EXPECT_EQ(FindArtFile("eq00000", root), root / "eq00000.png");
  // Brackets in a name are allowed, so the filter must not be narrowed to letters, digits and
  // underscores.
  EXPECT_EQ(FindArtFile("Box1(Clone)", root), root / "Box1(Clone).png");
  EXPECT_FALSE(FindArtFile("eq00001", root).has_value());
  // Names that would leave the folder or hide files are refused outright.
  for (const char* bad : {"../eq00000", "a/b", "..", ".hidden", "x\\y", "a\nb", ""}) {
    EXPECT_FALSE(IsSafeSpriteName(bad)) << bad;
    // The lookup has to refuse the name by itself, without relying on the caller to ask
    // IsSafeSpriteName first.
    EXPECT_FALSE(FindArtFile(bad, root).has_value()) << bad;
  }
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace mk
