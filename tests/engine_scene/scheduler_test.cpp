/*
 * Runs timers and coroutine sequences through whole engine frames and checks when they fire, in
 * what order, and what ends them. A test registers callbacks or starts a sequence, advances time,
 * then reads counters and logs that the callbacks and coroutines hold by reference, so those
 * locals must outlive the frames being run. Counts of destroyed coroutine frames and of running
 * sequences show whether anything is left behind after an end or an error.
 */
#include "engine/scene/scheduler.h"

#include <gtest/gtest.h>

#include "engine/format.h"
#include "scene_fixture.h"

namespace mk::enginetest {
namespace {

using ::testing::ElementsAre;

class SchedulerTest : public SceneTest {
 protected:
  double Now() { return engine.time().gameTime(); }
};

// A frame spanning several periods runs every due tick, in order, each at its own time; other
// timers due inside the frame fall in between.
TEST_F(SchedulerTest, LongFrameRunsEveryDueTickInOrderAtItsOwnTime) {
  std::vector<std::pair<std::string, double>> calls;
  scene().Repeat(0.05, 0.05, [&] { calls.emplace_back("tick", Now()); });
  scene().Delay(0.07, [&] { calls.emplace_back("once", Now()); });
  scene().Delay(
      0.02, [&] { calls.emplace_back("real", engine.time().realTime()); }, TimeKind::Real);
  engine.RunFrame(0.15);
  ASSERT_EQ(calls.size(), 5u);
  // The repeat is due at 0.05, 0.10 and 0.15; a tick due exactly at the frame's end still belongs
  // to the frame, which with the two delays makes five calls.
  const std::vector<std::pair<std::string, double>> want = {
      {"real", 0.02}, {"tick", 0.05}, {"once", 0.07}, {"tick", 0.10}, {"tick", 0.15}};
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(calls[i].first, want[i].first) << i;
    EXPECT_NEAR(calls[i].second, want[i].second, 1e-9) << i;
  }
  EXPECT_NEAR(Now(), 0.15, 1e-9);  // after the pass, the frame's end again
}

struct ScaleCase {
  float scale;
  TimeKind kind;
  int calls;  // in one real second
};

class TimeScaleTest : public SchedulerTest, public ::testing::WithParamInterface<ScaleCase> {};

// The stage's radar tick: first after 0.01 s, then every 0.05 s. Game-time timers follow the
// global scale; real-time timers ignore it.
TEST_P(TimeScaleTest, RadarTickCountFollowsTheScaleOnlyInGameTime) {
  const ScaleCase c = GetParam();
  int n = 0;
  engine.SetTimeScale(c.scale);
  scene().Repeat(
      0.01, 0.05, [&] { ++n; }, c.kind);
  engine.Step(1.0);
  EXPECT_EQ(n, c.calls);
}

// Call n is due at 0.01 + 0.05 * (n - 1). One real second at scale 1.25 is 1.25 s of game time:
// call 25 is due at 1.21 and call 26 at 1.26, so 25 run. The 0.01 offset keeps rounding at the end
// from changing the count. At scale 0 game time stands still and even the first call is not
// reached.
INSTANTIATE_TEST_SUITE_P(
    Scales, TimeScaleTest,
    ::testing::Values(ScaleCase{1, TimeKind::Game, 20}, ScaleCase{2, TimeKind::Game, 40},
                      ScaleCase{0.5f, TimeKind::Game, 10}, ScaleCase{0, TimeKind::Game, 0},
                      ScaleCase{1.25f, TimeKind::Game, 25}, ScaleCase{2, TimeKind::Real, 20},
                      ScaleCase{0, TimeKind::Real, 20}));

TEST_F(SchedulerTest, CancelByHandleFromInsideAndByOwner) {
  int a = 0, b = 0, c = 0;
  // Declared first and captured by reference: Repeat returns the handle after the lambda is built,
  // so a copy taken by the lambda would be the empty one.
  TimerHandle ha;
  ha = scene().scheduler().Repeat(0, 0.1, [&] {
    if (++a == 2) scene().scheduler().Cancel(ha);  // stops itself on the second call
  });
  int owner = 0;
  scene().scheduler().Repeat(
      0, 0.1, [&] { ++b; }, &owner);
  scene().scheduler().Delay(
      0.35, [&] { ++c; }, &owner);
  engine.RunFrame(0.25);
  // Due by 0.25 were 0, 0.1 and 0.2, while the delay at 0.35 is still pending. The 2 are that
  // delay and the repeat; the timer behind ha has no owner. The long frame that follows would
  // expose a survivor.
  EXPECT_EQ(scene().scheduler().CancelOwner(&owner), 2u);
  engine.RunFrame(1.0);
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 3);  // 0, 0.1, 0.2
  EXPECT_EQ(c, 0);
  EXPECT_FALSE(scene().scheduler().IsPending(ha));
}

