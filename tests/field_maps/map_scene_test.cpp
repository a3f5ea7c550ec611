// A map put into a scene: its tile layer and its trigger objects, as the character meets them.
#include "field/map_scene.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/physics2d.h"
#include "engine/scene/engine.h"
#include "engine/world.h"

namespace mk {
namespace {

using ::testing::ElementsAre;

// Builds a small parsed map into a live scene and checks the result from two sides. The fixture
// parses kMap and loads an empty scene; BuildStageMap then turns the grid into a tile layer and
// the areas and points into named objects. One test inspects those objects directly, the other
// moves a kinematic body through them and reads the order of trigger events from a shared log.
constexpr const char* kMap = R"(stage 38
size 8 4
tileset wrecks
legend
  s sand open
  ~ water blocked
grid
ssssssss
ss~~ssss
ssssssss
ssssssss
end
area "NPC Hunter" 0 -2 1 1
area "Boss 9" 2 -2 1 1
  hidden
area "ZONE 4" 4 -2 2 2
area "GATE 39" 7.6 -1 0.4 2
point "Land Coin" 1.5 -3.5
)";

struct Notes : Cloneable<Notes> {
  // Must be set before the simulation runs, since both callbacks write through it unchecked.
  std::vector<std::string>* log = nullptr;
  void OnTriggerEnter(SceneObject& o) override { log->push_back("enter " + o.name()); }
  void OnTriggerExit(SceneObject& o) override { log->push_back("exit " + o.name()); }
};

class MapSceneTest : public ::testing::Test {
 protected:
  MapSceneTest() {
    engine.RegisterScene("Scene Stage 38", {});
    engine.LoadScene("Scene Stage 38");
  }
  Scene& scene() { return *engine.scene(); }

  StageMap map = ParseStageMap(kMap, "stage_38.map");
  // Declared ahead of engine so that it is destroyed after it: Notes components in the scene point
  // here. For the same reason world precedes engine, which is built from it.
  std::vector<std::string> log;
  World world{WorldOptions{.deviceId = "test-device", .seed = 1, .inMemoryPreferences = true}};
  Engine engine{world};
};

TEST_F(MapSceneTest, BuildsTheLayerAndOneTriggerPerArea) {
  std::vector<std::string> hooked;
  MapBuildHooks hooks;
  hooks.onArea = [&](SceneObject& o, const MapArea& a) {
    hooked.push_back(o.name() + "/" + a.name);
  };
  // The tag set here is what FindWithTag searches for further down.
  hooks.onPoint = [&](SceneObject& o, const MapPoint&) { o.SetTag("LandItem"); };
  BuiltStageMap built = BuildStageMap(scene(), map, hooks);

  ASSERT_NE(built.layer, nullptr);
  EXPECT_EQ(built.layer->tileset, "wrecks");
  EXPECT_TRUE(built.layer->map.IsBlocked({3, 1}));
  EXPECT_FALSE(built.layer->map.IsBlocked({3, 2}));
  EXPECT_EQ(built.layer->map.TileId({2, 1}), static_cast<int32_t>(TileKind::Water));
  // Map order, with the hidden boss included: hidden areas still get an object and a hook call.
  EXPECT_THAT(hooked, ElementsAre("NPC Hunter/NPC Hunter", "Boss 9/Boss 9", "ZONE 4/ZONE 4",
                                  "GATE 39/GATE 39"));

  SceneObject* gate = scene().Find("GATE 39");
  ASSERT_NE(gate, nullptr);
  // An area gives left, top, width, height, while its object sits at the centre: 7.6 + 0.4 / 2 =
  // 7.8 and -1 - 2 / 2 = -2.
  EXPECT_EQ(gate->position(), (Vec3{7.8f, -2, 0}));
  auto* col = gate->GetComponent<Collider2D>();
  ASSERT_NE(col, nullptr);
  EXPECT_TRUE(col->isTrigger);
  Rect bounds = col->WorldBounds(), want = map.GateTo(39)->rect;
  EXPECT_NEAR(bounds.left, want.left, 1e-5f);
  EXPECT_NEAR(bounds.right, want.right, 1e-5f);
  EXPECT_NEAR(bounds.bottom, want.bottom, 1e-5f);
  EXPECT_NEAR(bounds.top, want.top, 1e-5f);

  SceneObject* boss = scene().Find("Boss 9");
  ASSERT_NE(boss, nullptr);
  EXPECT_FALSE(boss->activeInHierarchy());
  // The start-up's search for the stage boss sees only active objects.
  EXPECT_EQ(scene().Find("Boss 9", Search::ActiveOnly), nullptr);

  SceneObject* coin = scene().FindWithTag("LandItem");
  ASSERT_NE(coin, nullptr);
  EXPECT_EQ(coin->name(), "Land Coin");
  EXPECT_EQ(coin->position(), (Vec3{1.5f, -3.5f, 0}));
  EXPECT_EQ(built.areas.size(), 4u);
  EXPECT_EQ(built.points.size(), 1u);
}

// Walking east along y = -2.5 from the hunter: past the hidden boss, through the zone, into
// the gate.
TEST_F(MapSceneTest, TheCharacterEntersTheTriggersByTheirMapNames) {
  BuildStageMap(scene(), map);
  SceneObject& ch = scene().CreateObject("Character");
  ch.SetLocalPosition({0.9f, -2.5f, 0});
  ch.AddComponent<Body2D>().type = BodyType::Kinematic;
  ch.AddComponent<Collider2D>().shape = ColliderShape::Circle;
  ch.GetComponent<Collider2D>()->radius = 0.25f;
  ch.AddComponent<Notes>().log = &log;
  ch.GetComponent<Body2D>()->velocity = {2, 0};
  // At 2 units/s the circle ends at x = 7.9. With radius 0.25 it leaves the hunter at x = 1.25, is
  // in the zone from 3.75 to 6.25 and meets the gate at 7.35; leaving the gate would take x =
  // 8.25, hence no last exit.
  engine.RunGameSeconds(3.5);
  EXPECT_THAT(log, ElementsAre("enter NPC Hunter", "exit NPC Hunter", "enter ZONE 4", "exit ZONE 4",
                               "enter GATE 39"));
}

}  // namespace
}  // namespace mk
