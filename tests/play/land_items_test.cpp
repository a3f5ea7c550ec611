// Ground pickups: the thinning when a stage starts, the chest spawner's timing, rubies and coins
// picked up by walking into them, the map points that carry them, the moving effect pieces.
#include "field/land_items.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/physics2d.h"
#include "engine/random.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene.h"
#include "engine/ui/pool_util.h"
#include "engine/ui/widgets.h"
#include "engine/world.h"
#include "field/field_scene.h"
#include "field/map_stage_map.h"
#include "play/play_fixture.h"
#include "stage/play/ahl.h"

namespace mk::playtest {
namespace {

// An empty scene with a chest template, for the components that need no stage.
class GroundTest : public ::testing::Test {
 protected:
  // The scene is registered with nothing in it, so each test adds just the objects it needs.
  GroundTest() {
    engine.RegisterScene("Scene A", {});
    engine.LoadScene("Scene A");
    AddChestTemplate();
  }
  Scene& scene() { return *engine.scene(); }
  // The template belongs to the scene that is loaded now. A test that loads the scene again must
  // call this again before it hands `chest` to a spawner.
  void AddChestTemplate() {
    std::unique_ptr<SceneObject> box = scene().NewDetached("Box1");
    box->SetTag("Chest");
    chest = &scene().AddTemplate(std::move(box));
  }
  // Counts chests standing in the scene; the template carries the same tag but isn't among them.
  size_t Chests() { return scene().FindAllWithTag("Chest", Search::ActiveOnly).size(); }

