// The stage maps of the game: they load, their gates join the stages both ways, every start
// point is walkable and clear of triggers, and every trigger can be walked to.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "field/map_stage_map.h"
#include "field/map_stages.h"

namespace mk {
namespace {

const std::filesystem::path kAssets = MURKHOLD_ASSETS_DIR;

// A character footprint this large standing on a start point touches no trigger that acts.
constexpr Vec2 kClearHalf{0.5f, 0.5f};
// "Beside the gate": the arrival point is at most this far from the gate's area.
constexpr float kBeside = 1.5f;

struct Maps {
  std::map<int32_t, StageMap> byStage;
  std::vector<std::string> errors;
};

const Maps& AllMaps() {
  static const Maps maps = [] {
    Maps m;
    for (int32_t stage : kStages) {
      try {
        m.byStage.emplace(stage, LoadStageMap(stage, kAssets));
      } catch (const MapError& e) {
        m.errors.push_back(e.what());
      }
    }
    return m;
  }();
  return maps;
}

const StageMap* MapOf(int32_t stage) {
  auto it = AllMaps().byStage.find(stage);
  return it == AllMaps().byStage.end() ? nullptr : &it->second;
}

float Distance(const Rect& r, Vec2 p) {
  float dx = std::max({r.left - p.x, 0.0f, p.x - r.right});
  float dy = std::max({r.bottom - p.y, 0.0f, p.y - r.top});
  return std::sqrt(dx * dx + dy * dy);
}

float Gap(const Rect& a, const Rect& b) {
  float dx = std::max({a.left - b.right, 0.0f, b.left - a.right});
  float dy = std::max({a.bottom - b.top, 0.0f, b.bottom - a.top});
  return std::sqrt(dx * dx + dy * dy);
}

bool Acts(const MapArea& a) { return a.trigger.kind != TriggerKind::Zone; }

// The acting trigger a footprint at p would stand in, if any.
const MapArea* TriggerAt(const StageMap& m, Vec2 p) {
  Rect box = Rect::FromCenter(p, kClearHalf * 2);
  for (const MapArea& a : m.areas)
    if (Acts(a) && box.left < a.rect.right && a.rect.left < box.right && box.bottom < a.rect.top &&
        a.rect.bottom < box.top)
      return &a;
  return nullptr;
}

// Where the character first stands on a stage.
Vec2 StartOf(const StageMap& m) {
  if (m.corners[0]) return *m.corners[0];
  StartPosition s = StartPositionFor(m.stage, kAnyStage);
  if (s.rule == StartRule::Point) return s.point;
  for (const StartArrival& a : StartArrivals())
    if (a.stage == m.stage && a.start.rule == StartRule::Point) return a.start.point;
  return {0.5f, -0.5f};
}

// Open cells reachable from p, four ways.
std::set<std::pair<int32_t, int32_t>> Reachable(const StageMap& m, Vec2 p) {
  std::set<std::pair<int32_t, int32_t>> seen;
  TileCoord first = m.tiles.WorldToTile(p);
  if (m.tiles.IsBlocked(first)) return seen;
  std::vector<TileCoord> todo{first};
  seen.insert({first.col, first.row});
  while (!todo.empty()) {
    TileCoord c = todo.back();
    todo.pop_back();
    for (TileCoord n : {TileCoord{c.col + 1, c.row}, TileCoord{c.col - 1, c.row},
                        TileCoord{c.col, c.row + 1}, TileCoord{c.col, c.row - 1}})
      if (!m.tiles.IsBlocked(n) && seen.insert({n.col, n.row}).second) todo.push_back(n);
  }
  return seen;
}

std::string Where(const StageMap& m, Vec2 p) {
  return m.file + " (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
}

TEST(StageMaps, EveryStageHasAMapThatLoads) {
  EXPECT_THAT(AllMaps().errors, ::testing::IsEmpty());
  EXPECT_EQ(AllMaps().byStage.size(), kStages.size());
  // No file for a stage that does not exist.
  for (const auto& e : std::filesystem::directory_iterator(kAssets / "maps")) {
    if (e.path().extension() != ".map") continue;
    std::string stem = e.path().stem().string();
    bool known = false;
    for (int32_t s : kStages) known = known || stem == "stage_" + std::to_string(s);
    EXPECT_TRUE(known) << e.path().filename();
  }
}

// Every line of the start-position table: the point is walkable, clear of triggers and beside
// the gate back to where the character came from, and that stage has the gate here.
TEST(StageMaps, ArrivalPointsStandBesideTheGateBack) {
  for (const StartArrival& a : StartArrivals()) {
    if (a.start.rule != StartRule::Point) continue;
    const StageMap* m = MapOf(a.stage);
    ASSERT_NE(m, nullptr) << a.stage;
    Vec2 p = a.start.point;
    EXPECT_TRUE(m->IsWalkable(p)) << Where(*m, p);
    if (const MapArea* t = TriggerAt(*m, p)) ADD_FAILURE() << Where(*m, p) << " is on " << t->name;
    // A stage reloading itself has no gate to itself.
    if (a.prevStage == kAnyStage || a.prevStage == a.stage) continue;
    const MapArea* back = m->GateTo(a.prevStage);
    ASSERT_NE(back, nullptr) << m->file << " has no gate to " << a.prevStage;
    EXPECT_LE(Distance(back->rect, p), kBeside) << Where(*m, p) << " and " << back->name;
    const StageMap* from = MapOf(a.prevStage);
    ASSERT_NE(from, nullptr);
    EXPECT_NE(from->GateTo(a.stage), nullptr)
        << from->file << " has no gate to " << a.stage << ", so nobody arrives from there";
  }
}

// Every gate leads to a stage that places the arriving character beside the gate back.
TEST(StageMaps, GatesLeadToStagesThatLeadBack) {
  std::set<int32_t> targets;
  for (const auto& [stage, m] : AllMaps().byStage) {
    for (const MapArea* g : m.AreasOf(TriggerKind::Gate)) {
      const int32_t to = g->trigger.number;
      targets.insert(to);
      const StageMap* there = MapOf(to);
      ASSERT_NE(there, nullptr) << m.file << ": " << g->name;
      StartPosition s = StartPositionFor(to, stage);
      ASSERT_EQ(s.rule, StartRule::Point) << m.file << ": " << g->name << " lands nowhere";
      const MapArea* back = there->GateTo(stage);
      ASSERT_NE(back, nullptr) << there->file << " has no way back to " << stage;
      EXPECT_LE(Distance(back->rect, s.point), kBeside)
          << m.file << ": " << g->name << " lands at " << Where(*there, s.point);
    }
  }
  const std::set<int32_t> expected = {10, 35, 36, 37, 38, 39, 45, 46, 47, 48, 49, 55, 56,
                                      58, 59, 65, 67, 68, 69, 75, 76, 77, 78, 79, 80};
  EXPECT_EQ(targets, expected);
}

TEST(StageMaps, CornersAreTheStartCornersAndWalkable) {
  for (const auto& [stage, m] : AllMaps().byStage) {
    const std::array<Vec3, 4>* want = IsCornerStartStage(stage) ? &kStartCorners
                                      : stage == 6              ? &kMurkholdCorners
                                                                : nullptr;
    for (size_t i = 0; i < 4; ++i) {
      if (!want) {
        EXPECT_FALSE(m.corners[i]) << m.file << " corner " << i;
        continue;
      }
      ASSERT_TRUE(m.corners[i]) << m.file << " corner " << i;
      Vec2 c = *m.corners[i];
      EXPECT_EQ(c, (*want)[i].xy()) << m.file << " corner " << i;
      EXPECT_TRUE(m.IsWalkable(c)) << Where(m, c);
      if (const MapArea* t = TriggerAt(m, c)) ADD_FAILURE() << Where(m, c) << " is on " << t->name;
    }
  }
}

TEST(StageMaps, HuntingStagesHaveEveryZone) {
  for (int32_t stage : {1, 2, 3, 4, 5, 7}) {
    const StageMap* m = MapOf(stage);
    ASSERT_NE(m, nullptr);
    for (int32_t n = 1; n <= kZoneCount; ++n)
      EXPECT_NE(m->FindArea("ZONE " + std::to_string(n)), nullptr) << m->file << " ZONE " << n;
  }
}

// Leaving any zone drops the zone level to 0, so a character must never touch two zones at
// once; and no footprint may stand in two acting triggers at once.
TEST(StageMaps, TriggersKeepApart) {
  for (const auto& [stage, m] : AllMaps().byStage) {
    for (size_t i = 0; i < m.areas.size(); ++i) {
      for (size_t j = i + 1; j < m.areas.size(); ++j) {
        const MapArea& a = m.areas[i];
        const MapArea& b = m.areas[j];
        bool zones = !Acts(a) && !Acts(b);
        if (!zones && !(Acts(a) && Acts(b))) continue;
        EXPECT_GE(Gap(a.rect, b.rect), zones ? 1.0f : 0.75f)
            << m.file << ": " << a.name << " (line " << a.line << ") and " << b.name;
      }
    }
  }
}

// A pickup lies on open ground, where walking onto it opens no service and leaves no stage, and
// not at the start, where the character would take it before the player sees it.
TEST(StageMaps, GroundPickupsLieOnOpenGroundClearOfTriggersAndTheStart) {
  size_t spawners = 0;
  for (const auto& [stage, m] : AllMaps().byStage) {
    for (const MapPoint& p : m.points) {
      if (p.name != "Land Ruby" && p.name != "Land Coin" && p.name != "Chest Spawner") continue;
      spawners += p.name == "Chest Spawner";
      EXPECT_FALSE(m.tiles.IsBlocked(m.tiles.WorldToTile(p.position))) << Where(m, p.position);
      EXPECT_EQ(TriggerAt(m, p.position), nullptr) << Where(m, p.position);
      std::vector<Vec2> starts{StartOf(m)};
      for (const auto& c : m.corners)
        if (c) starts.push_back(*c);
      for (Vec2 s : starts) EXPECT_GE((s - p.position).Length(), 1.5f) << Where(m, p.position);
    }
  }
  EXPECT_GE(spawners, 1u);
}

TEST(StageMaps, TheTownHasEveryService) {
  const StageMap* town = MapOf(0);
  ASSERT_NE(town, nullptr);
  for (std::string_view npc : kNpcTriggerNames) EXPECT_NE(town->FindArea(npc), nullptr) << npc;
  for (int32_t n = 1; n <= kTutorialAreaCount; ++n)
    EXPECT_NE(town->FindArea("AREA " + std::to_string(n)), nullptr) << "AREA " << n;
  EXPECT_NE(town->FindArea("PORTAL"), nullptr);
}

TEST(StageMaps, BossesStandWhereTheirStagesNeedThem) {
  struct StageBoss {
    int32_t stage;
    const char* headerBoss;  // the boss the start-up places or reveals
    std::vector<const char*> bosses;
  };
  const StageBoss expected[] = {
      {1, "Boss 1", {"Boss 1"}},
      {2, "Boss 2", {"Boss 2"}},
      {3, "Boss 3", {"Boss 3"}},
      {4, "Boss 4", {"Boss 4"}},
      {5, "Boss 5", {"Boss 5"}},
      {6, "", {"Boss 6"}},
      {7, "Boss 7", {"Boss 7"}},
      {81, "Boss 18", {"Boss 18"}},
      {8, "Boss 10", {"Boss 8", "Boss 9", "Boss 10"}},
  };
  std::map<std::string, int32_t> seen;  // boss name -> stage
  for (const auto& [stage, m] : AllMaps().byStage)
    for (const MapArea* b : m.AreasOf(TriggerKind::Boss)) {
      EXPECT_TRUE(b->trigger.number <= 12 || b->trigger.number == 18) << m.file << ": " << b->name;
      EXPECT_TRUE(seen.emplace(b->name, stage).second) << b->name << " on two stages";
    }
  for (const StageBoss& e : expected) {
    const StageMap* m = MapOf(e.stage);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->boss, e.headerBoss) << m->file;
    for (const char* b : e.bosses) EXPECT_EQ(seen[b], e.stage) << b;
  }
  // The third devil waits hidden until the first two have fallen.
  ASSERT_NE(MapOf(8), nullptr);
  EXPECT_TRUE(MapOf(8)->FindArea("Boss 10")->hidden);
  EXPECT_FALSE(MapOf(8)->FindArea("Boss 8")->hidden);
  for (const char* b : {"Boss 11", "Boss 12"}) {
    ASSERT_TRUE(seen.contains(b)) << b;
    EXPECT_TRUE(seen[b] >= 10 && seen[b] <= 80) << b << " on stage " << seen[b];
  }
}

TEST(StageMaps, TheMazeHasOneWayOutAndItsRewards) {
  const StageMap* maze = MapOf(9);
  ASSERT_NE(maze, nullptr);
  EXPECT_EQ(maze->AreasOf(TriggerKind::MazeExit).size(), 1u);
  EXPECT_EQ(maze->AreasOf(TriggerKind::MazeReward).size(), 1u);
  EXPECT_GE(maze->AreasOf(TriggerKind::MazeExitFake).size(), 1u);
  EXPECT_GE(maze->AreasOf(TriggerKind::MazeRewardFake).size(), 1u);
  // The points the scene controls may move the character to.
  for (Vec2 p : {Vec2{0.61f, -18.854f}, Vec2{17.12f, -0.7f}, Vec2{7.835f, -18.853f}}) {
    EXPECT_TRUE(maze->IsWalkable(p)) << Where(*maze, p);
    EXPECT_EQ(TriggerAt(*maze, p), nullptr) << Where(*maze, p);
  }
}

// From where the character first stands, every trigger and every start point of the stage can
// be walked to.
TEST(StageMaps, EverythingCanBeReachedFromTheStart) {
  for (const auto& [stage, m] : AllMaps().byStage) {
    auto reach = Reachable(m, StartOf(m));
    auto reached = [&](Vec2 p) {
      TileCoord c = m.tiles.WorldToTile(p);
      return reach.contains({c.col, c.row});
    };
    for (const MapArea& a : m.areas) {
      bool any = false;
      for (int32_t row = static_cast<int32_t>(std::floor(-a.rect.top));
           row < static_cast<int32_t>(std::ceil(-a.rect.bottom)); ++row)
        for (int32_t col = static_cast<int32_t>(std::floor(a.rect.left));
             col < static_cast<int32_t>(std::ceil(a.rect.right)); ++col)
          any = any || reach.contains({col, row});
      EXPECT_TRUE(any) << m.file << ": " << a.name << " (line " << a.line << ") is out of reach";
    }
    for (const auto& c : m.corners) {
      if (c) {
        EXPECT_TRUE(reached(*c)) << Where(m, *c);
      }
    }
    for (const StartArrival& a : StartArrivals()) {
      if (a.stage == stage && a.start.rule == StartRule::Point) {
        EXPECT_TRUE(reached(a.start.point)) << Where(m, a.start.point);
      }
    }
    for (const MapPoint& p : m.points) EXPECT_TRUE(reached(p.position)) << Where(m, p.position);
  }
}

struct StartCase {
  int32_t stage, prevStage;
  StartPosition want;
};

TEST(StartPositions, ChosenByStageAndPreviousStage) {
  const StartCase cases[] = {
      {10, 58, {StartRule::Point, {17.57f, -9.62f}}},
      {10, 0, {StartRule::Point, {8.8f, -8}}},  // from the town
      {10, 80, {StartRule::Point, {8.8f, -8}}},
      {0, 9, {StartRule::Point, {8.8f, -8}}},
      {36, 80, {StartRule::Keep, {}}},
      {80, 45, {StartRule::Point, {18, -5.52f}}},
      {35, 36, {StartRule::Point, {17.7f, -15}}},  // beside the gate to 36
      {35, 80, {StartRule::Point, {16.16f, -1.2f}}},
      {3, 0, {StartRule::Corner, {}}},
      {81, 0, {StartRule::Corner, {}}},
      {6, 0, {StartRule::Point, {3, -2.2f}}},
      {40, 0, {StartRule::Point, {3, -2.2f}}},  // not in the table
  };
  for (const StartCase& c : cases)
    EXPECT_EQ(StartPositionFor(c.stage, c.prevStage), c.want) << c.stage << " from " << c.prevStage;
}

}  // namespace
}  // namespace mk
