// Frame time of a busy stage with the software renderer at 1920x1080: a field of tiles with
// map objects and the walking character under the HUD and an open inventory panel. One frame
// is the engine's update and the full draw; the HUD's counters change every frame, so a label
// is laid out and rendered anew each time, as in play.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "engine/format.h"
#include "engine/numeric.h"
#include "engine/physics/tile_map.h"
#include "engine/scene/camera.h"
#include "engine/scene/camera_follow.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene.h"
#include "engine/sdl/screenshot.h"
#include "engine/ui/layout.h"
#include "engine/ui/widgets.h"
#include "engine/world.h"

namespace mk {
namespace {

// Walks back and forth so the camera moves and the character's frame changes.
class Walker : public Cloneable<Walker> {
 public:
  Sprite* sprite = nullptr;
  Label* counter = nullptr;
  void Update(float dt) override {
    t_ += dt;
    const float x = 20 + 12 * std::sin(t_ * 0.5f);
    object().SetLocalPosition({x, -15 + 4 * std::cos(t_ * 0.3f), 0});
    const int frame = FloatToInt32(t_ * 8) % 4;
    sprite->spriteName = std::string("Cat_right_") + std::to_string(frame);
    counter->SetText(Format("[ffcd00]G[-] {0:N0}", 1234567 + static_cast<int64_t>(t_ * 600)));
  }

 private:
  float t_ = 0;
};

struct BusyStage {
  BusyStage() {
    engine.RegisterScene("Scene Stage Town", {});
    engine.LoadScene("Scene Stage Town");
    Scene& s = *engine.scene();

    SceneObject& map = s.CreateObject("Tile Map");
    auto& layer = map.AddComponent<TileMapLayer>();
    layer.map = TileMap(48, 32);
    layer.tileset = "town";
    for (int r = 0; r < 32; ++r)
      for (int c = 0; c < 48; ++c) {
        const bool wall = r == 0 || c == 0 || r == 31 || c == 47;
        layer.map.SetTile({c, r}, wall ? 3 : (r * 7 + c * 3) % 3, wall);
      }
    const std::array<const char*, 6> people = {"npc_artisan",  "npc_hunter",   "npc_exchange",
                                               "npc_murkhold", "npc_assassin", "Knight_down_0"};
    for (int i = 0; i < 30; ++i) {
      SceneObject& o = s.CreateObject("NPC " + std::to_string(i));
      o.SetLocalPosition(
          {3.5f + static_cast<float>(i % 10) * 4, -3.5f - static_cast<float>(i / 10) * 9, 0});
      auto& sp = o.AddComponent<Sprite>();
      sp.spriteName = people[static_cast<size_t>(i) % people.size()];
      sp.size = {1, 1};
    }
    auto hero = s.NewDetached("Character");
    auto& heroSprite = hero->AddComponent<Sprite>();
    heroSprite.size = {1, 1};
    heroSprite.spriteName = "Cat_down_0";
    auto& walker = hero->AddComponent<Walker>();
    walker.sprite = &heroSprite;
    SceneObject& heroObj = s.Attach(std::move(hero));

    SceneObject& cam = s.CreateObject("Main Camera");
    cam.AddComponent<Camera>();
    cam.AddComponent<CameraFollow>().target = heroObj.ref();

    std::ifstream in(std::string(MURKHOLD_SOURCE_DIR) + "/tests/sdl/data/hud_scene.json");
    LoadLayoutText(s, std::string(std::istreambuf_iterator<char>(in), {}), "hud_scene.json");
    walker.counter = s.Find("Label Gold")->GetComponent<Label>();

    DrawerOptions o;
    o.tileSprite = [](const std::string& tileset, int32_t id) {
      static const std::array<const char*, 4> kinds = {"grass", "path", "flowers", "wall"};
      return "tile_" + tileset + "_" + kinds[static_cast<size_t>(id) % kinds.size()];
    };
    canvas = std::make_unique<OffscreenCanvas>(1920, 1080, &world.log(), o);
    engine.RunFrames(2);
    canvas->Draw(s);  // every texture made once before timing
  }

  World world{WorldOptions{.deviceId = "bench", .seed = 1, .inMemoryPreferences = true}};
  Engine engine{world};
  std::unique_ptr<OffscreenCanvas> canvas;
};

void BM_BusyFrame(benchmark::State& state) {
  BusyStage stage;
  for (auto _ : state) {
    stage.engine.RunFrame(stage.engine.frameSeconds());
    stage.canvas->Draw(*stage.engine.scene());
  }
  const DrawStats& d = stage.canvas->drawer().lastStats();
  state.counters["tiles"] = d.tiles;
  state.counters["sprites"] = d.sprites;
  state.counters["labels"] = d.labels;
}
BENCHMARK(BM_BusyFrame)->Unit(benchmark::kMillisecond);

// The same frame with the inventory closed: the field shows through.
void BM_BusyFrameNoPanel(benchmark::State& state) {
  BusyStage stage;
  stage.engine.scene()->Find("Panel Inventory")->SetActive(false);
  stage.engine.scene()->Find("Panel Shadow")->SetActive(false);
  for (auto _ : state) {
    stage.engine.RunFrame(stage.engine.frameSeconds());
    stage.canvas->Draw(*stage.engine.scene());
  }
}
BENCHMARK(BM_BusyFrameNoPanel)->Unit(benchmark::kMillisecond);

// The engine's update alone, for the share of drawing.
void BM_BusyUpdateOnly(benchmark::State& state) {
  BusyStage stage;
  for (auto _ : state) stage.engine.RunFrame(stage.engine.frameSeconds());
}
BENCHMARK(BM_BusyUpdateOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace mk
