/*
 * Times, moves and dresses small effect objects. The auto-hides share one timer: Arm starts it,
 * and when it fires the object goes back to the pool.
 */
#include "stage/ui/effect_components.h"

#include <cmath>

#include "engine/format.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/pool_util.h"
#include "engine/ui/widgets.h"
#include "engine/world.h"

namespace mk {

void AutoHideBase::OnEnable() {
  // Handed out again by the pool: Start does not run twice.
  if (started()) Arm();
}

void AutoHideBase::OnDisable() { Disarm(); }

void AutoHideBase::CancelTimer() {
  if (timer_) scene().scheduler().Cancel(timer_);
  timer_ = {};
}

void AutoHideBase::ReturnAfter(double seconds) {
  CancelTimer();
  timer_ = Delay(seconds, [this] {
    // Cleared first, so that a Disarm set off by the return finds no timer to cancel.
    timer_ = {};
    world().Get<PoolUtil>().Destroy(object());
  });
}

void Plus1AutoHide::Arm() {
  // The old rise must stop before the position is read as the new starting point.
  rise_.Kill();
  SceneObject& o = object();
  rise_ = scene().tweens().Move(o, o.localPosition() + Vec3{0, 0.4f, 0}, 2.0);
  ReturnAfter(2.0);
}

void Plus1AutoHide::Disarm() {
  AutoHideBase::Disarm();
  rise_.Kill();
}

void SelfDestruct::Start() {
  Delay(selfdestruct_in, [this] { object().Destroy(); });
}

void GemSimpleRotate::Update(float dt) {
  angle_ = std::fmod(angle_ + gemRotationSpeed * dt, 360.0f);
  // fmod keeps the sign, so a negative speed can give -5, which becomes 355.
  if (angle_ < 0) angle_ += 360.0f;
}

void TreasureItem::Awake() {
  if (!sprTreasureIcon) sprTreasureIcon = object().GetComponentInChildren<Sprite>(true);
}

void TreasureItem::OnCloned(const CloneMap& map) { sprTreasureIcon = map.Map(sprTreasureIcon); }

void TreasureItem::SetTreasure(int32_t treasureIdx) {
  // Names count from one: index 0 shows "treasure_01".
  if (sprTreasureIcon) sprTreasureIcon->spriteName = Format("treasure_{0:00}", treasureIdx + 1);
  CurrentIdx = treasureIdx;
}

}  // namespace mk
