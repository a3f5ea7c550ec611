#pragma once
// A named node of a scene: tag, active flag, local transform (position, scale, rotation about
// the view axis), children and components. Objects are made and owned by their Scene.
//
// Transform: a child's world position is its parent's world position plus the parent's world
// scale times the child's local position (component-wise); scales multiply; rotations add and
// do not turn the children's positions (the game has no rotated hierarchies).
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/type_cast.h"

namespace mk {

class SceneObject;

// A reference that becomes empty when the object is destroyed (or marked for destruction).
class ObjectRef {
 public:
  ObjectRef() = default;
  explicit ObjectRef(SceneObject* o);
  SceneObject* get() const;
  SceneObject* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }

 private:
  std::weak_ptr<SceneObject*> p_;
};

class SceneObject {
 public:
  ~SceneObject();
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  Scene& scene() const { return *scene_; }

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }

  // Own flag, and the effective one (own flag and every ancestor's, inside the scene).
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  // Destroy() was called; the object goes away at the end of the frame.
  bool pendingDestroy() const { return pendingDestroy_; }
  // A template (or part of one): never active, only copied.
  bool isTemplate() const;

  // ---- transform ----
  Vec3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 p) { localPosition_ = p; }
  Vec3 localScale() const { return localScale_; }
  void SetLocalScale(Vec3 s) { localScale_ = s; }
  float localRotation() const { return localRotation_; }  // degrees
  void SetLocalRotation(float degrees) { localRotation_ = degrees; }
  Vec3 position() const;  // world
  void SetPosition(Vec3 world);
  Vec3 worldScale() const;
  float rotation() const;
  void Translate(Vec3 d) { localPosition_ = localPosition_ + d; }

  // ---- hierarchy ----
  SceneObject* parent() const { return parent_; }
  size_t childCount() const { return children_.size(); }
  SceneObject& child(size_t i) const { return *children_[i]; }
  // Moves the object under `parent` (nullptr: a root of the scene). By default the local
  // coordinates stay as they are; with keepWorldPosition the world position stays instead.
  // Refused (false) when parent is the object itself or one of its descendants.
  bool SetParent(SceneObject* parent, bool keepWorldPosition = false);
  bool IsChildOf(const SceneObject& ancestor) const;
  size_t siblingIndex() const;
  // First descendant (depth first, this object excluded) named exactly `name`, active or not.
  SceneObject* Find(std::string_view name) const;
  // First direct child named `name`.
  SceneObject* FindChild(std::string_view name) const;

  // ---- components ----
  template <class T, class... A>
  T& AddComponent(A&&... args) {
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T& ref = *c;
    AttachComponent(std::move(c));
    return ref;
  }
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* p = CachedCast<T>(c.get())) return p;
    return nullptr;
  }
  // fn(T*) for each of its components that is a T, in order, with nothing allocated.
  template <class T, class F>
  void ForEachComponent(F&& fn) const {
    for (auto& c : components_)
      if (auto* p = CachedCast<T>(c.get())) fn(p);
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    ForEachComponent<T>([&](T* p) { out.push_back(p); });
    return out;
  }
  // This object first, then its descendants depth first.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_ && !isTemplate()) return nullptr;
    if (auto* p = GetComponent<T>()) return p;
    for (auto& ch : children_)
      if (auto* p = ch->GetComponentInChildren<T>(includeInactive)) return p;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  // This object first, then its ancestors.
  template <class T>
  T* GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent_)
      if (auto* p = o->GetComponent<T>()) return p;
    return nullptr;
  }
  size_t componentCount() const { return components_.size(); }
  Component& component(size_t i) const { return *components_[i]; }

  // Calls fn(Component&) on every active and enabled component, in order.
  template <class F>
  void ForEachLiveComponent(F&& fn) {
    for (size_t i = 0; i < components_.size(); ++i)
      if (components_[i]->isActiveAndEnabled()) fn(*components_[i]);
  }

  // Marks the object and its subtree for destruction at the end of the frame. Its timers,
  // sequences and tweens stop at once; finds no longer see it.
  void Destroy();

  // Timers and sequences owned by this object (see Component::Delay).
  TimerHandle Delay(double seconds, std::function<void()> fn, TimeKind kind = TimeKind::Game);
  TimerHandle Repeat(double firstDelay, double period, std::function<void()> fn,
                     TimeKind kind = TimeKind::Game);
  // Refused (empty handle) while the object is inactive: a sequence lives while its object is
  // active and ends when it is deactivated or destroyed.
  SequenceHandle StartSequence(Sequence seq);
  void StopSequences();

  ObjectRef ref() { return ObjectRef(this); }

 private:
  friend class Scene;
  friend class ObjectRef;
  SceneObject(Scene& scene, std::string name);

  void AttachComponent(std::unique_ptr<Component> c);
  void MarkPending();
  void UpdateActiveInHierarchy();
  std::vector<std::unique_ptr<SceneObject>>& Siblings();
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_ && !isTemplate()) return;
    ForEachComponent<T>([&](T* p) { out.push_back(p); });
    for (auto& ch : children_) ch->CollectInChildren<T>(out, includeInactive);
  }

  Scene* scene_;
  std::string name_;
  std::string tag_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool pendingDestroy_ = false;
  bool dying_ = false;
  // For a root: it hangs in the scene's live tree (false while detached or a template).
  bool inTree_ = false;
  bool template_ = false;
  Vec3 localPosition_;
  Vec3 localScale_{1, 1, 1};
  float localRotation_ = 0;
  SceneObject* parent_ = nullptr;
  std::vector<std::unique_ptr<SceneObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  std::shared_ptr<SceneObject*> self_;
};

}  // namespace mk
