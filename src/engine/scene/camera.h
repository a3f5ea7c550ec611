#pragma once
// The field camera: turns design-frame points (where touches land) into world points (map
// units) and back. The camera's object position is the world point at the screen centre.
#include <cstdint>

#include "engine/scene/component.h"
#include "engine/scene/math.h"
#include "engine/scene/scene_object.h"

namespace mk {

class Camera : public Cloneable<Camera> {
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

  // Counts cameras waking, enabling, disabling and going: a drawer that found a scene's camera
  // need not look for it again while this stays the same.
  static uint64_t changes() { return changes_; }
  void Awake() override { ++changes_; }
  void OnEnable() override { ++changes_; }
  void OnDisable() override { ++changes_; }
  void OnDestroy() override { ++changes_; }

 private:
  static inline uint64_t changes_ = 0;
};

}  // namespace mk
