#pragma once
// Reuse of effect and icon objects. A template that carries RecyclableObject is served by a pool of
// copies; any other template is copied on every spawn and destroyed on removal.
//
// The table of pools lives in the World (world.Get<PoolUtil>()), while a pool's holder object and
// its copies belong to the scene they were made in. An entry is therefore only good while that
// scene is loaded: the game empties the table whenever a scene is loaded, and a spawn also checks
// that the holder it finds is still alive and in the template's scene.
#include <unordered_map>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/math.h"
#include "engine/scene/scene_object.h"

namespace mk {

class World;

// A component of a pooled object that wants to hear when its object is handed out again or put
// back.
class IRecycle {
 public:
  virtual ~IRecycle() = default;
  virtual void Restart() = 0;
  virtual void Shutdown() = 0;
};

// Marks a template as poolable (and its copies as pooled).
class RecyclableObject : public Cloneable<RecyclableObject> {
 public:
  RecyclableObject() = default;
  // A copy collects its own object's components, never the original's.
  RecyclableObject(const RecyclableObject& o) : Cloneable<RecyclableObject>(o) {}

  void Awake() override { Collect(); }
  // Activates the object, then Restart() on each IRecycle component in component order.
  void Restart();
  // Deactivates the object, then Shutdown() on each IRecycle component.
  void Shutdown();

 private:
  void Collect();
  std::vector<IRecycle*> recycles_;
  bool collected_ = false;
};

// One per template, on its holder object: the copies it made, in creation order.
class MyObjectPool : public Component {
 public:
  const SceneObject* original = nullptr;
  std::vector<ObjectRef> poolInstances;

  // The last inactive copy (or a new one under the holder), moved to `position` and restarted.
  SceneObject& NextObject(Vec3 position);
  SceneObject& NextObject(float x, float y, float z) { return NextObject({x, y, z}); }
};

class PoolUtil {
 public:
  explicit PoolUtil(World&) {}

  // A pooled copy for a recyclable template, a plain copy for any other; at the local position (x,
  // y, z).
  SceneObject& Instantiate(const SceneObject& original, Vec3 position);
  SceneObject& Instantiate(const SceneObject& original, float x, float y, float z) {
    return Instantiate(original, {x, y, z});
  }
  // Puts a pooled object back (inactive, kept for reuse); destroys any other.
  void Destroy(SceneObject& object);
  // Forgets every pool.
  void InitPools() { table_.clear(); }

  // The live pool of a template, or nullptr.
  MyObjectPool* PoolOf(const SceneObject& original);
  size_t poolCount() const { return table_.size(); }

 private:
  std::unordered_map<const SceneObject*, ObjectRef> table_;  // template -> holder
};

}  // namespace mk
