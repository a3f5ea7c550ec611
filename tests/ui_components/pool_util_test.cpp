/*
 * Checks how PoolUtil hands out and takes back objects. A template with a RecyclableObject gets a
 * pool, whose objects are deactivated on Destroy and reused later; a template without one is
 * copied on each call and its copies are really destroyed. Further tests follow the Restart and
 * Shutdown calls to an object's components and the pool table across a scene change.
 */
#include "engine/ui/pool_util.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui_fixture.h"

namespace mk::uitest {
namespace {

class PoolTest : public ProgressionTest {
 protected:
  // Components go on while the object is still detached, because ownership then moves to the scene
  // as a template.
  SceneObject& Template(const std::string& name, bool recyclable) {
    auto t = scene().NewDetached(name);
    if (recyclable) t->AddComponent<RecyclableObject>();
    return scene().AddTemplate(std::move(t));
  }
  PoolUtil& pools() { return world.Get<PoolUtil>(); }
};

TEST_F(PoolTest, HandsOutTheLastCreatedInactiveCopy) {
  SceneObject& spark = Template("Spark", true);
  SceneObject& a = pools().Instantiate(spark, 1, 0, 0);
  SceneObject& b = pools().Instantiate(spark, 2, 0, 0);
  SceneObject& c = pools().Instantiate(spark, 3, 0, 0);
  ASSERT_NE(&a, &b);
  ASSERT_NE(&b, &c);
  // Pooled copies sit under an object named after their template, with MyObjectPool added.
  EXPECT_EQ(a.parent()->name(), "SparkMyObjectPool");

  // With all three put back, the newest comes out first; one in use is never handed out.
  pools().Destroy(a);
  pools().Destroy(b);
  pools().Destroy(c);
  EXPECT_FALSE(c.activeSelf());
  EXPECT_EQ(&pools().Instantiate(spark, 9, 8, 7), &c);
  EXPECT_TRUE(c.activeSelf());
  EXPECT_EQ(c.localPosition(), (Vec3{9, 8, 7}));
  // c is in use again, so the search goes on to b and then a. With all three active, the next call
  // has to create d.
  EXPECT_EQ(&pools().Instantiate(spark, 0, 0, 0), &b);
  EXPECT_EQ(&pools().Instantiate(spark, 0, 0, 0), &a);
  SceneObject& d = pools().Instantiate(spark, 0, 0, 0);
  EXPECT_NE(&d, &a);
  // The four are a, b, c and d; objects in use stay in the list. They share one pool because they
  // share one template.
  EXPECT_EQ(pools().PoolOf(spark)->poolInstances.size(), 4u);
  EXPECT_EQ(pools().poolCount(), 1u);
}

TEST_F(PoolTest, APlainTemplateIsCopiedEachTimeAndDestroyedOnRemoval) {
  SceneObject& coin = Template("Coin", false);
  SceneObject& first = pools().Instantiate(coin, 0, 0, 0);
  ObjectRef ref = first.ref();
  SceneObject& second = pools().Instantiate(coin, 1, 1, 0);
  EXPECT_NE(&first, &second);
  EXPECT_EQ(first.name(), "Coin(Clone)");
  EXPECT_EQ(first.parent(), nullptr);
  EXPECT_EQ(pools().poolCount(), 0u);

  pools().Destroy(first);
  // Destruction is completed by running a frame, after which the reference turns false.
  engine.RunFrames(1);
  EXPECT_FALSE(ref);
  EXPECT_NE(&pools().Instantiate(coin, 0, 0, 0), &second);
}

// Notes the calls it gets from the pool.
class RecycleProbe : public Cloneable<RecycleProbe>, public IRecycle {
 public:
  // Copies made from the template write to the same list through this pointer, so the list must
  // outlive them.
  RecycleProbe(std::vector<std::string>* log, std::string id) : log_(log), id_(std::move(id)) {}
  void Restart() override { log_->push_back(id_ + " restart"); }
  void Shutdown() override { log_->push_back(id_ + " shutdown"); }

 private:
  std::vector<std::string>* log_;
  std::string id_;
};

TEST_F(PoolTest, RestartAndShutdownReachTheRecycleComponentsInOrder) {
  std::vector<std::string> log;
  auto t = scene().NewDetached("Burst");
  t->AddComponent<RecycleProbe>(&log, "first");
  // Placed between the two probes to show that components on both sides of it are reached.
  t->AddComponent<RecyclableObject>();
  t->AddComponent<RecycleProbe>(&log, "second");
  SceneObject& burst = scene().AddTemplate(std::move(t));

  SceneObject& o = pools().Instantiate(burst, 0, 0, 0);
  pools().Destroy(o);
  pools().Instantiate(burst, 0, 0, 0);
  // A newly made object gets a restart too, not just a reused one, and shutdown runs in the same
  // component order rather than in reverse.
  EXPECT_EQ(log, (std::vector<std::string>{"first restart", "second restart", "first shutdown",
                                           "second shutdown", "first restart", "second restart"}));
}

TEST_F(PoolTest, ASpawnAfterASceneChangeNeverReachesThePoolOfTheSceneLeft) {
  pools().Instantiate(Template("Spark", true), 0, 0, 0);
  ASSERT_EQ(pools().poolCount(), 1u);

  // Nothing empties the table here: the stale entry must be noticed on its own.
  engine.LoadScene("Scene B");
  // Same name as the template of the scene left behind, so a lookup by name alone could find the
  // old pool.
  SceneObject& spark = Template("Spark", true);
  SceneObject& o = pools().Instantiate(spark, 0, 0, 0);
  EXPECT_EQ(&o.scene(), &scene());
  ASSERT_NE(o.parent(), nullptr);
  EXPECT_EQ(o.parent(), scene().Find("SparkMyObjectPool"));
  // Exactly one object: the pool was started afresh and holds nothing from the old scene.
  EXPECT_EQ(pools().PoolOf(spark)->poolInstances.size(), 1u);

  pools().InitPools();
  EXPECT_EQ(pools().poolCount(), 0u);
  EXPECT_EQ(pools().PoolOf(spark), nullptr);
}

}  // namespace
}  // namespace mk::uitest
