/*
 * Drives the engine frame by frame and checks how time, pause, quit and scene changes reach
 * components. Small local components count their callbacks or act from inside a frame, while
 * Recorder lines in the shared log give the exact order of notifications. Several checks build on
 * counts left by earlier steps of the same test, so the order of calls matters.
 */
#include "engine/scene/engine.h"

#include <gtest/gtest.h>

#include "scene_fixture.h"

namespace mk::enginetest {
namespace {

using ::testing::ElementsAre;

class EngineTest : public SceneTest {};

TEST_F(EngineTest, StepRunsWholeFixedFramesAndCarriesTheRest) {
  // One second is 60 whole frames. After it, 0.01 s is shorter than a frame (about 0.0167 s) and
  // runs none; the next 0.01 s brings the carried time to 0.02 s, enough for one.
  EXPECT_EQ(engine.Step(1.0), 60);
  EXPECT_EQ(engine.Step(0.01), 0);
  EXPECT_EQ(engine.Step(0.01), 1);
  EXPECT_EQ(engine.time().frameCount(), 61u);
  EXPECT_NEAR(engine.time().deltaTime(), 1.0 / 60, 1e-7);
}

TEST_F(EngineTest, FixedStepsFollowGameTime) {
  struct Counter : Cloneable<Counter> {
    int fixed = 0, frames = 0;
    void FixedUpdate(float) override { ++fixed; }
    void Update(float) override { ++frames; }
  };
  auto& c = scene().CreateObject("Body").AddComponent<Counter>();
  engine.RunFrames(60);
  EXPECT_EQ(c.frames, 60);
  EXPECT_EQ(c.fixed, 60);
  // At double speed 60 frames hold two seconds of game time: 120 fixed steps on top of the first
  // 60 give 180.
  engine.SetTimeScale(2);
  engine.RunFrames(60);
  EXPECT_EQ(c.fixed, 180);
  engine.SetTimeScale(0);
  engine.RunFrames(10);
  EXPECT_EQ(c.fixed, 180);
  EXPECT_EQ(c.frames, 130);  // frames still run, with no game time in them
  // A negative scale is refused and the earlier 0 stays in place.
  EXPECT_FALSE(engine.SetTimeScale(-1));
  EXPECT_EQ(engine.timeScale(), 0);
  // A scale from a damaged record takes the largest one: the frame ends, in bounded steps.
  EXPECT_TRUE(engine.SetTimeScale(3.4e38f));
  EXPECT_EQ(engine.timeScale(), GameClock::kMaxTimeScale);
  engine.RunFrames(1);
  EXPECT_EQ(c.fixed, 180 + static_cast<int>(GameClock::kMaxTimeScale));
}

TEST_F(EngineTest, PauseResumeAndQuitReachComponentsOnce) {
  scene().CreateObject("Manager").AddComponent<Recorder>(log, "M");
  log.clear();
  engine.SetPaused(true);
  engine.SetPaused(true);
  EXPECT_EQ(engine.Step(1.0), 0);  // no frames while paused
  engine.SetPaused(false);
  engine.Quit();
  engine.Quit();
  EXPECT_TRUE(engine.quitRequested());
  EXPECT_THAT(log, ElementsAre("M pause", "M resume", "M quit"));
}

TEST_F(EngineTest, SceneSwitchDuringAFrameWaitsForItsEndAndEndsTheOldScene) {
  struct Switcher : Cloneable<Switcher> {
    std::string* sceneSeen;
    void Update(float) override {
      engine().LoadScene("Scene Lobby");
      *sceneSeen = scene().name();  // still the old scene for the rest of the frame
    }
  };
  std::string seen;
  int ticks = 0;
  std::vector<std::string> built;
  engine.RegisterScene("Scene Lobby", [&](Scene& s) {
    s.CreateObject("Lobby UI").AddComponent<Recorder>(log, "lobby");
  });
  engine.sceneLoaded.Add([&](Scene& s) { built.push_back(s.name()); });
  SceneObject& o = scene().CreateObject("Stage UI");
  o.AddComponent<Recorder>(log, "stage");
  o.AddComponent<Switcher>().sceneSeen = &seen;
  scene().Repeat(0, 0.01, [&] { ++ticks; });
  log.clear();

  engine.RunFrames(1);
  EXPECT_EQ(seen, "Scene Test");
  EXPECT_EQ(engine.scene()->name(), "Scene Lobby");
  EXPECT_THAT(built, ElementsAre("Scene Lobby"));
  // The old scene is torn down before the new one is built. The lobby has no start line yet, since
  // that comes with its first frame.
  EXPECT_THAT(log, ElementsAre("stage start", "stage disable", "stage destroy", "lobby awake",
                               "lobby enable"));
  const int before = ticks;
  engine.RunFrames(5);
  EXPECT_EQ(ticks, before);  // the old scene's timer went with it
  EXPECT_FALSE(engine.LoadScene("Scene Nowhere"));
  EXPECT_TRUE(world.log().Contains("Scene Nowhere"));
}

TEST_F(EngineTest, AsyncLoadReportsProgressThenSwitches) {
  engine.RegisterScene("Scene Stage 1", {});
  auto load = engine.LoadSceneAsync("Scene Stage 1");
  ASSERT_NE(load, nullptr);
  std::vector<float> progress;
  // Progress is read after each frame, so the last entry belongs to the frame that made the
  // switch; before it, progress stays at or below 0.9.
  while (!load->isDone) {
    engine.RunFrames(1);
    progress.push_back(load->progress);
  }
  EXPECT_EQ(engine.scene()->name(), "Scene Stage 1");
  ASSERT_EQ(progress.size(), 3u);
  EXPECT_LT(progress[0], progress[1]);
  EXPECT_LE(progress[1], 0.9f);
  EXPECT_EQ(progress[2], 1.0f);
  EXPECT_EQ(engine.LoadSceneAsync("Scene Stage 99"), nullptr);
}

}  // namespace
}  // namespace mk::enginetest
