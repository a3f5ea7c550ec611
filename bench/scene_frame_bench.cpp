// Frames of the game's own scenes, built from its layouts as the game builds them and drawn with
// the software renderer at 1920x1080: the town (standing and walking), a battle, the full bag with
// its detail panel open and the world map. One frame is the engine's update and the draw, as in the
// window. "whole:1" paints every frame whole, as the first frame of a scene or after the window
// lost its pixels; "whole:0" repaints only what changed since the last frame, as the window does.
// "repainted" is the share of the output painted per frame, "keptMB" the pictures kept scaled.
//
// The same scenes in a real window with the GPU renderer (skipped where there is none): "kept:1"
// keeps the picture in a texture between frames, "kept:0" draws it whole; the CPU time is the
// main thread's, the GPU driver's own threads aside.
//
// And the speed of a headless run: a new knight on the first hunting ground walks, fights and
// confirms forty battles; "speed" is game time per wall second ("cpuSpeed" per second of the
// process's CPU time, steadier on a busy machine).
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "app/harness/harness.h"
#include "engine/input/joystick.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene.h"
#include "engine/sdl/front_end.h"
#include "engine/sdl/screenshot.h"
#include "engine/ui/ui_events.h"
#include "engine/world.h"

namespace mk {
namespace {

struct Game {
  std::filesystem::path dir;
  std::unique_ptr<Harness> h;
  std::unique_ptr<OffscreenCanvas> canvas;

