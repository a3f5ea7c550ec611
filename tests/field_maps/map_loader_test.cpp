// Reading map files: the layout of a good file, and the faults a bad one is refused for.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "field/map_stage_map.h"
#include "field/map_triggers.h"

namespace mk {
namespace {

using ::testing::HasSubstr;

// Stage 3, 6 x 4 tiles: a wall row on top, water in the middle of row 2.
constexpr const char* kGood = R"(; a test map
stage 3
size 6 4
tileset steppe
corner 0 4.5 -1.5
boss "Boss 3"

legend
  . grass open
  : path open
  ~ water blocked
  # wall blocked

grid
######
..::..
..~~..
......
end

area "GATE 10" 5.6 -1 0.4 2
area "ZONE 1" 0 -1 2 3
area "ZONE 1" 4 -2 2 2
area "Boss 3" 2 -3 1 1
  hidden
  patrol path=0,0;2,0 wait=0.5 move=2 wrap=loop
area "NPC Tutorial" 0.5 -3.2 1 0.8
  arrow step=2 offset=0,0.5
point "Land Ruby" 1.5 -3.5
point "Land Ruby" 4.5 -3.5
)";

// The expected values come from kGood. The table of bad maps also searches that text and counts
// its lines, so a change to it has to be carried into both places.
TEST(MapLoader, ReadsTilesObjectsAndSettings) {
  StageMap m = ParseStageMap(kGood, "good.map");
  EXPECT_EQ(m.stage, 3);
  EXPECT_EQ(m.width, 6);
  EXPECT_EQ(m.height, 4);
  EXPECT_EQ(m.tileset, "steppe");
  EXPECT_EQ(m.boss, "Boss 3");
  ASSERT_TRUE(m.corners[0]);
  EXPECT_EQ(*m.corners[0], (Vec2{4.5f, -1.5f}));
  EXPECT_FALSE(m.corners[1]);

  // Cell (col, row) covers x [col, col + 1] and y [-(row + 1), -row].
  auto kindAt = [&](float x, float y) { return m.KindAt(m.tiles.WorldToTile({x, y})); };
  // A point falls into the column of x rounded down and the row of -y rounded down: (3.9, -2.1) is
  // column 3, row 2, a ~ in the grid. Rows are numbered from the top, so y grows more negative
  // going down.
  EXPECT_EQ(kindAt(0.5f, -0.5f), TileKind::Wall);
  EXPECT_EQ(kindAt(2.5f, -1.5f), TileKind::Path);
  EXPECT_EQ(kindAt(3.9f, -2.1f), TileKind::Water);
  EXPECT_EQ(kindAt(5.9f, -3.9f), TileKind::Grass);
  EXPECT_TRUE(m.tiles.IsBlocked({2, 2}));
  EXPECT_FALSE(m.tiles.IsBlocked({2, 1}));
  // The position stands for a body with some extent, not a bare point: x = 0.2 lies inside the map
  // and is still refused. (1, -2) is one unit away from the water, the wall row and the map's
  // edge.
  EXPECT_TRUE(m.IsWalkable({1, -2}));
  EXPECT_FALSE(m.IsWalkable({2, -2}));     // touches the water
  EXPECT_FALSE(m.IsWalkable({1, -0.9f}));  // touches the wall row
  EXPECT_FALSE(m.IsWalkable({0.2f, -3}));  // sticks out of the map

  // ZONE 1 appears twice and both areas are kept; repeated zone and point names are allowed here,
  // unlike a repeated NPC name.
  ASSERT_EQ(m.areas.size(), 5u);
  const MapArea* gate = m.GateTo(10);
  ASSERT_NE(gate, nullptr);
  // The file gives left, top, width and height, while Rect takes its lowest corner first: top -1
  // and height 2 reach down to -3, and 5.6 + 0.4 ends on the map's right edge, which still counts
  // as inside.
  EXPECT_EQ(gate->rect, (Rect{5.6f, -3, 6, -1}));
  EXPECT_EQ(m.AreasOf(TriggerKind::Zone).size(), 2u);

  const MapArea* boss = m.FindArea("Boss 3");
  ASSERT_NE(boss, nullptr);
  EXPECT_EQ(boss->trigger, (TriggerName{TriggerKind::Boss, 3}));
  EXPECT_TRUE(boss->hidden);
  ASSERT_TRUE(boss->patrol);
  EXPECT_EQ(boss->patrol->path, (std::vector<Vec2>{{0, 0}, {2, 0}}));
  EXPECT_EQ(boss->patrol->waitingTime, 0.5f);
  EXPECT_EQ(boss->patrol->movingTime, 2);
  EXPECT_EQ(boss->patrol->wrapMode, 1);
  EXPECT_FALSE(boss->arrow);
  EXPECT_EQ(boss->line, 24);

  const MapArea* tutor = m.FindArea("NPC Tutorial");
  ASSERT_NE(tutor, nullptr);
  ASSERT_TRUE(tutor->arrow);
  EXPECT_EQ(tutor->arrow->step, 2);
  EXPECT_EQ(tutor->arrow->offset, (Vec2{0, 0.5f}));
  EXPECT_FALSE(tutor->hidden);

  EXPECT_EQ(m.points.size(), 2u);
}

TEST(MapLoader, ReadsWindowsLineEnds) {
  std::string text = kGood;
  // After the insert, i is at the carriage return and the newline follows it. Stepping by 2 passes
  // both; a step of 1 would find the same newline again and never finish.
  for (size_t i = 0; (i = text.find('\n', i)) != std::string::npos; i += 2) text.insert(i, "\r");
  EXPECT_EQ(ParseStageMap(text, "crlf.map").areas.size(), 5u);
}

struct BadMap {
  const char* what;
  const char* from;  // replaced in kGood (empty: append `to`)
  const char* to;
  int32_t line;  // the line the message names (0: the whole file)
  const char* says;
};

// Each case spoils one line of the good map.
const BadMap kBadMaps[] = {
    {"unknown tile", "..::..", "..::x.", 16, "unknown tile character 'x' in column 5"},
    {"short row", "..~~..", "..~~.", 17, "grid row 3 has 5 tiles, the map is 6 wide"},
    {"long row", "......\nend", ".......\nend", 18, "grid row 4 has 7 tiles"},
    {"missing row", "......\nend", "end", 18, "the grid has 3 rows, the map is 4 tall"},
    {"extra row", "......\nend", "......\n......\nend", 19, "more than 4 rows"},
    {"unknown kind", "~ water blocked", "~ lake blocked", 11, "unknown tile kind \"lake\""},
    {"bad flag", "~ water blocked", "~ water solid", 11, "\"open\" or \"blocked\""},
    {"symbol twice", "# wall blocked", ". wall blocked", 12, "the symbol '.' is defined twice"},
    {"unknown trigger", "\"NPC Tutorial\"", "\"NPC Teacher\"", 27,
     "unknown trigger name \"NPC Teacher\""},
    {"padded number", "\"GATE 10\"", "\"GATE 010\"", 21, "unknown trigger name \"GATE 010\""},
    {"gate nowhere", "\"GATE 10\"", "\"GATE 12\"", 21, "leads to stage 12, which does not exist"},
    {"gate home", "\"GATE 10\"", "\"GATE 3\"", 21, "leads to its own stage"},
    {"zone 6", "\"ZONE 1\" 4", "\"ZONE 6\" 4", 23, "unknown trigger name \"ZONE 6\""},
    {"duplicate npc", "", "area \"NPC Tutorial\" 3 -3 1 1\n", 31,
     "duplicate object name \"NPC Tutorial\" (first on line 27)"},
    {"duplicate point", "", "point \"Spring\" 1 -1\npoint \"Spring\" 2 -1\n", 32,
     "duplicate object name \"Spring\""},
    {"area outside", "5.6 -1 0.4 2", "5.7 -1 0.4 2", 21, "reaches outside the map"},
    {"empty area", "5.6 -1 0.4 2", "5.6 -1 0 2", 21, "a width and a height above 0"},
    {"point outside", "4.5 -3.5", "4.5 -4.5", 30, "the point \"Land Ruby\" lies outside the map"},
    {"point on the edge", "4.5 -3.5", "6 -3.5", 30, "lies outside the map"},
    {"corner outside", "corner 0 4.5 -1.5", "corner 0 4.5 1.5", 5, "corner 0 lies outside the map"},
    {"corner twice", "corner 0 4.5 -1.5", "corner 0 4.5 -1.5\ncorner 0 1 -1", 6,
     "corner 0 is given twice"},
    {"boss not on the map", "boss \"Boss 3\"", "boss \"Boss 4\"", 6,
     "the stage boss \"Boss 4\" is not a boss area"},
    {"point named as a trigger", "", "point \"ZONE 2\" 1 -1\n", 31, "takes a trigger's name"},
    {"point taken for the boss", "", "point \"Boss Lair\" 1 -1\n", 31,
     "would be taken for the stage boss"},
    {"settings without an area", "", "point \"Spring\" 1 -1\n  hidden\n", 32,
     "must follow the area"},
    {"patrol leaves the map", "path=0,0;2,0", "path=0,0;4,0", 26, "leaves the map"},
    {"unknown setting", "wrap=loop", "wrap=loop speed=2", 26, "unknown setting \"speed\""},
    {"bad wrap", "wrap=loop", "wrap=bounce", 26, "loop, pingpong or once"},
    {"not a number", "5.6 -1 0.4 2", "5.6 -1 0.4 two", 21, "is not a number"},
    {"infinite", "5.6 -1 0.4 2", "5.6 -1 0.4 inf", 21, "is not a number"},
    {"open quote", "\"GATE 10\" 5.6", "\"GATE 10 5.6", 21, "no closing double quote"},
    {"unquoted name", "area \"GATE 10\"", "area GATE10", 21, "expected \"area"},
    {"unknown keyword", "tileset steppe", "tileset steppe\ntheme dusk", 5,
     "unknown keyword \"theme\""},
    {"header after grid", "", "size 3 3\n", 31, "belongs before the grid"},
    {"no such stage", "stage 3", "stage 40", 2, "there is no stage 40"},
    {"size too large", "size 6 4", "size 6 400", 3, "the size must be 1 to 256"},
};

class BadMapTest : public ::testing::TestWithParam<BadMap> {};

TEST_P(BadMapTest, IsRefusedWithFileAndLine) {
  const BadMap& c = GetParam();
  std::string text = kGood;
  if (*c.from) {
    size_t at = text.find(c.from);
    // Guards against edits of kGood that leave a case with nothing to spoil; replace would throw
    // at npos.
    ASSERT_NE(at, std::string::npos) << c.what;
    text.replace(at, std::string(c.from).size(), c.to);
  } else {
    text += c.to;
  }
  // Caught by hand because the file, the line and the text of the error are examined. FAIL leaves
  // the test when the parser accepts the map; another type of exception passes through and fails
  // it too.
  try {
    ParseStageMap(text, "maps/stage_3.map");
    FAIL() << c.what << ": accepted";
  } catch (const MapError& e) {
    EXPECT_EQ(e.file(), "maps/stage_3.map");
    if (c.line > 0) {
      EXPECT_EQ(e.line(), c.line) << c.what << ": " << e.what();
      EXPECT_THAT(e.what(), HasSubstr("maps/stage_3.map:" + std::to_string(c.line) + ": "));
    }
    EXPECT_THAT(e.what(), HasSubstr(c.says)) << c.what;
  }
}

INSTANTIATE_TEST_SUITE_P(Faults, BadMapTest, ::testing::ValuesIn(kBadMaps),
                         [](const ::testing::TestParamInfo<BadMap>& param) {
                           // GoogleTest takes letters, digits and underscores in these names and
                           // needs them unique, so "gate home" becomes gate_home and two cases
                           // must not differ in punctuation alone.
                           std::string n = param.param.what;
                           for (char& ch : n)
                             if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return n;
                         });

TEST(MapLoader, FileErrorsNameTheFile) {
  const std::filesystem::path dir = ::testing::TempDir();
  // The path on disk is dir/missing.map, so the maps/ prefix in the message has to come from the
  // second argument.
  EXPECT_THAT([&] { LoadStageMap(dir / "missing.map", "maps/missing.map"); },
              ::testing::ThrowsMessage<MapError>(HasSubstr("maps/missing.map: cannot be read")));

  // A stage's file must hold that stage.
  std::filesystem::create_directories(dir / "maps");
  {
    // The inner block closes the stream, so the text is written out before it is loaded. It is
    // stored under stage 4 but says stage 3.
    std::ofstream out(StageMapPath(4, dir));
    out << kGood;
  }
  EXPECT_THAT(
      [&] { LoadStageMap(4, dir); },
      ::testing::ThrowsMessage<MapError>(HasSubstr("maps/stage_4.map: holds the map of stage 3")));
}

struct NameCase {
  const char* name;
  std::optional<TriggerName> meaning;
};

TEST(TriggerNames, OnlyTheVocabularyWrittenPlainly) {
  // The near misses include a leading zero, a sign, a space too many, a missing number, the wrong
  // case of letters, and a number out of range, such as 6 for zones that stop at 5. NPC names are
  // words but carry a number in the result: Potion gives 7 and Maze 14.
  const NameCase cases[] = {
      {"GATE 35", TriggerName{TriggerKind::Gate, 35}},
      {"GATE TEMP", TriggerName{TriggerKind::GateTemp}},
      {"ZONE 5", TriggerName{TriggerKind::Zone, 5}},
      {"AREA 6", TriggerName{TriggerKind::Area, 6}},
      {"Boss 18", TriggerName{TriggerKind::Boss, 18}},
      {"NPC Potion", TriggerName{TriggerKind::Npc, 7}},
      {"NPC Maze", TriggerName{TriggerKind::Npc, 14}},
      {"PORTAL", TriggerName{TriggerKind::Portal}},
      {"Maze Reward Fake", TriggerName{TriggerKind::MazeRewardFake}},
      {"GATE 035", std::nullopt},
      {"GATE +35", std::nullopt},
      {"GATE 35 ", std::nullopt},
      {"GATE  35", std::nullopt},
      {"GATE", std::nullopt},
      {"ZONE 0", std::nullopt},
      {"ZONE 6", std::nullopt},
      {"AREA 7", std::nullopt},
      {"Boss 0", std::nullopt},
      {"Boss 19", std::nullopt},
      {"BOSS 3", std::nullopt},
      {"NPC potion", std::nullopt},
      {"Box1(Clone)", std::nullopt},
  };
  for (const NameCase& c : cases) EXPECT_EQ(ParseTriggerName(c.name), c.meaning) << c.name;
}

}  // namespace
}  // namespace mk
