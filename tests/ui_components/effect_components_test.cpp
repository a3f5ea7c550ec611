/*
 * Checks small effect components that act on a timer, and the icon of a treasure item. The
 * auto-hide tests spawn objects from pooled templates through PoolUtil, step time to just before
 * and just after the expected end, and then spawn again to see that the same object comes back
 * with a fresh timer. SelfDestruct, in contrast, destroys its object for good.
 */
#include "stage/ui/effect_components.h"

#include <gtest/gtest.h>

#include "engine/ui/pool_util.h"
#include "engine/ui/widgets.h"
#include "ui_fixture.h"

namespace mk::uitest {
namespace {

class AutoHideTest : public ProgressionTest {
 protected:
  AutoHideTest() {
    Load(R"({"templates": [
        {"name": "Hit FX", "components": [{"type": "RecyclableObject"},
                                          {"type": "EffectAutoHide", "delay": 1}]},
        {"name": "Plus One", "components": [{"type": "RecyclableObject"}, {"type": "Plus1AutoHide"}]}]})");
  }
  SceneObject& Spawn(const char* name, Vec3 at = {}) {
    return world.Get<PoolUtil>().Instantiate(*scene().FindTemplate(name), at);
  }
};

TEST_F(AutoHideTest, AnEffectGoesBackToItsPoolAfterItsDelayEachTimeItIsHandedOut) {
  SceneObject& fx = Spawn("Hit FX");
  // The delay is 1 second, so the checks at 0.9 and 1.1 seconds bracket the moment of hiding.
  Run(0.9);
  EXPECT_TRUE(fx.activeSelf());
  Run(0.2);
  EXPECT_FALSE(fx.activeSelf());
  EXPECT_FALSE(fx.pendingDestroy());  // kept for reuse

  // Getting the same address back proves reuse, and the second round proves the timer is started
  // anew.
  ASSERT_EQ(&Spawn("Hit FX"), &fx);
  Run(0.9);
  EXPECT_TRUE(fx.activeSelf());
  Run(0.2);
  EXPECT_FALSE(fx.activeSelf());
}

TEST_F(AutoHideTest, AnEffectPutBackEarlyAndReusedKeepsItsNewTime) {
  SceneObject& fx = Spawn("Hit FX");
  Run(0.5);
  world.Get<PoolUtil>().Destroy(fx);
  Run(0.2);
  // Second use begins at 0.7 seconds. The old timer would have fired at 1.0, the check comes at
  // 1.2, and the new one ends at 1.7, before the last check at 1.8.
  Spawn("Hit FX");
  Run(0.5);  // past the first timer's end
  EXPECT_TRUE(fx.activeSelf());
  Run(0.6);
  EXPECT_FALSE(fx.activeSelf());
}

TEST_F(AutoHideTest, PlusOneRisesForTwoSecondsThenGoesBack) {
  SceneObject& plus = Spawn("Plus One", {1, 2, 0});
  Run(1);
  EXPECT_GT(plus.localPosition().y, 2);
  EXPECT_LT(plus.localPosition().y, 2.4f);
  Run(1.05);
  EXPECT_FALSE(plus.activeSelf());

  ASSERT_EQ(&Spawn("Plus One", {5, 5, 0}), &plus);
  Run(1.9);
  EXPECT_TRUE(plus.activeSelf());
  // The value fits a steady rise of 0.4 over two seconds: 0.4 * 1.9 / 2 = 0.38 above the new start
  // at 5. Rising from the old start at 2 would give 2.38.
  EXPECT_NEAR(plus.localPosition().y, 5.38f, 0.01f);  // from its new place
}

TEST_F(ProgressionTest, SelfDestructRemovesItsObjectAfterItsTime) {
  Load(R"({"objects": [{"name": "Smoke", "components": [{"type": "SelfDestruct"}]}]})");
  // A reference that turns false once the object is gone; a raw pointer would dangle after the
  // destruction.
  ObjectRef smoke = scene().Find("Smoke")->ref();
  // The layout gives no time, so this pins the default between 3.9 and 4.1 seconds.
  Run(3.9);
  EXPECT_TRUE(smoke);
  Run(0.2);
  EXPECT_FALSE(smoke);
}

TEST_F(ProgressionTest, ATreasureShowsItsOneBasedIcon) {
  Load(
      R"({"objects": [{"name": "Treasure", "components": [{"type": "TreasureItem"}],
                        "children": [{"name": "Icon", "sprite": {"sprite": "none"}}]}]})");
  auto& t = *scene().Find("Treasure")->GetComponent<TreasureItem>();
  t.SetTreasure(4);
  // The index counts from zero and the sprite name from one, with two digits: 4 becomes 05.
  EXPECT_EQ(scene().Find("Icon")->GetComponent<Sprite>()->spriteName, "treasure_05");
  EXPECT_EQ(t.CurrentIdx, 4);
}

}  // namespace
}  // namespace mk::uitest
