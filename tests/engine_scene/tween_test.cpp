/*
 * Plays tweens on scene objects by running the engine, then checks the tweened value, the
 * callbacks and the handle's state at chosen moments. A tween is created on the scene's runner and
 * its ease, delay, loops and callbacks are chained on at once, before a frame runs. Checks around
 * an end mostly step a little short of it or past it, so that rounding of frame lengths does not
 * decide them. The easing tests at the bottom call the curve functions directly, without a scene.
 */
#include "engine/scene/tween.h"

#include <gtest/gtest.h>

#include "engine/ui/widgets.h"
#include "scene_fixture.h"

namespace mk::enginetest {
namespace {

class TweenTest : public SceneTest {
 protected:
  TweenRunner& tweens() { return scene().tweens(); }
  // Initialised while the fixture is constructed, before SetUp, so SceneTest must have its scene
  // ready by the end of its own constructor.
  SceneObject& panel_ = scene().CreateObject("Panel Quest");
};

// The panel slide: in over 1 s from wherever it stands, out over 0.5 s, and the hide runs
// only when the slide-out has finished.
TEST_F(TweenTest, SlideOutCompletesOnceAtItsEnd) {
  panel_.SetLocalPosition({0, -1400, 0});
  tweens().MoveY(panel_, 0, 1.0).SetEase(Ease::OutExpo);
  engine.RunGameSeconds(0.5);
  const float mid = panel_.localPosition().y;
  // More than 90 % of the 1400 units are behind it at half time; 1 - 2^-5 of the way puts it near
  // -44.
  EXPECT_GT(mid, -1400 * 0.1f);  // out-expo covers most of the way early
  EXPECT_LT(mid, 0);
  engine.RunGameSeconds(0.6);
  EXPECT_EQ(panel_.localPosition().y, 0);

  int hidden = 0;
  tweens().MoveY(panel_, -1400, 0.5).SetEase(Ease::OutExpo).OnComplete([&] { ++hidden; });
  engine.RunGameSeconds(0.45);
  EXPECT_EQ(hidden, 0);
  engine.RunGameSeconds(0.1);
  EXPECT_EQ(hidden, 1);
  EXPECT_EQ(panel_.localPosition().y, -1400);
  engine.RunGameSeconds(1);
  EXPECT_EQ(hidden, 1);
  EXPECT_EQ(tweens().ActiveCount(), 0u);
}

TEST_F(TweenTest, YoyoLoopsEndWhereTheyBeganAndForeverNeverEnds) {
  int done = 0, steps = 0;
  // Two legs of 0.2 s: 1 to 0.8 and back to 1, over by 0.4 s. Each leg counts as a step, the last
  // one included, while completion comes once.
  tweens()
      .ScaleX(panel_, 0.8f, 0.2)
      .SetLoops(2, LoopType::Yoyo)
      .OnStepComplete([&] { ++steps; })
      .OnComplete([&] { ++done; });
  engine.RunGameSeconds(0.2);
  EXPECT_NEAR(panel_.localScale().x, 0.8f, 1e-3f);
  engine.RunGameSeconds(0.25);
  EXPECT_EQ(panel_.localScale().x, 1.0f);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(steps, 2);

  SceneObject& arrow = scene().CreateObject("Arrow");
  TweenHandle h = tweens().ScaleY(arrow, 0.5f, 0.2).SetLoops(-1, LoopType::Yoyo);
  float lo = 1, hi = 0;
  for (int i = 0; i < 120; ++i) {
    engine.RunFrames(1);
    lo = std::min(lo, arrow.localScale().y);
    hi = std::max(hi, arrow.localScale().y);
  }
  EXPECT_TRUE(h.IsActive());
  EXPECT_GE(h.CompletedLoops(), 9);
  EXPECT_NEAR(lo, 0.5f, 0.05f);
  EXPECT_NEAR(hi, 1.0f, 0.05f);
}

TEST_F(TweenTest, RewindPutsTheStartBackAndRestartPlaysAgain) {
  panel_.SetLocalPosition({10, 0, 0});
  TweenHandle h = tweens().MoveX(panel_, 110, 1.0);
  engine.RunGameSeconds(0.5);
  EXPECT_GT(panel_.localPosition().x, 40);
  // Takes effect at once, with no frame run, and pauses the tween.
  h.Rewind();
  EXPECT_EQ(panel_.localPosition().x, 10);
  engine.RunGameSeconds(0.5);
  EXPECT_EQ(panel_.localPosition().x, 10);  // rewound tweens wait
  EXPECT_FALSE(h.IsPlaying());
  h.Restart();
  engine.RunGameSeconds(1.05);
  EXPECT_EQ(panel_.localPosition().x, 110);
  EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenTest, RelativeMovesAddToTheStartAtTheEndOfTheDelay) {
  panel_.SetLocalPosition({0, 50, 0});
  // Ends after 0.5 + 2 = 2.5 s at (5, 60 + 0.4). A start taken when the tween was created would
  // give (0, 50.4) instead.
  tweens().Move(panel_, {0, 0.4f, 0}, 2.0).SetRelative().SetDelay(0.5);
  panel_.SetLocalPosition({5, 60, 0});  // moved before the delay ran out: this is the start
  engine.RunGameSeconds(3);
  EXPECT_EQ(panel_.localPosition(), (Vec3{5, 60.4f, 0}));
}

TEST_F(TweenTest, PunchAndShakeReturnToTheStart) {
  panel_.SetLocalScale({1, 1, 1});
  panel_.SetLocalPosition({3, 4, 0});
  float peak = 1;
  tweens().PunchScale(panel_, {0.3f, 0.3f, 1}, 0.3, 1, 1);
  tweens().ShakePosition(panel_, 1.5f, 0.5, 10, 90, true);
  for (int i = 0; i < 40; ++i) {
    engine.RunFrames(1);
    peak = std::max(peak, panel_.localScale().x);
  }
  EXPECT_GT(peak, 1.15f);
  EXPECT_EQ(panel_.localScale(), (Vec3{1, 1, 1}));
  EXPECT_EQ(panel_.localPosition(), (Vec3{3, 4, 0}));
}

TEST_F(TweenTest, TweensDieWithTheirObjectAndKillCanComplete) {
  int done = 0;
  SceneObject& toast = scene().CreateObject("Toast");
  tweens().MoveY(toast, 100, 1).OnComplete([&] { ++done; });
  // Destroying drops the tween without completing it, so done stays 0 until Kill(true) below,
  // which jumps to the end and calls OnComplete at once, with no frame run.
  toast.Destroy();
  engine.RunGameSeconds(2);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(tweens().ActiveCount(), 0u);

  TweenHandle h = tweens().MoveY(panel_, 100, 1).OnComplete([&] { ++done; });
  h.Kill(true);
  EXPECT_EQ(panel_.localPosition().y, 100);
  EXPECT_EQ(done, 1);
  h.Kill(true);  // a second kill does nothing
  EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, RealTimeTweensIgnoreTheTimeScale) {
  SceneObject& a = scene().CreateObject("Game");
  SceneObject& b = scene().CreateObject("Real");
  tweens().MoveX(a, 1, 1);
  tweens().MoveX(b, 1, 1).SetRealTime();
  engine.SetTimeScale(0);
  engine.Step(0.5);
  EXPECT_EQ(a.localPosition().x, 0);
  EXPECT_NEAR(b.localPosition().x, 0.5f, 0.02f);
}

TEST_F(TweenTest, FadeChangesTheWidgetAlpha) {
  auto& shadow = panel_.AddComponent<Panel>();
  shadow.SetAlpha(0.2f);
  tweens().Fade(shadow, 0.8f, 1);
  engine.RunGameSeconds(0.5);
  EXPECT_NEAR(shadow.alpha(), 0.5f, 0.02f);
  engine.RunGameSeconds(0.6);
  EXPECT_FLOAT_EQ(shadow.alpha(), 0.8f);
  // Runs from a start of 0 to an end of 1: the length of 0 must not become a division, and the end
  // value must win.
  tweens().Fade(shadow, 0.0f, 1.0f, 0);  // zero length: at the end at once
  engine.RunFrames(1);
  EXPECT_FLOAT_EQ(shadow.alpha(), 1.0f);
}

TEST(Easing, EveryEaseStartsAtZeroAndEndsAtOne) {
  // Walks the enum by number, so Linear must stay first, InOutBounce last and the values between
  // them without gaps.
  for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBounce); ++e) {
    SCOPED_TRACE(e);
    EXPECT_NEAR(ApplyEase(static_cast<Ease>(e), 0), 0, 1e-3f);
    EXPECT_NEAR(ApplyEase(static_cast<Ease>(e), 1), 1, 1e-3f);
  }
  EXPECT_GT(ApplyEase(Ease::OutBack, 0.7f), 1.0f);  // overshoots
  EXPECT_LT(ApplyEase(Ease::InQuad, 0.5f), 0.5f);
  EXPECT_GT(ApplyEase(Ease::OutQuad, 0.5f), 0.5f);
}

TEST(Easing, CurveFollowsItsKeys) {
  // The pop-up's overshoot: 0 -> 1.2 at 70 % -> 1.
  AnimationCurve c({{0, 0, 0, 1}, {0.7f, 1.2f, 1, 1}, {1, 1, 1, 0}});
  EXPECT_FLOAT_EQ(c.Evaluate(0), 0);
  EXPECT_FLOAT_EQ(c.Evaluate(0.7f), 1.2f);
  EXPECT_FLOAT_EQ(c.Evaluate(1), 1);
  // Past the last key the curve holds its last value.
  EXPECT_FLOAT_EQ(c.Evaluate(2), 1);
  EXPECT_GT(c.Evaluate(0.35f), 0.3f);
}

}  // namespace
}  // namespace mk::enginetest
