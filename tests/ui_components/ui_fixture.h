#pragma once
// A fresh world and engine on an empty scene, with the game's UI component types for layouts.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene.h"
#include "engine/ui/layout.h"
#include "engine/world.h"
#include "stage/ui/ui_components.h"

namespace mk::uitest {

class ProgressionTest : public ::testing::Test {
 public:
  ProgressionTest() {
    engine.RegisterScene("Scene A", {});
    engine.RegisterScene("Scene B", {});
    engine.LoadScene("Scene A");
    AddUiComponents(options);
  }
  Scene& scene() { return *engine.scene(); }
  Layout Load(const std::string& json) {
    return LoadLayoutText(scene(), json, "test.json", options);
  }
  SilentAudio& audio() { return static_cast<SilentAudio&>(engine.audio()); }
  // Whole frames of 1/60 s until `seconds` of game time have passed.
  void Run(double seconds) { engine.RunGameSeconds(seconds); }

  World world{WorldOptions{.deviceId = "test-device", .seed = 1, .inMemoryPreferences = true}};
  Engine engine{world};
  LayoutOptions options;
};

}  // namespace mk::uitest
