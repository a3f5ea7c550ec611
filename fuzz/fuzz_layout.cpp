// The layout loader: any file builds a scene or is refused with a LayoutError, never a crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/scene/engine.h"
#include "engine/scene/scene.h"
#include "engine/ui/layout.h"
#include "engine/world.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static mk::World world(mk::WorldOptions{
      .dataDir = "/murkhold-fuzz", .deviceId = "fuzz", .seed = 1, .inMemoryPreferences = true});
  static mk::Engine engine(world);
  static bool registered = false;
  if (!registered) {
    engine.RegisterScene("Scene Fuzz", {});
    registered = true;
  }
  engine.LoadScene("Scene Fuzz");  // a fresh scene for every file
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    mk::LoadLayoutText(*engine.scene(), text, "ui/fuzz.json");
    engine.RunFrame(1.0 / 60);  // the built tree wakes, starts and is drawn once
  } catch (const mk::LayoutError&) {
  }
  return 0;
}
