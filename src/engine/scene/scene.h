#pragma once
// A scene: a name, the trees of scene objects it owns, the templates it can copy, and the
// services that live and die with it (scheduler, tweens, physics). The Engine builds one
// scene at a time and runs its frames; leaving a scene ends everything it holds.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/scene_object.h"
#include "engine/scene/scheduler.h"

namespace mk {

class Engine;
class Physics2D;
class TweenRunner;
class World;

// Whether finds look at inactive objects too.
enum class Search { All, ActiveOnly };

class Scene {
 public:
  Scene(Engine& engine, std::string name);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  // Tells scenes apart: a new scene may take the address of one that went.
  uint64_t serial() const { return serial_; }
  // Changes whenever a component starts or stops being active and enabled, or objects are added,
  // moved, or marked to go: what was found in a walk of the live tree holds while it stays.
  uint64_t treeChanges() const { return treeChanges_; }
  void NoteTreeChange() { ++treeChanges_; }
  Engine& engine() const { return engine_; }
  World& world() const;
  GameClock& time() const;
  Scheduler& scheduler() { return scheduler_; }
  TweenRunner& tweens() { return *tweens_; }
  Physics2D& physics() { return *physics_; }

  // ---- making objects ----
  // A new active object, a root or a child of `parent`, notified at once.
  SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
  // A tree under construction: add children and components freely, then Attach it; the
  // notifications (Awake, OnEnable) come when it is attached, with the whole tree in place.
  std::unique_ptr<SceneObject> NewDetached(std::string name);
  SceneObject& Attach(std::unique_ptr<SceneObject> tree, SceneObject* parent = nullptr);
  // Templates are kept apart from the live tree: never active, never found by Find, only
  // copied. FindTemplate looks them up by exact name.
  SceneObject& AddTemplate(std::unique_ptr<SceneObject> tree);
  SceneObject* FindTemplate(std::string_view name) const;
  // A copy of `original` (a template or a live object) with all its children and components,
  // named original's name + "(Clone)" (children keep their names), under `parent`. Throws
  // std::logic_error when a component cannot be copied.
  SceneObject& Instantiate(const SceneObject& original, SceneObject* parent = nullptr);
  SceneObject& Instantiate(const SceneObject& original, Vec3 localPosition,
                           SceneObject* parent = nullptr);

  // ---- finding (the start-up path only: per-frame code keeps what it found) ----
  // First object named exactly `name`, depth first over the roots in order.
  SceneObject* Find(std::string_view name, Search search = Search::All) const;
  SceneObject* FindWithTag(std::string_view tag, Search search = Search::All) const;
  std::vector<SceneObject*> FindAllWithTag(std::string_view tag, Search search = Search::All) const;
  template <class T>
  T* FindComponent(Search search = Search::All) const {
    T* found = nullptr;
    Visit(search, [&](SceneObject& o) {
      if (!found) found = o.GetComponent<T>();
      return found == nullptr;
    });
    return found;
  }
  template <class T>
  std::vector<T*> FindComponents(Search search = Search::All) const {
    std::vector<T*> out;
    Visit(search, [&](SceneObject& o) {
      o.ForEachComponent<T>([&](T* c) { out.push_back(c); });
      return true;
    });
    return out;
  }
  // Depth-first walk over the live tree (objects pending destruction excluded); fn returns
  // false to stop.
  template <class F>
  void Visit(Search search, F&& fn) const {
    for (auto& r : roots_)
      if (!VisitTree(*r, search, fn)) return;
  }
  size_t rootCount() const { return roots_.size(); }
  SceneObject& root(size_t i) const { return *roots_[i]; }

  void Destroy(SceneObject& o) { o.Destroy(); }

  // Timers and sequences owned by the scene itself: they end when the scene is left.
  TimerHandle Delay(double seconds, std::function<void()> fn, TimeKind kind = TimeKind::Game);
  TimerHandle Repeat(double firstDelay, double period, std::function<void()> fn,
                     TimeKind kind = TimeKind::Game);
  SequenceHandle StartSequence(Sequence seq);

  // ---- driven by the engine ----
  void RunStarts();
  void RunFixedStep(float dt);
  void RunUpdate(float dt);
  // Destroys the objects marked for destruction: OnDisable, OnDestroy, then freed.
  void FlushDestroyed();
  // Calls fn(Component&) on every active and enabled component.
  template <class F>
  void ForEachLiveComponent(F&& fn) {
    for (size_t i = 0; i < components_.size(); ++i) {
      Component* c = components_[i];
      if (c && c->isActiveAndEnabled() && !c->object().pendingDestroy()) fn(*c);
    }
  }
  // Leaves the scene: every object is deactivated and destroyed, every timer, sequence and
  // tween ends. The scene is empty afterwards.
  void Unload();

 private:
  friend class SceneObject;
  friend class Component;

  template <class F>
  static bool VisitTree(SceneObject& o, Search search, F& fn) {
    if (o.pendingDestroy_) return true;
    if (search == Search::ActiveOnly && !o.activeInHierarchy_) return true;
    if (!fn(o)) return false;
    for (size_t i = 0; i < o.children_.size(); ++i)
      if (!VisitTree(*o.children_[i], search, fn)) return false;
    return true;
  }

  void Register(Component* c) {
    components_.push_back(c);
    const uint8_t callbacks = c->Callbacks();
    if (callbacks & Component::kUpdate) updaters_.push_back(c);
    if (callbacks & Component::kFixedUpdate) fixedUpdaters_.push_back(c);
  }
  void Unregister(Component* c) {
    std::erase(components_, c);
    std::erase(updaters_, c);
    std::erase(fixedUpdaters_, c);
    std::erase(pendingStart_, c);
  }
  void QueueStart(Component* c) { pendingStart_.push_back(c); }
  void QueueDestroy(SceneObject& o) { destroyQueue_.push_back(o.self_); }
  void StopOwned(SceneObject& o);  // timers, sequences, tweens of o's subtree
  void DestroyNow(SceneObject& o);
  std::unique_ptr<SceneObject> CloneTree(const SceneObject& src, CloneMap& map);

  Engine& engine_;
  std::string name_;
  uint64_t serial_;
  uint64_t treeChanges_ = 0;
  Scheduler scheduler_;
  std::unique_ptr<TweenRunner> tweens_;
  std::unique_ptr<Physics2D> physics_;
  std::vector<Component*> components_;
  // The components with an Update or a FixedUpdate, in the order of components_.
  std::vector<Component*> updaters_, fixedUpdaters_;
  std::vector<Component*> pendingStart_;
  std::vector<std::weak_ptr<SceneObject*>> destroyQueue_;
  // Declared last so objects go first (their components still reach the services above).
  std::vector<std::unique_ptr<SceneObject>> templates_;
  std::vector<std::unique_ptr<SceneObject>> roots_;
};

}  // namespace mk
