#pragma once
// Puts a stage map into a scene: the tile layer the renderer draws and the movement checks
// against, one trigger object per map area (named as the map names it, a box trigger
// collider of the area's size at its centre) and one object per named point. Components the
// field adds to map objects (patrol, tutorial arrows, ground pickups) are attached through
// the hooks, which see the map entry each object was made from.
#include <functional>
#include <vector>

#include "engine/physics/tile_map.h"
#include "engine/scene/scene.h"
#include "field/map_stage_map.h"

namespace mk {

struct MapBuildHooks {
  std::function<void(SceneObject&, const MapArea&)> onArea;
  std::function<void(SceneObject&, const MapPoint&)> onPoint;
};

struct BuiltStageMap {
  SceneObject* root = nullptr;       // "Stage Map"
  TileMapLayer* layer = nullptr;     // on the child "Tile Map"
  std::vector<SceneObject*> areas;   // in the order of the map's areas
  std::vector<SceneObject*> points;  // in the order of the map's points
};

// The map's objects under one root, at the map's own coordinates (root at the origin).
// Hidden areas start inactive. The hooks run before the tree is attached, so the objects'
// components wake up with the whole map in place.
BuiltStageMap BuildStageMap(Scene& scene, const StageMap& map, const MapBuildHooks& hooks = {},
                            SceneObject* parent = nullptr);

}  // namespace mk
