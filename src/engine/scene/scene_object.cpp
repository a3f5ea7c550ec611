/*
 * Keeps a tree of scene objects consistent while it is activated, moved, marked for destruction
 * and freed. A parent owns its children and the scene owns the live roots and the templates, so
 * SetParent moves a unique_ptr between those lists and then has UpdateActiveInHierarchy work out
 * the effective flag again down the subtree. Destruction takes two steps: Destroy marks the
 * subtree and queues its top, and the objects are freed later, when the scene flushes that queue.
 * World transforms are not stored but worked out through the parent chain on each call.
 */
#include "engine/scene/scene_object.h"

#include <algorithm>

#include "engine/scene/scene.h"

namespace mk {

ObjectRef::ObjectRef(SceneObject* o) {
  if (o) p_ = o->self_;
}

SceneObject* ObjectRef::get() const {
  // self_ is a shared cell holding the object's address, and the reference keeps it weakly. The
  // lock fails once the object is gone; while its destructor runs the cell can still be locked but
  // already holds null, hence the second test.
  auto sp = p_.lock();
  if (!sp) return nullptr;
  SceneObject* o = *sp;
  return o && !o->pendingDestroy() ? o : nullptr;
}

SceneObject::SceneObject(Scene& scene, std::string name)
    : scene_(&scene), name_(std::move(name)), self_(std::make_shared<SceneObject*>(this)) {}

SceneObject::~SceneObject() {
  *self_ = nullptr;
  // A detached tree dropped without being attached (a layout with an error) never went
  // through the scene's destruction: take its components off the scene's lists here.
  for (auto& c : components_)
    if (!c->dead_) scene_->Unregister(c.get());
  // Children first, then components: a component may still look at its children while it
  // goes (the notifications were delivered earlier).
  children_.clear();
  components_.clear();
}

bool SceneObject::isTemplate() const {
  const SceneObject* o = this;
  while (o->parent_) o = o->parent_;
  return o->template_;
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  UpdateActiveInHierarchy();
}

void SceneObject::UpdateActiveInHierarchy() {
  // A root has no parent to ask, so inTree_ stands in: while it is false, the whole tree stays
  // inactive whatever the own flags say.
  const bool now = activeSelf_ && !dying_ && (parent_ ? parent_->activeInHierarchy_ : inTree_);
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  // This ends sequences only; the object's timers keep running while it is inactive.
  if (!now) scene_->scheduler().StopOwner(this);
  for (size_t i = 0; i < components_.size(); ++i) {
    if (activeInHierarchy_ != now) return;  // a notification flipped it; that call went on
    components_[i]->NotifyHierarchy(now);
  }
  for (size_t i = 0; i < children_.size(); ++i) {
    if (activeInHierarchy_ != now) return;
    children_[i]->UpdateActiveInHierarchy();
  }
}

void SceneObject::AttachComponent(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->object_ = this;
  components_.push_back(std::move(c));
  scene_->Register(raw);
  // Under an inactive object the component is told nothing yet; UpdateActiveInHierarchy does it
  // when the object becomes active.
  if (activeInHierarchy_) raw->NotifyHierarchy(true);
}

Vec3 SceneObject::position() const {
  if (!parent_) return localPosition_;
  return parent_->position() + localPosition_.Scaled(parent_->worldScale());
}

void SceneObject::SetPosition(Vec3 world) {
  if (!parent_) {
    localPosition_ = world;
    return;
  }
  const Vec3 base = parent_->position();
  const Vec3 s = parent_->worldScale();
  // With the parent at x = 10 and scale 2, world 16 gives local (16 - 10) / 2 = 3, and position()
  // returns 10 + 3 * 2 = 16. A zero scale cannot be undone, so that axis gets 0.
  auto div = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
  const Vec3 d = world - base;
  localPosition_ = {div(d.x, s.x), div(d.y, s.y), div(d.z, s.z)};
}

Vec3 SceneObject::worldScale() const {
  if (!parent_) return localScale_;
  return parent_->worldScale().Scaled(localScale_);
}

float SceneObject::rotation() const {
  return parent_ ? parent_->rotation() + localRotation_ : localRotation_;
}

std::vector<std::unique_ptr<SceneObject>>& SceneObject::Siblings() {
  if (parent_) return parent_->children_;
  return template_ ? scene_->templates_ : scene_->roots_;
}

bool SceneObject::IsChildOf(const SceneObject& ancestor) const {
  for (const SceneObject* o = parent_; o; o = o->parent_)
    if (o == &ancestor) return true;
  return false;
}

size_t SceneObject::siblingIndex() const {
  auto& list = const_cast<SceneObject*>(this)->Siblings();
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return i;
  return 0;
}

bool SceneObject::SetParent(SceneObject* parent, bool keepWorldPosition) {
  if (parent == parent_) return true;
  if (parent == this || (parent && parent->IsChildOf(*this))) return false;
  if (parent && parent->scene_ != scene_) return false;
  // A detached root is in none of the scene's lists, so the search below would find nothing to
  // move.
  if (!parent_ && !inTree_ && !template_) return false;  // detached: use Scene::Attach
  // Taken before anything moves, because position() and Siblings() both read the old parent_.
  const Vec3 world = position();
  auto& from = Siblings();
  auto it = std::find_if(from.begin(), from.end(), [&](auto& p) { return p.get() == this; });
  std::unique_ptr<SceneObject> self = std::move(*it);
  from.erase(it);
  template_ = false;
  inTree_ = false;
  parent_ = parent;
  if (parent) {
    parent->children_.push_back(std::move(self));
  } else {
    inTree_ = true;
    scene_->roots_.push_back(std::move(self));
  }
  if (keepWorldPosition) SetPosition(world);
  scene_->NoteTreeChange();  // its place in the walk changed
  // Comes after parent_, the flags and the lists agree, because its notifications can call back
  // into the tree.
  UpdateActiveInHierarchy();
  return true;
}

SceneObject* SceneObject::Find(std::string_view name) const {
  for (auto& ch : children_) {
    if (ch->pendingDestroy_) continue;
    if (ch->name_ == name) return ch.get();
    if (SceneObject* o = ch->Find(name)) return o;
  }
  return nullptr;
}

SceneObject* SceneObject::FindChild(std::string_view name) const {
  for (auto& ch : children_)
    if (!ch->pendingDestroy_ && ch->name_ == name) return ch.get();
  return nullptr;
}

void SceneObject::MarkPending() {
  pendingDestroy_ = true;
  scene_->NoteTreeChange();
  for (auto& ch : children_) ch->MarkPending();
}

void SceneObject::Destroy() {
  if (pendingDestroy_) return;
  MarkPending();
  scene_->StopOwned(*this);
  // Only the top is queued, since it owns the rest. The queue holds weak references.
  scene_->QueueDestroy(*this);
}

TimerHandle SceneObject::Delay(double seconds, std::function<void()> fn, TimeKind kind) {
  return scene_->scheduler().Delay(seconds, std::move(fn), this, kind);
}

TimerHandle SceneObject::Repeat(double firstDelay, double period, std::function<void()> fn,
                                TimeKind kind) {
  return scene_->scheduler().Repeat(firstDelay, period, std::move(fn), this, kind);
}

SequenceHandle SceneObject::StartSequence(Sequence seq) {
  // On refusal seq is destroyed on return, and its body never starts.
  if (!activeInHierarchy_ || pendingDestroy_) return {};
  return scene_->scheduler().Start(std::move(seq), this);
}

void SceneObject::StopSequences() { scene_->scheduler().StopOwner(this); }

}  // namespace mk
