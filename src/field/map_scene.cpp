/*
 * Turns a parsed stage map into scene objects. A detached root collects the tile layer, then the
 * areas, then the points, and the finished tree joins the scene in one last step. The returned
 * pointers only refer to the objects; the scene tree owns them.
 */
#include "field/map_scene.h"

#include "engine/physics/physics2d.h"
#include "engine/scene/scene_object.h"

namespace mk {

BuiltStageMap BuildStageMap(Scene& scene, const StageMap& map, const MapBuildHooks& hooks,
                            SceneObject* parent) {
  BuiltStageMap built;
  std::unique_ptr<SceneObject> root = scene.NewDetached("Stage Map");

  // Children are made as detached trees and handed to the root before it is attached.
  auto addChild = [&](std::string name) -> SceneObject& {
    std::unique_ptr<SceneObject> child = scene.NewDetached(std::move(name));
    // Taken before the move, which leaves `child` null; the caller still needs the object to add
    // components.
    SceneObject& ref = *child;
    scene.Attach(std::move(child), root.get());
    return ref;
  };

  SceneObject& tiles = addChild("Tile Map");
  built.layer = &tiles.AddComponent<TileMapLayer>();
  built.layer->map = map.tiles;
  built.layer->tileset = map.tileset;

  for (const MapArea& a : map.areas) {
    SceneObject& o = addChild(a.name);
    Vec2 c = a.center();
    o.SetLocalPosition({c.x, c.y, 0});
    auto& col = o.AddComponent<Collider2D>();
    col.shape = ColliderShape::Box;
    col.size = {a.rect.Width(), a.rect.Height()};
    col.isTrigger = true;
    // Done before the hook, so `onArea` meets a hidden area already inactive.
    if (a.hidden) o.SetActive(false);
    if (hooks.onArea) hooks.onArea(o, a);
    built.areas.push_back(&o);
  }
  for (const MapPoint& p : map.points) {
    SceneObject& o = addChild(p.name);
    o.SetLocalPosition({p.position.x, p.position.y, 0});
    if (hooks.onPoint) hooks.onPoint(o, p);
    built.points.push_back(&o);
  }
  built.root = &scene.Attach(std::move(root), parent);
  return built;
}

}  // namespace mk