TEST_F(SchedulerTest, ZeroDelayFromACallbackWaitsForTheNextFrame) {
  int n = 0;
  std::function<void()> again = [&] {
    ++n;
    scene().Delay(0, again);
  };
  scene().Delay(0, again);
  engine.RunFrames(3);
  EXPECT_EQ(n, 3);  // once per frame, not an endless pass
}

// ---- sequences ----

struct Flag {
  int* destroyed;
  // Runs when the body finishes and also when a suspended frame is destroyed, so it counts both
  // ways of ending.
  ~Flag() { ++*destroyed; }
};

// The reference parameters are stored in the coroutine frame as references, so the arguments must
// live as long as the sequence.
Sequence Steps(std::vector<std::string>& out, GameClock& clock, int& destroyed) {
  Flag f{&destroyed};
  out.push_back("begin");
  co_await WaitSeconds(0.5);
  out.push_back(mk::Format("game {0:F2}", clock.gameTime()));
  co_await WaitRealSeconds(0.5);
  out.push_back(mk::Format("real {0:F2}", clock.realTime()));
  co_await NextFrame();
  out.push_back("next");
}

TEST_F(SchedulerTest, SequenceWaitsInGameAndRealTime) {
  std::vector<std::string> out;
  int destroyed = 0;
  engine.SetTimeScale(2);
  SequenceHandle h = scene().StartSequence(Steps(out, engine.time(), destroyed));
  EXPECT_THAT(out, ElementsAre("begin"));  // runs at once up to its first wait
  engine.RunFrame(0.25);                   // 0.5 s of game time
  EXPECT_THAT(out, ElementsAre("begin", "game 0.50"));
  // Game time is 0.50 but real time just 0.25 when the second wait begins, so it ends at real
  // 0.75.
  engine.RunFrame(0.5);
  EXPECT_THAT(out, ElementsAre("begin", "game 0.50", "real 0.75"));
  EXPECT_TRUE(scene().scheduler().IsRunning(h));
  engine.RunFrame(0.01);
  EXPECT_THAT(out, ElementsAre("begin", "game 0.50", "real 0.75", "next"));
  EXPECT_FALSE(scene().scheduler().IsRunning(h));
  EXPECT_EQ(destroyed, 1);
}

Sequence Child(std::vector<std::string>& out) {
  out.push_back("child");
  co_await WaitSeconds(0.1);
  out.push_back("child done");
}

Sequence Parent(std::vector<std::string>& out, bool& go) {
  co_await Child(out);
  out.push_back("after child");
  co_await WaitUntil([&] { return go; });
  out.push_back("went");
}

TEST_F(SchedulerTest, SequenceAwaitsChildrenAndConditions) {
  std::vector<std::string> out;
  bool go = false;
  scene().StartSequence(Parent(out, go));
  engine.RunFrame(0.2);
  engine.RunFrames(3);
  EXPECT_THAT(out, ElementsAre("child", "child done", "after child"));
  go = true;
  engine.RunFrames(1);
  EXPECT_THAT(out, ElementsAre("child", "child done", "after child", "went"));
}

