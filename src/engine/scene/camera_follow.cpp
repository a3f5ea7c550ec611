/*
 * Places the camera's object over its target whenever Apply runs, keeping the view within the map
 * rectangle widened by margin. Start looks for a map layer if none was given, then applies at
 * once.
 */
#include "engine/scene/camera_follow.h"

#include "engine/scene/scene.h"

namespace mk {

void CameraFollow::Start() {
  if (!bounds) bounds = scene().FindComponent<TileMapLayer>();
  Apply();
}

void CameraFollow::OnCloned(const CloneMap& map) {
  // Map returns pointers it does not know unchanged, so a layer outside the copied tree stays
  // shared.
  bounds = map.Map(bounds);
  if (SceneObject* t = target.get()) target = ObjectRef(map.Map(t));
}

Rect CameraFollow::MapRect(const TileMap& map) {
  const Vec2 o = map.origin();
  const float w = static_cast<float>(map.width()) * map.tileSize();
  const float h = static_cast<float>(map.height()) * map.tileSize();
  return {o.x, o.y - h, o.x + w, o.y};
}

Vec2 CameraFollow::Clamp(Vec2 wanted, Vec2 halfView, const Rect& rect, Vec2 margin) {
  const Rect map{rect.left - margin.x, rect.bottom - margin.y, rect.right + margin.x,
                 rect.top + margin.y};
  auto axis = [](float v, float half, float lo, float hi) {
    // Centres when the view is at least as wide as the range, where the limits would cross.
    // Otherwise, for 0 to 20 and half 5, 2 becomes 5 and 18 becomes 15.
    if (hi - lo <= 2 * half) return (lo + hi) * 0.5f;
    return v < lo + half ? lo + half : (v > hi - half ? hi - half : v);
  };
  return {axis(wanted.x, halfView.x, map.left, map.right),
          axis(wanted.y, halfView.y, map.bottom, map.top)};
}

void CameraFollow::Apply() {
  Camera* cam = object().GetComponent<Camera>();
  SceneObject* t = target.get();
  if (!cam || !t) return;
  Vec2 centre = t->position().xy();
  if (bounds && bounds->map.width() > 0 && bounds->map.height() > 0) {
    const float halfH = cam->orthographicSize;
    centre = Clamp(centre, {halfH * viewAspect, halfH}, MapRect(bounds->map), margin);
  }
  object().SetPosition({centre.x, centre.y, object().position().z});
}

}  // namespace mk
