#include "field/field_scene.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/log.h"
#include "engine/random.h"
#include "engine/scene/camera.h"
#include "engine/scene/camera_follow.h"
#include "engine/scene/scene.h"
#include "engine/ui/widgets.h"
#include "engine/world.h"
#include "field/map_scene.h"
#include "field/map_stage_map.h"
#include "field/map_stages.h"
#include "records/qm_player_prefs.h"

namespace mk {
namespace {

// The walk look of a character index.
std::string_view CharacterLook(int32_t idx) {
  static constexpr std::array<std::string_view, 4> kLooks = {"Cat", "Knight", "Wizard", "Noble"};
  return idx >= 0 && idx < 4 ? kLooks[static_cast<size_t>(idx)] : kLooks[0];
}

}  // namespace

void AddFieldComponents(LayoutOptions& options) {}

Vec2 StageStartPoint(const StageMap& map, int32_t stage, int32_t prevStage, Random& random) {
  const StartPosition start = StartPositionFor(stage, prevStage);
  switch (start.rule) {
    case StartRule::Point:
      return start.point;
    case StartRule::Corner: {
      // The map's own corners when it names them.
      std::vector<Vec2> corners;
      for (const auto& c : map.corners)
        if (c) corners.push_back(*c);
      if (corners.empty())
        for (const Vec3& c : kStartCorners) corners.push_back(c.xy());
      const int32_t pick = random.RandInt(0, static_cast<int32_t>(corners.size()));
      return corners[static_cast<size_t>(pick)];
    }
    case StartRule::Keep:
      break;
  }
  // Where the scene puts a character that keeps its place: the stage's first arrival point.
  for (const StartArrival& a : StartArrivals())
    if (a.stage == stage && a.start.rule == StartRule::Point) return a.start.point;
  return StartPositionFor(kAnyStage, kAnyStage).point;
}

SceneObject* BuildField(Scene& scene, const std::filesystem::path& assetsDir, int32_t stage) {
  World& world = scene.world();
  const QmPlayerPrefs& prefs = world.Get<QmPlayerPrefs>();
  SceneObject& character = scene.CreateObject("Character");
  auto& look = character.AddComponent<Sprite>();
  look.spriteName = std::string(CharacterLook(prefs.CURRENT_CHAR_IDX)) + "_down_0";
  look.size = {1, 1};
  SceneObject& camera = scene.CreateObject("Main Camera");
  camera.AddComponent<Camera>();
  camera.AddComponent<CameraFollow>().target = character.ref();

  StageMap map;
  try {
    map = LoadStageMap(stage, assetsDir);
  } catch (const MapError& e) {
    world.log().Error(std::string("stage map: ") + e.what());
    return &character;
  }
  BuildStageMap(scene, map);
  const Vec2 at = StageStartPoint(map, stage, prefs.PREV_STAGE_IDX, world.random());
  character.SetLocalPosition({at.x, at.y, 0});
  return &character;
}

}  // namespace mk
