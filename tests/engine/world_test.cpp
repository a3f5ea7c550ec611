/*
 * Checks that a World builds an instance on first request, returns the same one afterwards and
 * shares none with another World.
 */
#include "engine/world.h"

#include <gtest/gtest.h>

namespace mk {
namespace {

// Takes the World in its constructor, while Plain takes nothing: Get must build both kinds.
struct Counter {
  explicit Counter(World& w) : world(&w) {}
  World* world;
  int n = 0;
};
struct Plain {
  int v = 3;
};

TEST(World, SingleInstancesAreCreatedOnceAndNotShared) {
  World a({.deviceId = "dev", .seed = 7, .inMemoryPreferences = true});
  a.Get<Counter>().n = 5;
  EXPECT_EQ(a.Get<Counter>().n, 5);
  EXPECT_EQ(a.Get<Counter>().world, &a);
  EXPECT_EQ(a.Get<Plain>().v, 3);
  World b({.deviceId = "dev", .seed = 7, .inMemoryPreferences = true});
  EXPECT_EQ(b.Get<Counter>().n, 0);
  a.Remove<Counter>();
  EXPECT_FALSE(a.Has<Counter>());
  EXPECT_TRUE(a.Has<Plain>());
  EXPECT_EQ(a.DeviceUniqueIdentifier(), "dev");
}

}  // namespace
}  // namespace mk
