#pragma once
// A world and engine with one scene, an offscreen canvas to draw it, and pixel checks.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/art/image.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene.h"
#include "engine/sdl/screenshot.h"
#include "engine/ui/layout.h"
#include "engine/world.h"

namespace mk::sdltest {

inline std::filesystem::path TestData() { return SDL_TEST_DATA; }

// A fresh folder under the test temp dir, one per process: CTest runs the tests of one
// fixture side by side, so a shared name would be emptied under a running test.
inline std::filesystem::path FreshDir(const std::string& name) {
  const std::filesystem::path d = std::filesystem::path(::testing::TempDir()) /
                                  ("mk_sdl_" + name + "_" + std::to_string(::getpid()));
  std::filesystem::remove_all(d);
  std::filesystem::create_directories(d);
  return d;
}

inline bool Near(Rgba a, Rgba b, int tolerance = 8) {
  auto d = [](int x, int y) { return x > y ? x - y : y - x; };
  return d(a.r, b.r) <= tolerance && d(a.g, b.g) <= tolerance && d(a.b, b.b) <= tolerance;
}

// Pixels in [x0, x1) x [y0, y1) that are not `bg`.
inline int CountDifferent(const Image& img, int x0, int y0, int x1, int y1, Rgba bg) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (img.Contains(x, y) && !Near(img.At(x, y), bg)) ++n;
  return n;
}

class DrawTest : public ::testing::Test {
 public:
  DrawTest() {
    engine.RegisterScene("Scene Test", {});
    engine.LoadScene("Scene Test");
  }
  Scene& scene() { return *engine.scene(); }
  void Load(std::string_view json) { LoadLayoutText(scene(), json, "test.json"); }
  // Runs one frame (so Start and grids settle) and draws at w x h.
  Image Draw(int w = 960, int h = 540, DrawerOptions options = {}) {
    engine.RunFrames(1);
    canvas = std::make_unique<OffscreenCanvas>(w, h, &world.log(), std::move(options));
    canvas->Draw(scene());
    return canvas->ReadPixels();
  }
  // Saves a picture for a person to look at, when MURKHOLD_SHOT_DIR names a folder.
  static void Keep(const Image& img, const std::string& name) {
    if (const char* dir = std::getenv("MURKHOLD_SHOT_DIR"); dir && *dir)
      SavePng(img, std::filesystem::path(dir) / (name + ".png"));
  }

  World world{WorldOptions{.deviceId = "test-device", .seed = 1, .inMemoryPreferences = true}};
  Engine engine{world};
  std::unique_ptr<OffscreenCanvas> canvas;
  static constexpr Rgba kBackground{14, 12, 20, 255};
};

}  // namespace mk::sdltest
