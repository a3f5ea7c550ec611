#pragma once
// The field of a stage scene: the stage's map with its trigger areas, the walking character and
// the camera that follows it.
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "engine/scene/component.h"
#include "engine/scene/math.h"
#include "engine/ui/layout.h"

namespace mk {

class Random;
class Scene;
class SceneObject;
struct MapPoint;
struct StageMap;

// Component types of the field that layouts may place.
void AddFieldComponents(LayoutOptions& options);

// On the map's root: what the field built from the stage map.
class FieldMap : public Component {
 public:
  int32_t stage = 0;
  SceneObject* boss = nullptr;  // the stage boss the start-up places or reveals
};

// What a named map point carries: a ground ruby or coin (picture, trigger area, tag "LandItem")
// or a chest spawner; other points stay bare.
void DressMapPoint(Scene& scene, SceneObject& o, const MapPoint& p);

// The walk look of a look index: 0-3 the four characters, 4-7 awakened, 8 and 9 the curse forms,
// 10-18 the skins.
std::string_view CharacterLookName(int32_t lookIdx);

// The map of assets/maps/stage_<n>.map, a "Character" standing at the stage's start and a
// "Main Camera" following it; returns the character. A map that cannot be read is logged and
// left out (the character still exists).
SceneObject* BuildField(Scene& scene, const std::filesystem::path& assetsDir, int32_t stage);

// Where the character stands when `stage` starts after `prevStage`: the arrival point, a random
// corner (the map's own, else the usual four) or, for a stage that keeps the scene's placement, the
// stage's first arrival point.
Vec2 StageStartPoint(const StageMap& map, int32_t stage, int32_t prevStage, Random& random);

}  // namespace mk
