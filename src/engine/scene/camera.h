#pragma once
// The field camera: turns design-frame points (where touches land) into world points (map
// units) and back. The camera's object position is the world point at the screen centre.
#include "engine/scene/component.h"
#include "engine/scene/math.h"
#include "engine/scene/scene_object.h"

namespace mk {

// Counted: a drawer keeps the camera it found until cameras come or go.
class Camera : public Cloneable<Camera, Counted<Camera>> {
 public:
  float orthographicSize = 5;  // half the view height, in world units
  float designHeight = 1080;

  // World units per design unit.
  float Scale() const { return orthographicSize / (designHeight * 0.5f); }
  Vec2 ScreenToWorld(Vec2 design) const { return object().position().xy() + design * Scale(); }
  Vec2 WorldToScreen(Vec2 world) const {
    const float k = Scale();
    return k != 0 ? (world - object().position().xy()) * (1 / k) : Vec2{};
  }
};

}  // namespace mk