  // Declared before the engine, which is built on it and, as members go in reverse order, is
  // destroyed before it.
  World world{WorldOptions{.deviceId = "test-device", .seed = 1, .inMemoryPreferences = true}};
  Engine engine{world};
  SceneObject* chest = nullptr;
};

TEST_F(GroundTest, EachGroundItemStaysOnADrawOfOneAndOnlyTaggedItemsAreThinned) {
  struct Case {
    std::vector<double> draws;  // one per item, in scene order
    std::vector<bool> kept;
  };
  const Case cases[] = {
      {{0, 0, 0, 0}, {false, false, false, false}},
      {{1, 1, 1, 1}, {true, true, true, true}},
      {{0, 1, 1, 0}, {false, true, true, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "draws " << c.draws[0] << c.draws[1] << c.draws[2] << c.draws[3]);
    engine.LoadScene("Scene A");
    std::vector<ObjectRef> items;
    for (int i = 0; i < 4; ++i) {
      SceneObject& o = scene().CreateObject("Item " + std::to_string(i));
      o.SetTag(LandItems::kTag);
      // A reference turns false once its object is destroyed, so it can still be asked after the
      // thinning, where a plain pointer would dangle.
      items.push_back(o.ref());
    }
    SceneObject& spawner = scene().CreateObject("Chest Spawner");  // no ground item
    // Added after the items and started by the first frame, when it collects what carries the tag
    // and makes one draw for each.
    auto& manager = scene().CreateObject("Stage Map").AddComponent<LandItemManager>();
    for (double d : c.draws) world.random().ScriptValue(d);
    engine.RunFrames(1);
    EXPECT_EQ(world.random().ScriptedLeft(), 0u);
    // The list keeps an entry for each item found, also for those removed; their references are
    // just empty.
    EXPECT_EQ(manager.goLandItems.size(), 4u);
    for (size_t i = 0; i < items.size(); ++i) EXPECT_EQ(static_cast<bool>(items[i]), c.kept[i]);
    EXPECT_TRUE(spawner.activeInHierarchy());
    world.random().ClearScript();
  }
}

TEST_F(GroundTest, TheChestSpawnerPutsAChestAtItsPlaceAfterEachRandomWait) {
  struct Case {
    std::vector<double> waits;
    // (seconds after start, chests expected then)
    std::vector<std::pair<double, size_t>> checks;
  };
  // The waits add up, each starting when the previous chest appears: 20, then 20 + 60 = 80, then
  // 80 + 35.5 = 115.5. The checks stand 0.1 s on either side of these moments. The draw that
  // follows the last scripted wait is free but at least 20 s, so it can't disturb them.
  const Case cases[] = {
      {{20, 60, 35.5}, {{19.9, 0}, {20.1, 1}, {79.9, 1}, {80.1, 2}, {115.4, 2}, {115.6, 3}}},
      {{60, 20}, {{59.9, 0}, {60.1, 1}, {79.9, 1}, {80.1, 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "first wait " << c.waits[0]);
    engine.LoadScene("Scene A");
    AddChestTemplate();
    SceneObject& at = scene().CreateObject("Chest Spawner");
    at.SetLocalPosition({6.5f, -4.5f, 0});
    // The template is set before the first frame, in which the spawner starts and draws its first
    // wait.
    at.AddComponent<ChestSpawner>().goChest = chest;
    for (double w : c.waits) world.random().ScriptValue(w);
    engine.RunFrames(1);  // started
    const double t0 = engine.time().gameTime();
    for (const auto& [seconds, chests] : c.checks) {
      // Runs up to an absolute moment counted from the start, so rounding to whole frames doesn't
      // add up from check to check.
      engine.RunGameSeconds(t0 + seconds - engine.time().gameTime());
      EXPECT_EQ(Chests(), chests) << "at " << seconds << " s";
    }
    for (SceneObject* o : scene().FindAllWithTag("Chest")) {
      EXPECT_EQ(o->name(), "Box1(Clone)");
      EXPECT_EQ(o->position(), at.position());
    }
    world.random().ClearScript();
  }
}

TEST_F(GroundTest, AStoppedSpawnerPutsNoMoreAndNoWaitOutsideTwentyToSixtySecondsIsDrawn) {
  SceneObject& at = scene().CreateObject("Chest Spawner");
  at.AddComponent<ChestSpawner>().goChest = chest;
  // The second wait is drawn as soon as the first chest is out at 20 s. Left alone, the spawner
  // would put another at 40 s, but it is switched off at about 21 s.
  world.random().Script({20, 20});
  engine.RunGameSeconds(21);
  EXPECT_EQ(Chests(), 1u);
  at.SetActive(false);
  engine.RunGameSeconds(60);
  at.SetActive(true);  // its sequence ended with the deactivation and is not started again
  // As long as the longest possible wait, so a sequence that had started again would show.
  engine.RunGameSeconds(60);
  EXPECT_EQ(Chests(), 1u);
  world.random().ClearScript();

  // The wait is drawn from [20, 60]: a scripted value outside it is refused by the draw.
  for (double wait : {19.9, 60.1}) {
    engine.LoadScene("Scene A");
    AddChestTemplate();
    scene().CreateObject("Chest Spawner").AddComponent<ChestSpawner>().goChest = chest;
    world.random().Script({wait});
    EXPECT_THROW(engine.RunFrames(1), std::logic_error) << wait;
    world.random().ClearScript();
  }
}

TEST_F(GroundTest, MovingPiecesFollowTheirTagAndGoAwayAfterTheirDuration) {
  struct Case {
    const char* tag;
    Vec2 velocity;  // after a frame, speed 2, starting from (0.5, 0.5)
  };
  // With speed 2, "SkillB" moves diagonally and "SkillD" straight along x. "SkillC" and an unknown
  // tag must leave the starting velocity of (0.5, 0.5) as it was.
  const Case cases[] = {
      {"SkillB", {2, -2}}, {"SkillC", {0.5f, 0.5f}}, {"SkillD", {2, 0}}, {"Other", {0.5f, 0.5f}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    SceneObject& o = scene().CreateObject(std::string("Piece ") + c.tag);
    o.SetTag(c.tag);
    auto& body = o.AddComponent<Body2D>();
    // Without this, gravity would change the velocity too and the exact comparison below would
    // fail.
    body.gravityScale = 0;
    body.velocity = {0.5f, 0.5f};
    auto& skill = o.AddComponent<Skill>();
    skill.speed = 2;
    skill.duration = 1;
    engine.RunFrames(1);
    EXPECT_EQ(skill.body2d, &body);
    EXPECT_EQ(body.velocity, c.velocity);
    const ObjectRef ref = o.ref();
    // The duration is 1 s: the piece must still be there after 0.9 s and be gone after 1.1 s.
    engine.RunGameSeconds(0.9);
    EXPECT_TRUE(ref);
    engine.RunGameSeconds(0.2);
    EXPECT_FALSE(ref);
  }

  // "SkillA" jitters sideways: left on a draw below 0, right otherwise.
  SceneObject& a = scene().CreateObject("Piece A");
  a.SetTag("SkillA");
  auto& body = a.AddComponent<Body2D>();
  body.gravityScale = 0;
  a.AddComponent<Skill>().speed = 3;
  // These draws come from the engine's effect generator, not from the world's, so the script has
  // to go there.
  engine.effectRandom().Script({-1, 0, -10, 9});
  // The draw gives the side and the speed gives the size: -10 still means -3, 9 means 3, and 0
  // counts as right. A new draw is made each frame.
  const float expected[] = {-3, 3, -3, 3};
  for (float vx : expected) {
    engine.RunFrames(1);
    EXPECT_EQ(body.velocity, (Vec2{vx, 0}));
  }
}

TEST_F(GroundTest, APooledPieceHandedOutAgainLivesItsFullDurationAgain) {
  std::unique_ptr<SceneObject> t = scene().NewDetached("Piece");
  // With this component the piece goes back to the pool, inactive, when its time is up. The object
  // itself survives, so `first` can still be read.
  t->AddComponent<RecyclableObject>();
  t->AddComponent<Skill>().duration = 1;
  const SceneObject& tmpl = scene().AddTemplate(std::move(t));
  PoolUtil& pool = world.Get<PoolUtil>();
  SceneObject& first = pool.Instantiate(tmpl, Vec3{});
  engine.RunGameSeconds(1.1);
  EXPECT_FALSE(first.activeSelf());  // back in the pool
  SceneObject& again = pool.Instantiate(tmpl, Vec3{});
  // The rest of the test means something only if the pool hands out the same object again.
  ASSERT_EQ(&again, &first);
  // If the time of the first life still counted, 1.1 + 0.9 s would be well past the duration and
  // the piece would already be gone.
  engine.RunGameSeconds(0.9);
  EXPECT_TRUE(again.activeSelf());
  engine.RunGameSeconds(0.2);
  EXPECT_FALSE(again.activeSelf());
}

// ---- in a stage ---------------------------------------------------------------------------------

class LandPickupTest : public PlayTest {
 protected:
  // A ground point dressed as the map dresses it, away from the stage's own points.
  SceneObject& Place(const char* name) {
    SceneObject& o = scene().CreateObject(name);
    o.SetLocalPosition({9.5f, -14.5f, 0});
    // The point's name decides what the object becomes, here a ruby or a coin with its tag and
    // components.
    DressMapPoint(scene(), o, MapPoint{name, {9.5f, -14.5f}});
    harness->Frames(1);
    return o;
  }
  // The character walks onto the object.
  void WalkOnto(SceneObject& o) {
    SceneObject& character = *scene().Find("Character");
    character.SetPosition(o.position());
    // Gives the contact time to be noticed and the picked-up object time to go before the caller
    // checks.
    harness->Frames(2);
  }
  std::vector<std::string> GemEffects(Ahl& ahl) {
    std::vector<std::string> out;
    for (size_t i = 0; i < ahl.panelTopMost->childCount(); ++i) {
      SceneObject& c = ahl.panelTopMost->child(i);
      // Inactive copies are skipped, so only the effects on show are counted.
      if (c.name() == "goGemPlus(Clone)" && c.activeSelf())
        out.push_back(c.GetComponentInChildren<Label>()->text);
    }
    return out;
  }
};

TEST_F(LandPickupTest, ARubyGivesOneOrTwoRubiesShowsTheSameNumberAndIsGone) {
  for (int32_t amount : {1, 2}) {
    SCOPED_TRACE(amount);
    ScenePlayUI& ui = EnterStage(1);
    statics().SetPanelOpen(true);  // no encounter while it stands there
    common().GEMSTONE = 10;
    common().GOLD = 500;
    SceneObject& ruby = Place(LandItems::kRubyPoint);
    EXPECT_EQ(ruby.tag(), LandItems::kTag);
    const ObjectRef ref = ruby.ref();
    // Scripted after the stage is entered and the ruby placed, so that no draw made on the way in
    // can take the value meant for the pickup.
    world().random().Script({static_cast<double>(amount)});
    WalkOnto(ruby);
    EXPECT_EQ(world().random().ScriptedLeft(), 0u);
    EXPECT_EQ(common().GEMSTONE, 10 + amount);
    EXPECT_EQ(common().GOLD, 500);
    EXPECT_FALSE(ref);
    EXPECT_EQ(GemEffects(ui.ahl()), std::vector<std::string>{"+" + std::to_string(amount)});
    // Walking there again finds nothing.
    WalkOnto(*scene().Find("Character"));
    // The character was set onto its own position, which merely lets two more frames pass there; a
    // ruby that paid on every frame of contact would show here.
    EXPECT_EQ(common().GEMSTONE, 10 + amount);
  }
}

TEST_F(LandPickupTest, ACoinIsGoneAndPaysNothing) {
  ScenePlayUI& ui = EnterStage(1);
  statics().SetPanelOpen(true);
  common().GEMSTONE = 10;
  common().GOLD = 500;
  SceneObject& coin = Place(LandItems::kCoinPoint);
  const ObjectRef ref = coin.ref();
  WalkOnto(coin);
  EXPECT_FALSE(ref);
  EXPECT_EQ(common().GOLD, 500);
  EXPECT_EQ(common().GEMSTONE, 10);
  EXPECT_TRUE(GemEffects(ui.ahl()).empty());
}

TEST_F(LandPickupTest, TheHiddenStagesChestIsAGearBoxThatOpensIntoTheBag) {
  EnterStage(7);
  statics().SetPanelOpen(true);
  SceneObject* spawner = scene().Find(LandItems::kChestPoint);
  ASSERT_NE(spawner, nullptr);
  ASSERT_NE(spawner->GetComponent<ChestSpawner>(), nullptr);
  EXPECT_EQ(spawner->GetComponent<ChestSpawner>()->goChest, scene().FindTemplate("Box1"));
  // Just past the longest wait of 60 s, so at least one chest has appeared whatever was drawn.
  harness->Wait(61);
  auto chests = [&] {
    size_t n = 0;
    scene().Visit(Search::ActiveOnly, [&](SceneObject& o) {
      // Counted by name, so other objects that share the chest tag don't matter.
      n += o.name() == "Box1(Clone)";
      return true;
    });
    return n;
  };
  const size_t out = chests();  // one or two by now, at the same place
  ASSERT_GE(out, 1u);
  const size_t before = slot().lstEquipInvenR.size();
  WalkOnto(*scene().Find("Box1(Clone)"));
  // The chests lie on the same spot, so one step collects them all, and each adds one item to the
  // bag.
  EXPECT_EQ(slot().lstEquipInvenR.size(), before + out);
  EXPECT_EQ(chests(), 0u);
}

TEST_F(LandPickupTest, EveryVisitStartsFromTheMapsFullSetOfGroundPointsAndThinsIt) {
  // The map has two rubies and three coins; each visit keeps each with chance one half.
  const StageMap map = LoadStageMap(1);
  size_t onMap = 0;
  for (const MapPoint& p : map.points)
    onMap += p.name == LandItems::kRubyPoint || p.name == LandItems::kCoinPoint ? 1 : 0;
  EXPECT_EQ(onMap, 5u);
  // The second visit would find fewer points if the thinning of the first had changed the map's
  // own data.
  for (int visit = 0; visit < 2; ++visit) {
    SCOPED_TRACE(visit);
    EnterStage(1);
    auto* manager = scene().FindComponent<LandItemManager>();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->goLandItems.size(), onMap);
    size_t kept = 0;
    // The draws aren't scripted here, so the number kept can be anything from 0 to 5. The live
    // references must agree with the tagged objects that are left in the scene.
    for (const ObjectRef& r : manager->goLandItems) kept += static_cast<bool>(r);
    EXPECT_EQ(scene().FindAllWithTag(LandItems::kTag).size(), kept);
    for (SceneObject* o : scene().FindAllWithTag(LandItems::kTag)) {
      EXPECT_TRUE(o->GetComponent<LandRuby>() || o->GetComponent<LandCoin>()) << o->name();
      const auto* area = o->GetComponent<Collider2D>();
      ASSERT_NE(area, nullptr);
      // A trigger reports the touch without blocking, so the character can walk onto the item.
      EXPECT_TRUE(area->isTrigger);
      EXPECT_NE(o->GetComponent<Sprite>(), nullptr);
    }
  }
}

}  // namespace
}  // namespace mk::playtest