  explicit Game(const char* name) {
    setenv("MURKHOLD_LANG", "en", 1);
    dir = std::filesystem::temp_directory_path() / (std::string("mk-scene-bench-") + name);
    std::filesystem::remove_all(dir);
    h = std::make_unique<Harness>(HarnessOptions{.dataDir = dir, .seed = 3});
    h->Tap("Sprite Start");
    h->Tap("Sprite Next");
    h->Tap("Sprite Start");
    h->Tap("Sprite Knight");
    h->Tap("Sprite CharOK");
    h->Frames(5);
  }
  ~Game() {
    canvas.reset();
    h.reset();
    std::filesystem::remove_all(dir);
  }
  void ToStage1() {
    h->Enter("NPC WorldMap");
    h->Wait(1.2);
    h->Tap("Sprite Stage Prog 1");
    h->Tap("Sprite Difficulty Yes");
    h->Frames(5);
  }
  // Every texture made once before timing.
  void Ready() {
    const DrawerOptions* settings = h->world().Find<DrawerOptions>();
    canvas = std::make_unique<OffscreenCanvas>(1920, 1080, &h->world().log(),
                                               settings ? *settings : DrawerOptions{});
    for (int i = 0; i < 3; ++i) Frame();
  }
  void Frame() {
    h->engine().RunFrame(h->engine().frameSeconds());
    canvas->Draw(*h->engine().scene());
  }
};

// `each` runs before every frame.
void Run(benchmark::State& state, Game& g, const std::function<void(int)>& each = {}) {
  g.Ready();
  const bool whole = state.range(0) != 0;
  int frame = 0;
  int64_t repainted = 0;
  for (auto _ : state) {
    if (each) each(frame);
    if (whole) g.canvas->drawer().Invalidate();
    g.Frame();
    repainted += g.canvas->drawer().lastStats().repainted;
    ++frame;
  }
  const DrawStats& d = g.canvas->drawer().lastStats();
  state.counters["sprites"] = d.sprites;
  state.counters["labels"] = d.labels;
  state.counters["tiles"] = d.tiles;
  state.counters["scaled"] = d.scaledMade;
  state.counters["hidden"] = d.hidden;
  state.counters["keptMB"] = static_cast<double>(d.keptPixels) * 4 / (1024 * 1024);
  state.counters["repainted"] =
      frame ? static_cast<double>(repainted) / (static_cast<double>(frame) * 1920 * 1080) : 0;
}

// The scene `which` names (0 town, 1 world map, 2 battle, 3 full bag with its detail panel).
void Prepare(Game& g, int which) {
  if (which == 3) g.h->FillBag(35);
  if (which == 1) {
    g.h->Enter("NPC WorldMap");
    g.h->Wait(1.2);
  } else if (which >= 2) {
    g.ToStage1();
  }
  if (which == 2) {
    g.h->Joystick(1, 0, 2.5);
    g.h->Wait(2);
  } else if (which == 3) {
    g.h->Tap("Sprite Inventory Frame");
    g.h->Wait(1);
    g.h->Tap("uiGridInvenR/0");
    g.h->Wait(1);
  }
}

void BM_Town(benchmark::State& state) {
  Game g("town");
  Run(state, g);
}
BENCHMARK(BM_Town)->Unit(benchmark::kMillisecond)->ArgName("whole")->Arg(0)->Arg(1);

// The camera follows the walking knight: the whole field moves every frame.
void BM_TownWalking(benchmark::State& state) {
  Game g("walking");
  Run(state, g, [&g](int frame) {
    if (auto* stick = g.h->scene().FindComponent<Joystick>(Search::ActiveOnly))
      stick->SetAxes(frame / 90 % 2 ? -1.0f : 1.0f, frame / 45 % 2 ? 0.4f : -0.4f);
  });
}
BENCHMARK(BM_TownWalking)->Unit(benchmark::kMillisecond)->Arg(0);

void BM_WorldMap(benchmark::State& state) {
  Game g("worldmap");
  Prepare(g, 1);
  Run(state, g);
}
BENCHMARK(BM_WorldMap)->Unit(benchmark::kMillisecond)->ArgName("whole")->Arg(0)->Arg(1);

void BM_Battle(benchmark::State& state) {
  Game g("battle");
  Prepare(g, 2);
  Run(state, g);
}
BENCHMARK(BM_Battle)->Unit(benchmark::kMillisecond)->ArgName("whole")->Arg(0)->Arg(1);

void BM_FullBagWithDetail(benchmark::State& state) {
  Game g("bag");
  Prepare(g, 3);
  Run(state, g);
}
BENCHMARK(BM_FullBagWithDetail)->Unit(benchmark::kMillisecond)->ArgName("whole")->Arg(0)->Arg(1);

void BM_GpuWindow(benchmark::State& state) {
  Game g("gpu");
  Prepare(g, static_cast<int>(state.range(0)));
  FrontEndOptions o;
  o.sound = false;
  o.vsync = false;
  o.width = 1920;
  o.height = 1080;
  o.kept = state.range(1) ? FrontEndOptions::Kept::Auto : FrontEndOptions::Kept::None;
  if (const DrawerOptions* settings = g.h->world().Find<DrawerOptions>()) o.drawer = *settings;
  std::unique_ptr<SdlFrontEnd> fe;
  try {
    fe = std::make_unique<SdlFrontEnd>(g.h->engine(), o);
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  if (fe->software()) {
    state.SkipWithError("no GPU renderer here");
    return;
  }
  auto frame = [&] {
    g.h->engine().RunFrame(g.h->engine().frameSeconds());
    fe->Present();
  };
  for (int i = 0; i < 3; ++i) frame();
  for (auto _ : state) frame();
}
BENCHMARK(BM_GpuWindow)
    ->Unit(benchmark::kMillisecond)
    ->ArgNames({"scene", "kept"})
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1}});

// What the process has used so far: CPU of this thread and of all threads, page faults.
struct Usage {
  double thread = 0, all = 0;
  int64_t faults = 0;
  static Usage Now() {
    Usage u;
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    u.thread = static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    u.all = static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    u.faults = r.ru_minflt + r.ru_majflt;
    return u;
  }
};

double ResidentMB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024 * 1024);
}

void PushStick(Game& g, int frame) {
  if (auto* stick = g.h->scene().FindComponent<Joystick>(Search::ActiveOnly))
    stick->SetAxes(frame / 90 % 2 ? -1.0f : 1.0f, frame / 45 % 2 ? 0.4f : -0.4f);
}

// Taps `name` as a finger would, within the coming frame; false when it cannot be tapped now.
bool TapIfShown(Game& g, const char* name) {
  SceneObject* o = g.h->scene().Find(name);
  return o && UiEvents::Tap(*o);
}

