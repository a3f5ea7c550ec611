#pragma once
// Keeps the field camera on a target (the walking character) without showing anything beyond the
// edges of the map: the view's centre is clamped so the view stays inside the map, and a map
// smaller than the view is centred. Put it on the object that carries the Camera.
#include "engine/physics/tile_map.h"
#include "engine/scene/camera.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

namespace mk {

class CameraFollow : public Cloneable<CameraFollow> {
 public:
  ObjectRef target;
  // The map to stay inside; nullptr: the first tile map layer of the scene, found at Start.
  TileMapLayer* bounds = nullptr;
  // How far (map units) the view may reach past the map's edges: enough that a character
  // standing in a corner is not left under the screen's corner controls.
  Vec2 margin{0, 0};
  // Width over height of the view; the front end sets the window's.
  float viewAspect = 16.0f / 9.0f;

  void Start() override;
  // Late in the frame, after the target moved; the renderer applies it again before drawing.
  void Update(float) override { Apply(); }
  void Apply();
  void OnCloned(const CloneMap& map) override;

  // The camera centre for a target point, inside the map's rect (y up).
  static Vec2 Clamp(Vec2 wanted, Vec2 halfView, const Rect& map, Vec2 margin = {0, 0});
  static Rect MapRect(const TileMap& map);
};

}  // namespace mk
