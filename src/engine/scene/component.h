#pragma once
// A component is one behaviour on a scene object. Derive from Component (or, to let the object
// be copied from a template, from Cloneable<YourType>) and override the notifications you need.
//
// Lifecycle of a component, all on the main thread:
//   Awake()            once, when its object is first active in the hierarchy (at once when
//                      added to an active object; for a layout or a copy, after the whole tree
//                      exists, so Awake may look at children)
//   OnEnable()         each time it becomes active and enabled (after Awake)
//   Start()            once, at the start of the first frame in which it is active and enabled
//   FixedUpdate(dt)    every fixed step (1/60 s of game time), before physics
//   Update(dt)         every frame, dt = the frame's game time
//   OnDisable()        each time it stops being active and enabled (also when it is destroyed
//                      or its scene is left)
//   OnDestroy()        once, when its object is destroyed or its scene is left (only if it woke)
// Physics, widget and application notifications are listed below. Notifications reach only
// components that are active and enabled.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>

#include "engine/scene/game_clock.h"
#include "engine/scene/math.h"
#include "engine/scene/scheduler.h"

namespace mk {

class CloneMap;
class Engine;
class Scene;
class SceneObject;
class World;
struct Collision2D;

// A pointer event delivered to the widget it started on (design-frame units).
struct PointerEvent {
  int pointerId = 0;
  Vec2 position;  // where the pointer is now
  Vec2 delta;     // movement since the last event
  Vec2 pressPosition;
};

class Component {
 public:
  Component() = default;
  virtual ~Component() = default;
  // A copy carries the settings only; it is attached to its new object by the scene.
  Component(const Component& o) : enabled_(o.enabled_) {}
  Component& operator=(const Component&) = delete;

  SceneObject& object() const { return *object_; }
  Scene& scene() const;
  Engine& engine() const;
  World& world() const;
  GameClock& time() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Its object is active in the hierarchy, it is enabled and OnEnable has been delivered.
  bool isActiveAndEnabled() const { return live_; }
  bool started() const { return started_; }

  // Timers and sequences owned by this component's object: they end when it is destroyed
  // (sequences also when it becomes inactive).
  TimerHandle Delay(double seconds, std::function<void()> fn, TimeKind kind = TimeKind::Game);
  TimerHandle Repeat(double firstDelay, double period, std::function<void()> fn,
                     TimeKind kind = TimeKind::Game);
  SequenceHandle StartSequence(Sequence seq);

  // ---- notifications, called by the engine ----
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate(float dt) {}
  virtual void Update(float dt) {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // Physics: the other object of a trigger overlap or a collision (physics/physics2d.h).
  virtual void OnTriggerEnter(SceneObject& other) {}
  virtual void OnTriggerExit(SceneObject& other) {}
  virtual void OnCollisionEnter(const Collision2D& collision) {}
  // Widgets: a pointer went down (true) or up (false) on this object, a click (press and
  // release on the same object), a drag of a pointer that went down on this object.
  virtual void OnPress(bool pressed) {}
  virtual void OnClick() {}
  virtual void OnDrag(const PointerEvent& e) {}
  // Application: paused (true) / resumed (false), and closing.
  virtual void OnApplicationPause(bool paused) {}
  virtual void OnApplicationQuit() {}

  // ---- copies ----
  // A fresh copy with the same settings (Cloneable<T> writes it); nullptr: cannot be copied.
  virtual std::unique_ptr<Component> Clone() const { return nullptr; }
  // Which per-frame callbacks the component has, so the scene visits only those that do.
  enum Callback : uint8_t { kUpdate = 1, kFixedUpdate = 2 };
  virtual uint8_t Callbacks() const { return kUpdate | kFixedUpdate; }
  // After a tree was copied: point references into the original tree at the copy's objects.
  virtual void OnCloned(const CloneMap& map) {}

  std::string TypeName() const;

 private:
  friend class SceneObject;
  friend class Scene;
  void NotifyHierarchy(bool active);

  SceneObject* object_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;
  bool dead_ = false;
};

// Counts the comings and goings of one kind of component (waking, enabling, disabling, going):
// code that found those of a scene need not look for them again while changes() stays the same.
// class Foo : public Cloneable<Foo, Counted<Foo>>.
template <class Kind>
class Counted : public Component {
 public:
  static uint64_t changes() { return changes_; }
  void Awake() override { ++changes_; }
  void OnEnable() override { ++changes_; }
  void OnDisable() override { ++changes_; }
  void OnDestroy() override { ++changes_; }

 private:
  static inline uint64_t changes_ = 0;
};

// Base for components that can be copied with their object: class Foo : public Cloneable<Foo>.
template <class Derived, class Base = Component>
class Cloneable : public Base {
 public:
  using Base::Base;
  std::unique_ptr<Component> Clone() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
  // A class that declares no Update of its own (nor any base between it and Component) still
  // names Component's: nothing to call each frame. A class derived further may have one.
  uint8_t Callbacks() const override {
    if (typeid(*this) != typeid(Derived)) return Component::kUpdate | Component::kFixedUpdate;
    using Tick = void (Component::*)(float);
    return (std::is_same_v<decltype(&Derived::Update), Tick> ? 0 : Component::kUpdate) |
           (std::is_same_v<decltype(&Derived::FixedUpdate), Tick> ? 0 : Component::kFixedUpdate);
  }
};

// The correspondence from an original tree to its copy, given to OnCloned.
class CloneMap {
 public:
  // The copy of an object of the original tree; any other object maps to itself.
  SceneObject* Map(SceneObject* original) const {
    auto it = objects_.find(original);
    return it == objects_.end() ? original : it->second;
  }
  template <class T>
  T* Map(T* original) const requires std::is_base_of_v<Component, T> {
    auto it = components_.find(original);
    return it == components_.end() ? original : static_cast<T*>(it->second);
  }

 private:
  friend class Scene;
  std::unordered_map<const SceneObject*, SceneObject*> objects_;
  std::unordered_map<const Component*, Component*> components_;
};

}  // namespace mk