// Scenes in motion in a real window, as a player sees them: the knight walking through the town
// with the camera scrolling (0), the bag sliding in and out over the town (1), battles on the
// first hunting ground with their gauges, hits and numbers, the result confirmed and the next one
// walked into (2); and for comparison the town standing still (3). gpu:1 draws with the GPU
// renderer, gpu:0 in software; height 1080 or 2160 at 16:9 (the window is no larger than the
// screen). The loop runs as the game's does, on the wall clock, sleeping to each frame's deadline.
// Per 60 Hz frame of play: "mainMs" this thread's CPU, "allMs" every thread's (the GPU driver's
// too), "faults" page faults, "presented" the share of frames shown (a frame that changed nothing
// need not be); "fps" frames shown a second, "pace" play seconds per wall second (1: every frame
// on time), "rssMB" the memory in use at the end.
void BM_Motion(benchmark::State& state) {
  const int which = static_cast<int>(state.range(0));
  const bool gpu = state.range(1) != 0;
  const int height = static_cast<int>(state.range(2));
  Game g("motion");
  if (which == 2) Prepare(g, 2);
  FrontEndOptions o;
  o.sound = false;
  o.vsync = false;
  o.software = !gpu;
  o.width = height * 16 / 9;
  o.height = height;
  if (const DrawerOptions* settings = g.h->world().Find<DrawerOptions>()) o.drawer = *settings;
  std::unique_ptr<SdlFrontEnd> fe;
  try {
    fe = std::make_unique<SdlFrontEnd>(g.h->engine(), o);
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  if (fe->software() == gpu) {
    state.SkipWithError(gpu ? "no GPU renderer here" : "no software renderer");
    return;
  }
  Engine& engine = g.h->engine();
  auto frame = [&] { return static_cast<int>(engine.time().gameTime() / engine.frameSeconds()); };
  auto last = std::chrono::steady_clock::now();
  // One turn of the game's loop, given the time since the last one as its window does.
  auto step = [&] {
    const int f = frame();
    if (which == 0 || which == 2) PushStick(g, f);
    if (which == 1 && f % 60 == 0 && !TapIfShown(g, "Sprite Inventory Frame"))
      TapIfShown(g, "Sprite Inventory Close");
    if (which == 2 && f % 30 == 0) TapIfShown(g, "Sprite BattleResult OK");
    const auto now = std::chrono::steady_clock::now();
    fe->Tick(std::chrono::duration<double>(now - last).count());
    last = now;
  };
  // Past the first pictures made and the settling of the scene.
  while (frame() < 120) step();
  const uint64_t presents0 = fe->presents();
  const double game0 = engine.time().gameTime();
  const auto wall0 = std::chrono::steady_clock::now();
  const Usage u0 = Usage::Now();
  for (auto _ : state) step();
  const Usage u1 = Usage::Now();
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
  const double game = engine.time().gameTime() - game0;
  const double n = std::max(1.0, game / engine.frameSeconds());
  state.counters["mainMs"] = (u1.thread - u0.thread) * 1000 / n;
  state.counters["allMs"] = (u1.all - u0.all) * 1000 / n;
  state.counters["faults"] = static_cast<double>(u1.faults - u0.faults) / n;
  state.counters["presented"] = static_cast<double>(fe->presents() - presents0) / n;
  state.counters["fps"] = wall > 0 ? static_cast<double>(fe->presents() - presents0) / wall : 0;
  state.counters["pace"] = wall > 0 ? game / wall : 0;
  state.counters["rssMB"] = ResidentMB();
}
BENCHMARK(BM_Motion)
    ->Unit(benchmark::kMillisecond)
    ->ArgNames({"scene", "gpu", "height"})
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1}, {1080, 2160}})
    ->UseRealTime()
    ->Iterations(300);  // about five seconds of play; each run builds the game again

void BM_FortyBattlesHeadless(benchmark::State& state) {
  for (auto _ : state) {
    Game g("walk");
    g.ToStage1();
    const double game0 = g.h->engine().time().gameTime();
    const auto t0 = std::chrono::steady_clock::now();
    const std::clock_t cpu0 = std::clock();
    for (int i = 0; i < 40; ++i) {
      g.h->Joystick(i % 2 ? -1.0f : 1.0f, 0, 2.5);
      g.h->Wait(30);
      g.h->Tap("Sprite BattleResult OK");
      g.h->Wait(1);
    }
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const double cpu = static_cast<double>(std::clock() - cpu0) / CLOCKS_PER_SEC;
    const double game = g.h->engine().time().gameTime() - game0;
    state.counters["speed"] = game / wall;
    state.counters["cpuSpeed"] = game / cpu;  // the same on a machine of its own
    state.counters["level"] = std::stod(g.h->RecordField("QmkSlot.LV"));
  }
}
BENCHMARK(BM_FortyBattlesHeadless)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
}  // namespace mk
