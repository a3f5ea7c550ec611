/*
 * Owns one scene's object trees and takes their components from start to destruction. Trees are
 * built detached, then Attach links and activates them, while templates stay aside as originals
 * for Instantiate. Within a frame the engine calls RunStarts, RunFixedStep, RunUpdate and last
 * FlushDestroyed, so objects marked for destruction remain in memory until the callbacks are done.
 * The update lists hold raw component pointers, which must be purged before the owning objects are
 * freed.
 */
#include "engine/scene/scene.h"

#include <stdexcept>

#include "engine/physics/physics2d.h"
#include "engine/scene/engine.h"
#include "engine/scene/tween.h"

namespace mk {

namespace {
// Shared by all engines in the process; the first scene gets serial 1.
uint64_t scenesMade = 0;
}  // namespace

Scene::Scene(Engine& engine, std::string name)
    : engine_(engine),
      name_(std::move(name)),
      serial_(++scenesMade),
      scheduler_(engine.time()),
      tweens_(std::make_unique<TweenRunner>(engine.effectRandom())),
      physics_(std::make_unique<Physics2D>(*this)) {}

Scene::~Scene() { Unload(); }

World& Scene::world() const { return engine_.world(); }
GameClock& Scene::time() const { return engine_.time(); }

SceneObject& Scene::CreateObject(std::string name, SceneObject* parent) {
  return Attach(NewDetached(std::move(name)), parent);
}

std::unique_ptr<SceneObject> Scene::NewDetached(std::string name) {
  return std::unique_ptr<SceneObject>(new SceneObject(*this, std::move(name)));
}

// Takes ownership even on failure: a refused tree is freed as the exception leaves. Activation
// comes last, so callbacks it triggers already see the parent link.
SceneObject& Scene::Attach(std::unique_ptr<SceneObject> tree, SceneObject* parent) {
  if (!tree || &tree->scene() != this || tree->parent_)
    throw std::logic_error("Scene::Attach: not a detached tree of this scene");
  SceneObject& o = *tree;
  o.template_ = false;
  if (parent) {
    o.parent_ = parent;
    o.inTree_ = false;
    parent->children_.push_back(std::move(tree));
  } else {
    o.inTree_ = true;
    roots_.push_back(std::move(tree));
  }
  NoteTreeChange();
  o.UpdateActiveInHierarchy();
  return o;
}

// A template joins neither the roots nor a parent and is not activated here. The returned
// reference survives later additions, since the vector holds pointers.
SceneObject& Scene::AddTemplate(std::unique_ptr<SceneObject> tree) {
  if (!tree || &tree->scene() != this || tree->parent_)
    throw std::logic_error("Scene::AddTemplate: not a detached tree of this scene");
  tree->template_ = true;
  tree->inTree_ = false;
  templates_.push_back(std::move(tree));
  return *templates_.back();
}

SceneObject* Scene::FindTemplate(std::string_view name) const {
  for (auto& t : templates_)
    if (t->name() == name) return t.get();
  return nullptr;
}

// Copies depth first and records each original with its copy in the map. Children are linked
// directly, because Attach would activate them before the whole copy exists. If a component cannot
// be cloned, the exception frees the partial copy.
std::unique_ptr<SceneObject> Scene::CloneTree(const SceneObject& src, CloneMap& map) {
  auto copy = NewDetached(src.name_);
  copy->tag_ = src.tag_;
  copy->activeSelf_ = src.activeSelf_;
  copy->localPosition_ = src.localPosition_;
  copy->localScale_ = src.localScale_;
  copy->localRotation_ = src.localRotation_;
  map.objects_[&src] = copy.get();
  for (auto& c : src.components_) {
    std::unique_ptr<Component> cc = c->Clone();
    if (!cc) {
      throw std::logic_error("cannot copy \"" + src.name_ + "\": its component " + c->TypeName() +
                             " has no copy (derive it from Cloneable)");
    }
    map.components_[c.get()] = cc.get();
    copy->AttachComponent(std::move(cc));
  }
  for (auto& ch : src.children_) {
    auto cc = CloneTree(*ch, map);
    cc->parent_ = copy.get();
    copy->children_.push_back(std::move(cc));
  }
  return copy;
}

// Keeps the local position, which is then relative to the new parent, so the copy may appear
// elsewhere than the original.
SceneObject& Scene::Instantiate(const SceneObject& original, SceneObject* parent) {
  return Instantiate(original, original.localPosition_, parent);
}

SceneObject& Scene::Instantiate(const SceneObject& original, Vec3 localPosition,
                                SceneObject* parent) {
  CloneMap map;
  auto copy = CloneTree(original, map);
  // Runs once the whole tree is copied, so a component can look up copies of objects that come
  // later in the tree, and before Attach activates anything. Only the top object is renamed:
  // "Coin" gives "Coin(Clone)", and copying that gives "Coin(Clone)(Clone)".
  for (auto& [from, to] : map.components_) to->OnCloned(map);
  copy->name_ += "(Clone)";
  copy->localPosition_ = localPosition;
  return Attach(std::move(copy), parent);
}

SceneObject* Scene::Find(std::string_view name, Search search) const {
  SceneObject* found = nullptr;
  // The callback returns false to end the visit, so the first match wins.
  Visit(search, [&](SceneObject& o) {
    if (o.name() == name) found = &o;
    return found == nullptr;
  });
  return found;
}

SceneObject* Scene::FindWithTag(std::string_view tag, Search search) const {
  SceneObject* found = nullptr;
  Visit(search, [&](SceneObject& o) {
    if (o.tag() == tag) found = &o;
    return found == nullptr;
  });
  return found;
}

std::vector<SceneObject*> Scene::FindAllWithTag(std::string_view tag, Search search) const {
  std::vector<SceneObject*> out;
  Visit(search, [&](SceneObject& o) {
    if (o.tag() == tag) out.push_back(&o);
    return true;
  });
  return out;
}

// The scene is the owner, as in Repeat and StartSequence, so destroying an object does not cancel
// the timer. A callback that captures an object must cope with it being gone.
TimerHandle Scene::Delay(double seconds, std::function<void()> fn, TimeKind kind) {
  return scheduler_.Delay(seconds, std::move(fn), this, kind);
}

TimerHandle Scene::Repeat(double firstDelay, double period, std::function<void()> fn,
                          TimeKind kind) {
  return scheduler_.Repeat(firstDelay, period, std::move(fn), this, kind);
}

SequenceHandle Scene::StartSequence(Sequence seq) { return scheduler_.Start(std::move(seq), this); }

void Scene::RunStarts() {
  while (!pendingStart_.empty()) {
    std::vector<Component*> batch;
    // Components queued by a Start() land in the emptied list and start in the next pass, still in
    // this frame. DestroyNow does not purge this local batch, so it must not run from inside
    // Start().
    batch.swap(pendingStart_);
    for (Component* c : batch) {
      if (c->started_ || !c->live_ || c->dead_ || c->object_->pendingDestroy_) continue;
      c->started_ = true;
      c->Start();
    }
  }
}

void Scene::RunFixedStep(float dt) {
  // Indexed because a callback may add components and reallocate the list. Newcomers are skipped
  // until RunStarts has started them.
  for (size_t i = 0; i < fixedUpdaters_.size(); ++i) {
    Component* c = fixedUpdaters_[i];
    if (c->live_ && c->started_ && !c->object_->pendingDestroy_) c->FixedUpdate(dt);
  }
  // Physics follows the callbacks, so what they set on bodies counts in this same step.
  physics_->Step(dt);
}

void Scene::RunUpdate(float dt) {
  for (size_t i = 0; i < updaters_.size(); ++i) {
    Component* c = updaters_[i];
    if (c->live_ && c->started_ && !c->object_->pendingDestroy_) c->Update(dt);
  }
}

void Scene::StopOwned(SceneObject& o) {
  scheduler_.CancelOwner(&o);
  scheduler_.StopOwner(&o);
  tweens_->KillOwner(&o);
  for (auto& ch : o.children_) StopOwned(*ch);
}

namespace {

// Only collects, children before their parent, so a parent's OnDestroy runs after those of its
// descendants.
void CallOnDestroy(SceneObject& o, std::vector<Component*>& dead) {
  for (size_t i = 0; i < o.childCount(); ++i) CallOnDestroy(o.child(i), dead);
  for (size_t i = 0; i < o.componentCount(); ++i) dead.push_back(&o.component(i));
}

}  // namespace

void Scene::DestroyNow(SceneObject& o) {
  o.dying_ = true;
  o.UpdateActiveInHierarchy();  // OnDisable down the subtree
  std::vector<Component*> dead;
  CallOnDestroy(o, dead);
  for (Component* c : dead) {
    if (c->dead_) continue;
    // Marked before the callback so that a nested pass cannot say goodbye twice. Components that
    // never awoke get no OnDestroy.
    c->dead_ = true;
    if (c->awoken_) c->OnDestroy();
  }
  StopOwned(o);  // anything the goodbyes started
  // The lists must be purged before the erase from siblings below: that frees the object, and the
  // test reads dead_ from the component. After that erase, o is a dangling reference.
  for (auto* list : {&components_, &updaters_, &fixedUpdaters_})
    std::erase_if(*list, [](Component* c) { return c->dead_; });
  std::erase_if(pendingStart_, [](Component* c) { return c->dead_; });
  auto& siblings = o.Siblings();
  std::erase_if(siblings, [&](auto& p) { return p.get() == &o; });
  NoteTreeChange();
}

void Scene::FlushDestroyed() {
  // OnDestroy may queue more objects, which go in this same flush. If a parent and its child are
  // both queued and the parent goes first, the child's handle no longer resolves and is skipped.
  while (!destroyQueue_.empty()) {
    std::vector<std::weak_ptr<SceneObject*>> batch;
    batch.swap(destroyQueue_);
    for (auto& w : batch) {
      auto sp = w.lock();
      if (sp && *sp) DestroyNow(**sp);
    }
  }
}

void Scene::Unload() {
  scheduler_.Clear();
  tweens_->Clear();
  // The last root is looked up afresh each time, since goodbyes may add or remove roots.
  while (!roots_.empty()) {
    SceneObject& r = *roots_.back();
    r.MarkPending();
    DestroyNow(r);
  }
  FlushDestroyed();
  // Templates get no OnDisable or OnDestroy; their components are only marked dead so the purge
  // drops them before the templates are freed.
  for (auto& t : templates_) {
    std::vector<Component*> dead;
    CallOnDestroy(*t, dead);
    for (Component* c : dead) c->dead_ = true;
  }
  for (auto* list : {&components_, &updaters_, &fixedUpdaters_})
    std::erase_if(*list, [](Component* c) { return c->dead_; });
  templates_.clear();
  // Cleared again because goodbyes may have started timers or tweens owned by the scene, which
  // StopOwned does not reach.
  scheduler_.Clear();
  tweens_->Clear();
  pendingStart_.clear();
}

}  // namespace mk