// Has no end of its own: its Flag is destroyed when something else destroys the suspended frame.
Sequence Forever(int& ticks, int& destroyed) {
  Flag f{&destroyed};
  for (;;) {
    co_await WaitSeconds(0.1);
    ++ticks;
  }
}

// A sequence ends with its owner: the object destroyed or deactivated, or the scene left.
TEST_F(SchedulerTest, SequenceStopsWithItsOwner) {
  struct Case {
    const char* what;
    std::function<void(SceneTest&, SceneObject&)> end;
  };
  const std::vector<Case> cases = {
      {"destroyed", [](SceneTest&, SceneObject& o) { o.Destroy(); }},
      {"deactivated", [](SceneTest&, SceneObject& o) { o.SetActive(false); }},
      {"parent deactivated", [](SceneTest&, SceneObject& o) { o.parent()->SetActive(false); }},
      {"scene left", [](SceneTest& t, SceneObject&) { t.engine.LoadScene("Scene Test"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine.LoadScene("Scene Test");
    int ticks = 0, destroyed = 0;
    SceneObject& holder = scene().CreateObject("Holder");
    SceneObject& spawner = scene().CreateObject("Chest Spawner", &holder);
    spawner.StartSequence(Forever(ticks, destroyed));
    engine.RunFrame(0.25);
    EXPECT_EQ(ticks, 2);
    // The spawner may be gone after this call, so the checks below use just the counters and the
    // scheduler.
    c.end(*this, spawner);
    engine.RunFrame(1.0);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(destroyed, 1);  // the coroutine frame is gone
    EXPECT_EQ(scene().scheduler().RunningSequences(), 0u);
  }
}

TEST_F(SchedulerTest, SequenceDestroyingItsOwnObjectEndsCleanly) {
  struct AutoHide : Cloneable<AutoHide> {
    int* destroyed = nullptr;
    void Start() override { StartSequence(Run()); }
    Sequence Run() {
      Flag f{destroyed};
      co_await WaitSeconds(2);
      object().Destroy();
      co_await WaitSeconds(1);  // never resumes
      ++*destroyed;
    }
  };
  int destroyed = 0;
  SceneObject& fx = scene().CreateObject("Effect");
  // Must be set before Start runs, since Run hands this pointer to its Flag as soon as the body
  // begins.
  fx.AddComponent<AutoHide>().destroyed = &destroyed;
  engine.RunGameSeconds(1.9);
  EXPECT_NE(scene().Find("Effect"), nullptr);
  engine.RunGameSeconds(0.2);
  EXPECT_EQ(scene().Find("Effect"), nullptr);
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(scene().scheduler().RunningSequences(), 0u);
}

Sequence Throws() {
  // The wait moves the throw out of StartSequence and into RunFrame.
  co_await WaitSeconds(0.1);
  throw std::runtime_error("broken sequence");
}

TEST_F(SchedulerTest, ErrorInASequenceReachesTheCaller) {
  scene().StartSequence(Throws());
  EXPECT_THROW(engine.RunFrame(0.2), std::runtime_error);
  EXPECT_EQ(scene().scheduler().RunningSequences(), 0u);
  EXPECT_NO_THROW(engine.RunFrame(0.2));
}

TEST_F(SchedulerTest, StartingASequenceOnAnInactiveObjectIsRefused) {
  int ticks = 0, destroyed = 0;
  SceneObject& o = scene().CreateObject("Off");
  o.SetActive(false);
  // The coroutine is created before StartSequence can refuse it, so it must begin suspended: an
  // eager body would have built its Flag and counted one destruction.
  EXPECT_FALSE(o.StartSequence(Forever(ticks, destroyed)));
  EXPECT_EQ(destroyed, 0);  // its body never began
  engine.RunFrame(1);
  EXPECT_EQ(ticks, 0);
  EXPECT_EQ(scene().scheduler().PendingCount(), 0u);
}

}  // namespace
}  // namespace mk::enginetest
