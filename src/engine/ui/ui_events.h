#pragma once
// Widget queries (draw order, hit testing) and the delivery of pointer events to widgets.
// The engine feeds this frame's touches and mouse to Process at the start of each frame; a
// harness can also tap an object directly.
#include <vector>

#include "engine/scene/math.h"
#include "engine/scene/scene_object.h"

namespace mk {

class Input;
class Scene;
class Widget;

class UiEvents {
 public:
  // Every active, enabled widget of the scene, bottom first (panel depth, depth, tree order).
  static std::vector<Widget*> CollectWidgets(Scene& scene);
  // The top-most hit target whose rect holds `point` (design frame), or nullptr.
  static Widget* HitTest(Scene& scene, Vec2 point);

  // What a tap on `o` does: press, release, click. False (nothing sent) when the object is
  // not active or carries no hit target that takes taps (no button, or a disabled one).
  static bool Tap(SceneObject& o);
  static bool CanTap(const SceneObject& o);
  static void SendPress(SceneObject& o, bool pressed);
  static void SendClick(SceneObject& o);

  // Pointers by id (touch finger ids; the mouse is -1).
  void PointerDown(Scene& scene, int id, Vec2 point);
  void PointerMove(Scene& scene, int id, Vec2 point);
  void PointerUp(Scene& scene, int id, Vec2 point);
  // This frame's touches and left mouse button.
  void Process(Scene& scene, const Input& input);
  // Forgets pressed pointers (scene switch).
  void Reset() { pressed_.clear(); }

 private:
  struct Pressed {
    int id;
    ObjectRef target;
    Vec2 pressPos, lastPos;
  };
  std::vector<Pressed> pressed_;
};

}  // namespace mk
