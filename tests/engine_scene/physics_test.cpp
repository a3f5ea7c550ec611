#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/audio.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/tile_map.h"
#include "engine/scene/camera.h"
#include "scene_fixture.h"

namespace mk::enginetest {
namespace {

using ::testing::ElementsAre;

class PhysicsTest : public SceneTest {
 protected:
  SceneObject& Area(const char* name, Vec3 pos, ColliderShape shape) {
    SceneObject& o = scene().CreateObject(name);
    o.SetLocalPosition(pos);
    auto& c = o.AddComponent<Collider2D>();
    c.shape = shape;
    c.size = {2, 2};
    c.radius = 1;
    c.isTrigger = true;
    return o;
  }
  SceneObject& Character() {
    SceneObject& ch = scene().CreateObject("Character");
    ch.AddComponent<Body2D>().type = BodyType::Kinematic;
    ch.AddComponent<Collider2D>().shape = ColliderShape::Circle;
    ch.GetComponent<Collider2D>()->radius = 0.25f;
    ch.AddComponent<Recorder>(log, "char");
    return ch;
  }
};

// Walking through an area: one enter, one exit, for boxes and circles alike, and nothing
// between two map areas that overlap each other.
TEST_F(PhysicsTest, WalkingThroughAreasEntersAndExitsOnceEach) {
  Area("NPC Potion", {5, 0, 0}, ColliderShape::Box);
  Area("ZONE 2", {10, 0, 0}, ColliderShape::Circle);
  Area("ZONE 3", {10.5f, 0, 0}, ColliderShape::Box);  // overlaps ZONE 2: no body, no note
  SceneObject& ch = Character();
  ch.GetComponent<Body2D>()->velocity = {3, 0};
  log.clear();
  engine.RunGameSeconds(5);
  EXPECT_THAT(log, ElementsAre("char start", "char enter NPC Potion", "char exit NPC Potion",
                               "char enter ZONE 2", "char enter ZONE 3", "char exit ZONE 2",
                               "char exit ZONE 3"));
}

TEST_F(PhysicsTest, StandingInsideAnAreaDoesNotEnterAgain) {
  SceneObject& box = Area("Box1(Clone)", {0, 0, 0}, ColliderShape::Box);
  box.AddComponent<Recorder>(log, "box");
  Character();
  log.clear();
  engine.RunFrames(30);
  EXPECT_THAT(
      log, ElementsAre("box start", "char start", "box enter Character", "char enter Box1(Clone)"));
  log.clear();
  box.Destroy();  // taken away while touching: no exit
  engine.RunFrames(2);
  EXPECT_THAT(log, ElementsAre("box disable", "box destroy"));
}

// Which colliders have a body is looked up again whenever a collider or a body comes or goes:
// a body switched off stops meeting areas, switched on again meets them, and an area made while
// standing in it is entered.
TEST_F(PhysicsTest, BodiesAndAreasThatComeAndGoAreSeenAtOnce) {
  Area("ZONE 1", {0, 0, 0}, ColliderShape::Box);
  SceneObject& ch = Character();
  engine.RunFrames(5);
  Body2D& body = *ch.GetComponent<Body2D>();
  log.clear();
  body.SetEnabled(false);
  engine.RunFrames(5);
  EXPECT_THAT(log, ElementsAre("char exit ZONE 1"));
  log.clear();
  body.SetEnabled(true);
  engine.RunFrames(5);
  EXPECT_THAT(log, ElementsAre("char enter ZONE 1"));
  log.clear();
  Area("ZONE 2", {0.5f, 0, 0}, ColliderShape::Circle);
  engine.RunFrames(5);
  EXPECT_THAT(log, ElementsAre("char enter ZONE 2"));
}

// A coin hops, falls under gravity, lands on the ground once and stays on top of it.
TEST_F(PhysicsTest, FallingBodyLandsOnceAndRestsOnTheGround) {
  struct Coin : Cloneable<Coin> {
    int landed = 0;
    void OnCollisionEnter(const Collision2D& c) override {
      if (c.otherName() == "Ground Boundary") ++landed;
    }
  };
  SceneObject& ground = scene().CreateObject("Ground Boundary");
  ground.SetLocalPosition({0, -2, 0});
  ground.AddComponent<Collider2D>().size = {20, 1};
  SceneObject& coin = scene().CreateObject("Coin(Clone)");
  coin.SetTag("Coin");
  coin.AddComponent<Collider2D>().size = {0.2f, 0.2f};
  coin.AddComponent<Body2D>().velocity = {0.25f, 0.5f};
  auto& c = coin.AddComponent<Coin>();
  engine.RunGameSeconds(3);
  EXPECT_EQ(c.landed, 1);
  EXPECT_NEAR(coin.position().y, -1.4f, 1e-3f);  // top of the ground plus half the coin
  EXPECT_NEAR(coin.GetComponent<Body2D>()->velocity.y, 0, 0.2f);
}

struct Move {
  const char* what;
  Vec2 start, delta, want;
};

// A 5x4 map with a wall at column 3 (rows 0-2) and a block at (1, 3); the box is 0.5 wide.
TEST(TileMap, MovingBoxIsKeptOutOfBlockedTiles) {
  TileMap map(5, 4);
  for (int r = 0; r <= 2; ++r) map.SetTile({3, r}, 7, true);
  map.SetTile({1, 3}, 7, true);
  const Vec2 half{0.25f, 0.25f};
  const Move moves[] = {
      {"free", {1.5f, -1.5f}, {0.5f, 0.2f}, {2.0f, -1.3f}},
      {"into the wall", {2.0f, -1.5f}, {2.0f, 0}, {2.75f, -1.5f}},
      {"long move, no tunnelling", {0.5f, -0.5f}, {40, 0}, {2.75f, -0.5f}},
      {"slides along the wall", {2.5f, -1.5f}, {1.0f, -0.5f}, {2.75f, -2.0f}},
      {"flush stays flush", {2.75f, -1.5f}, {0.01f, 0}, {2.75f, -1.5f}},
      {"away from the wall", {2.75f, -1.5f}, {-0.5f, 0}, {2.25f, -1.5f}},
      {"down onto a block", {1.5f, -2.0f}, {0, -3}, {1.5f, -2.75f}},
      {"map edge", {0.5f, -0.5f}, {-3, 3}, {0.25f, -0.25f}},
      {"under the wall to the map edge", {2.5f, -3.5f}, {3, 0}, {4.75f, -3.5f}},
  };
  for (const Move& m : moves) {
    SCOPED_TRACE(m.what);
    const Vec2 got = map.MoveBox(m.start, half, m.delta);
    EXPECT_NEAR(got.x, m.want.x, 1e-4f);
    EXPECT_NEAR(got.y, m.want.y, 1e-4f);
    EXPECT_FALSE(map.OverlapsBlocked(got, half));
  }
}

// A 6x5 map with a pillar at (2, 2) and a wall along row 0; the box is 0.4 wide and 0.24 tall.
TEST(TileMap, BoxPushedIntoACornerIsTurnedAsideTowardTheOpening) {
  TileMap map(6, 5);
  map.SetTile({2, 2}, 7, true);
  for (int c = 0; c < 6; ++c) map.SetTile({c, 0}, 7, true);
  const Vec2 half{0.2f, 0.12f};
  constexpr float kSlip = 0.3f;
  struct Case {
    const char* what;
    Vec2 start, delta;
    Vec2 want;  // after one push; NaN: what MoveBox gives
  };
  const float same = std::nanf("");
  const Case cases[] = {
      // Each push starts flush against the pillar (x 2..3, y -3..-2), overlapping its corner by 0.1
      // or 0.15 across the push: turned aside by as much as the push was cut short.
      {"right, top corner", {1.8f, -1.98f}, {0.1f, 0}, {1.8f, -1.88f}},
      {"right, bottom corner", {1.8f, -3.02f}, {0.1f, 0}, {1.8f, -3.12f}},
      {"left, top corner", {3.2f, -1.98f}, {-0.1f, 0}, {3.2f, -1.88f}},
      {"down, left corner", {1.95f, -1.88f}, {0, -0.1f}, {1.85f, -1.88f}},
      {"up, right corner", {3.05f, -3.12f}, {0, 0.1f}, {3.15f, -3.12f}},
      {"squarely on the pillar: stays", {1.8f, -2.5f}, {0.1f, 0}, {same, same}},
      {"flat against the wall row: stays", {2.5f, -1.12f}, {0, 0.1f}, {same, same}},
      {"diagonal: slides as before", {1.7f, -2.3f}, {0.1f, 0.1f}, {same, same}},
      {"free: moves as before", {0.5f, -4.5f}, {0.1f, 0}, {same, same}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Vec2 got = map.SlideBox(c.start, half, c.delta, kSlip);
    const Vec2 want = std::isnan(c.want.x) ? map.MoveBox(c.start, half, c.delta) : c.want;
    EXPECT_NEAR(got.x, want.x, 2e-3f);
    EXPECT_NEAR(got.y, want.y, 2e-3f);
    EXPECT_FALSE(map.OverlapsBlocked(got, half));
  }
}

TEST(TileMap, WorldAndTileConvert) {
  TileMap map(20, 20, 0.5f, {-5, 5});
  EXPECT_EQ(map.WorldToTile({-5, 5}), (TileCoord{0, 0}));
  EXPECT_EQ(map.WorldToTile({-4.1f, 4.1f}), (TileCoord{1, 1}));
  EXPECT_EQ(map.WorldToTile({-5.1f, 5}), (TileCoord{-1, 0}));
  EXPECT_EQ(map.TileCenter({1, 1}), (Vec2{-4.25f, 4.25f}));
  EXPECT_EQ(map.WorldToTile(map.TileCenter({7, 3})), (TileCoord{7, 3}));
  EXPECT_TRUE(map.IsBlocked({-1, 0}));  // outside counts as blocked
  EXPECT_EQ(map.TileId({20, 0}), -1);
}

TEST_F(PhysicsTest, CameraTurnsTouchPointsIntoMapPoints) {
  SceneObject& o = scene().CreateObject("Main Camera");
  o.SetLocalPosition({9, -9, -10});
  auto& cam = o.AddComponent<Camera>();
  cam.orthographicSize = 5;
  EXPECT_EQ(cam.ScreenToWorld({0, 0}), (Vec2{9, -9}));
  EXPECT_EQ(cam.ScreenToWorld({0, 540}), (Vec2{9, -4}));  // top edge: half the view up
  EXPECT_EQ(cam.WorldToScreen({10, -9}), (Vec2{108, 0}));
}

TEST_F(PhysicsTest, SilentAudioRecordsWhatWasPlayed) {
  auto& silent = static_cast<SilentAudio&>(engine.audio());
  SceneObject& o = scene().CreateObject("ScenePlaySFX");
  auto& src = o.AddComponent<AudioSource>();
  const ClipList sfx{"button_normal", "gold_earn"};
  src.clip = sfx[1];
  src.loop = true;
  src.Play();
  src.PlayOneShot(sfx[0]);
  src.PlayOneShot(sfx[9]);  // no clip under that tag: nothing plays
  EXPECT_TRUE(src.isPlaying());
  o.SetActive(false);  // a source stops with its object
  EXPECT_FALSE(src.isPlaying());
  EXPECT_THAT(silent.PlayedClips(), ElementsAre("gold_earn", "button_normal"));
  EXPECT_TRUE(silent.events()[0].loop);
}

// A long headless run asks for sounds for ever: only the latest requests are kept.
TEST_F(PhysicsTest, SilentAudioKeepsABoundedHistory) {
  SilentAudio silent;
  const size_t asked = SilentAudio::kMaxEvents * 3 + 5;
  for (size_t k = 0; k < asked; ++k) silent.PlayOneShot(1, "hit_" + std::to_string(k), 1);
  silent.Play(2, "bgm", true, 1);
  ASSERT_EQ(silent.events().size(), SilentAudio::kMaxEvents);
  EXPECT_EQ(silent.events().back().clip, "bgm");
  EXPECT_EQ(silent.events().front().clip,
            "hit_" + std::to_string(asked - SilentAudio::kMaxEvents + 1));
  EXPECT_TRUE(silent.IsPlaying(2));
}

}  // namespace
}  // namespace mk::enginetest
