// Walking the town as a player does: pushed into the corners of pillars, trees, rocks and
// buildings the character slides round them, and every service answers a touch from each side it
// can be walked up to.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/input/joystick.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/tile_map.h"
#include "field/field_components.h"
#include "field/map_stage_map.h"
#include "play/play_fixture.h"

namespace mk {

// Remembers the map areas the character met.
class MetAreas : public Cloneable<MetAreas> {
 public:
  void OnTriggerEnter(SceneObject& other) override { met.insert(other.name()); }
  std::set<std::string> met;
};

namespace playtest {
namespace {

constexpr float kPushSeconds = 0.1f;

class FieldWalkTest : public PlayTest {
 protected:
  void SetUp() override { Reset(); }
  // The town as it is once the start-up is over.
  void Reset() {
    EnterStage(0, 1);
    harness->Wait(3);
    character_ = scene().Find("Character");
    ASSERT_NE(character_, nullptr);
    mover_ = character_->GetComponent<PhysicCharBehaviour>();
    auto* layer = scene().FindComponent<TileMapLayer>();
    ASSERT_TRUE(mover_ && layer);
    tiles_ = &layer->map;
    met_ = &character_->AddComponent<MetAreas>();
    statics().fieldMode = FieldMode::Walking;
    statics().IsJoystick = true;
    stick_ = scene().Find("Movement")->GetComponent<Joystick>();
    ASSERT_NE(stick_, nullptr);
  }
  Vec2 Feet() const { return character_->position().xy() + mover_->footprintOffset; }
  void PlaceFeet(Vec2 feet) {
    const Vec2 at = feet - mover_->footprintOffset;
    character_->SetPosition({at.x, at.y, character_->position().z});
  }
  bool Open(TileCoord c) const { return !tiles_->IsBlocked(c); }
  bool FeetFit(Vec2 feet) const { return !tiles_->OverlapsBlocked(feet, mover_->footprintHalf); }
  // Holds the stick toward `dir` until `done` or the time is up.
  template <typename Done>
  void Push(Vec2 dir, float seconds, Done done) {
    for (float t = 0; t < seconds && !done(); t += kPushSeconds) {
      statics().fieldMode = FieldMode::Walking;  // hints and panels do not stop the walk under test
      stick_->SetAxes(dir.x, dir.y);
      harness->Wait(kPushSeconds);
    }
    stick_->Release();
  }

  SceneObject* character_ = nullptr;
  PhysicCharBehaviour* mover_ = nullptr;
  const TileMap* tiles_ = nullptr;
  MetAreas* met_ = nullptr;
  Joystick* stick_ = nullptr;
};

const Vec2 kDirs[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};

// A blocked cell of each kind is approached along each axis with the feet overlapping one of its
// corners by a little: the walk goes on past the cell instead of stopping dead.
TEST_F(FieldWalkTest, SlidesRoundTheCornersOfPillarsTreesRocksAndBuildings) {
  const std::vector<std::vector<TileKind>> kinds = {
      {TileKind::Pillar}, {TileKind::Tree}, {TileKind::Rock}, {TileKind::Roof, TileKind::Wall}};
  const Vec2 half = mover_->footprintHalf;
  constexpr float kOverlap = 0.1f;
  for (const auto& kind : kinds) {
    int32_t tried = 0;
    for (int32_t row = 0; row < tiles_->height(); ++row) {
      for (int32_t col = 0; col < tiles_->width(); ++col) {
        const TileCoord cell{col, row};
        const auto k = static_cast<TileKind>(tiles_->TileId(cell));
        if (!tiles_->IsBlocked(cell) || std::find(kind.begin(), kind.end(), k) == kind.end())
          continue;
        for (Vec2 push : kDirs) {
          for (float side : {1.0f, -1.0f}) {
            const Vec2 across = push.x != 0 ? Vec2{0, side} : Vec2{side, 0};
            // Cells in map rows: +y is one row up.
            auto at = [&](Vec2 step) {
              return TileCoord{col + static_cast<int32_t>(step.x),
                               row - static_cast<int32_t>(step.y)};
            };
            if (!Open(at(push * -1.0f)) || !Open(at(push * -1.0f + across)) || !Open(at(across)))
              continue;
            const Vec2 centre = tiles_->TileCenter(cell);
            const float along = push.x != 0 ? half.x : half.y;
            const float acrossHalf = push.x != 0 ? half.y : half.x;
            const Vec2 start =
                centre - push * (0.5f + along + 0.02f) + across * (0.5f + acrossHalf - kOverlap);
            if (!FeetFit(start)) continue;
            SCOPED_TRACE(testing::Message() << "cell " << col << "," << row << " push " << push.x
                                            << "," << push.y << " side " << side);
            ++tried;
            PlaceFeet(start);
            Push(push, 0.8f, [] { return false; });
            const Vec2 moved = Feet() - start;
            EXPECT_GT(push.x * moved.x + push.y * moved.y, 0.5f) << "stopped at the corner";
            EXPECT_TRUE(FeetFit(Feet()));
          }
        }
      }
    }
    EXPECT_GT(tried, 0) << "no corner of kind " << TileKindName(kind[0]) << " in the town";
  }
}

// Every service of the town opens on touch from each side that is open ground up to it.
TEST_F(FieldWalkTest, EveryServiceAnswersATouchFromEachOpenSide) {
  std::vector<std::string> npcs;
  for (Collider2D* c : scene().FindComponents<Collider2D>(Search::ActiveOnly))
    if (c->object().name().rfind("NPC ", 0) == 0) npcs.push_back(c->object().name());
  ASSERT_GE(npcs.size(), 10u);
  int32_t tried = 0;
  for (const std::string& name : npcs) {
    for (Vec2 dir : kDirs) {
      // A player seldom walks up to it dead centre.
      for (float aside : {-0.35f, 0.0f, 0.35f}) {
        SceneObject* npc = scene().Find(name);
        const Rect area = npc->GetComponent<Collider2D>()->WorldBounds();
        const Vec2 centre = area.Center() + Vec2{dir.y, dir.x} * aside;
        // Two cells out on that side, with open ground all the way in.
        bool open = true;
        for (float d = 0.5f; d <= 2.0f && open; d += 0.25f) open = FeetFit(centre + dir * d);
        if (!open) continue;
        SCOPED_TRACE(testing::Message()
                     << name << " from " << dir.x << "," << dir.y << " aside " << aside);
        ++tried;
        met_->met.clear();
        PlaceFeet(centre + dir * 2.0f);
        harness->Frames(2);
        ASSERT_EQ(met_->met.count(name), 0u) << "met before the walk";
        Push(dir * -1.0f, 2.0f, [&] { return met_->met.count(name) > 0; });
        EXPECT_EQ(met_->met.count(name), 1u) << "walked up to it and nothing answered";
        Reset();  // the service's panel closed, the stick back
      }
    }
  }
  EXPECT_GE(tried, 40);
}

}  // namespace
}  // namespace playtest
}  // namespace mk
