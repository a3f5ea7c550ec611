/*
 * Moves a component between waking, live and not live, and forwards its timers and scene lookups
 * to the object it sits on. SetEnabled and NotifyHierarchy both lead to the same step, with live_
 * making sure that OnEnable and OnDisable alternate. The lookups need an attached object.
 */
#include "engine/scene/component.h"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/scene/engine.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"

namespace mk {

Scene& Component::scene() const { return object_->scene(); }
Engine& Component::engine() const { return object_->scene().engine(); }
World& Component::world() const { return object_->scene().world(); }
GameClock& Component::time() const { return object_->scene().time(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Before Awake, or under an inactive object, only the flag changes; NotifyHierarchy acts on it
  // later.
  if (!object_ || !object_->activeInHierarchy() || !awoken_) return;
  if (enabled && !live_) {
    // Set before the callback, so a SetEnabled(false) inside OnEnable finds the component live and
    // delivers OnDisable.
    live_ = true;
    object_->scene().NoteTreeChange();
    if (!started_) object_->scene().QueueStart(this);
    OnEnable();
  } else if (!enabled && live_) {
    live_ = false;
    object_->scene().NoteTreeChange();
    OnDisable();
  }
}

void Component::NotifyHierarchy(bool active) {
  if (active) {
    if (!awoken_) {
      awoken_ = true;
      Awake();
      if (!object_->activeInHierarchy()) return;  // Awake switched its object off
    }
    // enabled_ is read after Awake, which may have changed it.
    if (enabled_ && !live_) {
      live_ = true;
      object_->scene().NoteTreeChange();
      if (!started_) object_->scene().QueueStart(this);
      OnEnable();
    }
  } else if (live_) {
    live_ = false;
    object_->scene().NoteTreeChange();
    OnDisable();
  }
}

TimerHandle Component::Delay(double seconds, std::function<void()> fn, TimeKind kind) {
  return object_->Delay(seconds, std::move(fn), kind);
}

TimerHandle Component::Repeat(double firstDelay, double period, std::function<void()> fn,
                              TimeKind kind) {
  return object_->Repeat(firstDelay, period, std::move(fn), kind);
}

SequenceHandle Component::StartSequence(Sequence seq) {
  return object_->StartSequence(std::move(seq));
}

std::string Component::TypeName() const {
  const char* raw = typeid(*this).name();
  int status = 0;
  char* demangled = abi::__cxa_demangle(raw, nullptr, nullptr, &status);
  std::string out = status == 0 && demangled ? demangled : raw;
  // The demangled name is malloc'd and ours to free; raw is not.
  std::free(demangled);
  return out;
}

}  // namespace mk
