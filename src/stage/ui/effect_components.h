#pragma once
// Small components of effect objects: self-removal, spinning gems, treasure icons and real
// (unscaled) time.
#include <cstdint>
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/scheduler.h"
#include "engine/scene/tween.h"

namespace mk {

class Sprite;

// Shared by the two auto-hides: the timer starts when the effect first starts and again each time
// the pool hands the object out anew; putting the object away cancels it.
class AutoHideBase : public Component {
 public:
  AutoHideBase() = default;
  AutoHideBase(const AutoHideBase& o) : Component(o) {}

  void Start() override { Arm(); }
  void OnEnable() override;
  void OnDisable() override;

 protected:
  virtual void Arm() = 0;
  // Starts (or starts again) the timer that puts the object back.
  void ReturnAfter(double seconds);
  // Putting the object away: the timer stops (and whatever the effect moves).
  virtual void Disarm() { CancelTimer(); }

 private:
  void CancelTimer();
  TimerHandle timer_;
};

// Returns the effect to its pool `delay` seconds after it starts.
class EffectAutoHide : public Cloneable<EffectAutoHide, AutoHideBase> {
 public:
  float delay = 2;

 protected:
  void Arm() override { ReturnAfter(delay); }
};

// Rises 0.4 units over 2 s, then returns to its pool.
class Plus1AutoHide : public Cloneable<Plus1AutoHide, AutoHideBase> {
 public:
  Plus1AutoHide() = default;
  Plus1AutoHide(const Plus1AutoHide& o) : Cloneable<Plus1AutoHide, AutoHideBase>(o) {}

 protected:
  void Arm() override;
  void Disarm() override;

 private:
  TweenHandle rise_;
};

// Destroys its object selfdestruct_in seconds after it first starts.
class SelfDestruct : public Cloneable<SelfDestruct> {
 public:
  float selfdestruct_in = 4;
  void Start() override;
};

// Spins its object about the up axis at gemRotationSpeed degrees per second. The scene has no turn
// about that axis, so the angle is kept here for whoever draws the gem.
class GemSimpleRotate : public Cloneable<GemSimpleRotate> {
 public:
  float gemRotationSpeed = 5;
  void Update(float dt) override;
  float angle() const { return angle_; }  // degrees, 0..360

 private:
  float angle_ = 0;
};

// A treasure slot: its icon shows "treasure_NN" for treasure NN - 1.
class TreasureItem : public Cloneable<TreasureItem> {
 public:
  Sprite* sprTreasureIcon = nullptr;
  int32_t CurrentIdx = 0;

  // Without an icon set, the first sprite at or below the object.
  void Awake() override;
  void SetTreasure(int32_t treasureIdx);
  void OnCloned(const CloneMap& map) override;
};

// Real (unscaled) time, for effects that must ignore the game speed.
struct RealTime {
  static double time(const Component& c) { return c.time().realTime(); }
  static float deltaTime(const Component& c) { return c.time().unscaledDeltaTime(); }
};

}  // namespace mk
