/*
 * Reuses copies of objects that carry a RecyclableObject. PoolUtil::Instantiate sends those to a
 * pool per original, found through table_, and copies others directly. Destroy only deactivates a
 * recyclable copy, and being inactive is what marks it as free for NextObject.
 */
#include "engine/ui/pool_util.h"

#include "engine/scene/scene.h"

namespace mk {

// Runs once per object, so IRecycle components added after the first call are not notified.
void RecyclableObject::Collect() {
  if (collected_) return;
  collected_ = true;
  for (size_t i = 0; i < object().componentCount(); ++i) {
    if (auto* r = dynamic_cast<IRecycle*>(&object().component(i))) recycles_.push_back(r);
  }
}

void RecyclableObject::Restart() {
  // The object is active before its components hear of the restart; Shutdown likewise deactivates
  // it first.
  object().SetActive(true);
  Collect();
  for (IRecycle* r : recycles_) r->Restart();
}

void RecyclableObject::Shutdown() {
  object().SetActive(false);
  Collect();
  for (IRecycle* r : recycles_) r->Shutdown();
}

SceneObject& MyObjectPool::NextObject(Vec3 position) {
  // References to destroyed copies must go first, since the loop below dereferences each one it
  // visits.
  std::erase_if(poolInstances, [](const ObjectRef& r) { return !r; });
  SceneObject* taken = nullptr;
  for (auto it = poolInstances.rbegin(); it != poolInstances.rend(); ++it) {
    if (!(*it)->activeSelf()) {
      taken = it->get();
      break;
    }
  }
  if (taken) {
    taken->SetLocalPosition(position);
  } else {
    taken = &scene().Instantiate(*original, position, &object());
    poolInstances.push_back(taken->ref());
  }
  if (auto* r = taken->GetComponent<RecyclableObject>()) {
    r->Restart();
  } else {
    taken->SetActive(true);
  }
  return *taken;
}

MyObjectPool* PoolUtil::PoolOf(const SceneObject& original) {
  auto it = table_.find(&original);
  if (it == table_.end()) return nullptr;
  SceneObject* holder = it->second.get();
  // The holder reference is empty once the holder has been destroyed, and the stale entry is then
  // erased below.
  MyObjectPool* pool = holder ? holder->GetComponent<MyObjectPool>() : nullptr;
  // A holder of a scene that has been left, or one that now serves another object that happens to
  // sit at the same address, is no pool of this template.
  if (!pool || pool->original != &original || &holder->scene() != &original.scene()) {
    table_.erase(it);
    return nullptr;
  }
  return pool;
}

SceneObject& PoolUtil::Instantiate(const SceneObject& original, Vec3 position) {
  if (!original.GetComponent<RecyclableObject>()) {
    return original.scene().Instantiate(original, position);
  }
  MyObjectPool* pool = PoolOf(original);
  if (!pool) {
    SceneObject& holder = original.scene().CreateObject(original.name() + "MyObjectPool");
    pool = &holder.AddComponent<MyObjectPool>();
    pool->original = &original;
    // Stored as a reference, not a pointer, so PoolOf can notice that the holder is gone.
    table_[&original] = holder.ref();
  }
  return pool->NextObject(position);
}

void PoolUtil::Destroy(SceneObject& object) {
  if (auto* r = object.GetComponent<RecyclableObject>()) {
    r->Shutdown();
  } else {
    object.Destroy();
  }
}

}  // namespace mk
