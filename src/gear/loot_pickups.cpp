/*
 * Throws a reward piece off at random, waits until it lands, then moves it in a straight line to
 * its target by setting its position. The flag begin, set by the ground collision, is what
 * switches Update from doing nothing to homing. The collectors end the flight by handing a
 * touching piece with the right tag to PoolUtil.
 */
#include "gear/loot_pickups.h"

#include <cmath>

#include "engine/physics/physics2d.h"
#include "engine/random.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene.h"
#include "engine/ui/pool_util.h"
#include "engine/world.h"
#include "records/qm_const.h"
#include "records/sound_tags.h"
#include "stage/sound_players.h"

namespace mk {

void Coin::Start() {
  body2d = object().GetComponent<Body2D>();
  Random& rnd = engine().effectRandom();  // the flight is looks only
  const float vx = rnd.RandFloat(horizonal[0], horizonal[1]);
  const float vy = rnd.RandFloat(vertical[0], vertical[1]);
  if (body2d) body2d->velocity = {vx, vy};
  ScenePlaySFX::Of(scene()).Play_SFX(SFX_TAG::GOLD_EARN);
}

void Coin::OnCollisionEnter(const Collision2D& c) {
  if (c.otherName() == "Ground Boundary") begin = true;
}

void Coin::Update(float dt) {
  if (!begin) return;
  // Homing: physics no longer moves the piece.
  if (body2d) body2d->velocity = {};
  const Vec3 p = object().localPosition();
  const float dx = target.x - p.x, dy = target.y - p.y, dz = target.z - p.z;
  const float dist = std::sqrt(dx * dx + dy * dy + dz * dz);
  const float step = speed * dt;
  // Snapping when the rest fits in one step prevents overshooting: at speed 10 and dt 0.02 that is
  // 0.2 units. It also catches distance 0 before the division below.
  if (dist <= step) {
    object().SetLocalPosition(target);
    return;
  }
  const float k = step / dist;
  object().SetLocalPosition({p.x + dx * k, p.y + dy * k, p.z + dz * k});
}

void MoneyCollector::OnCollisionEnter(const Collision2D& c) {
  if (c.other && c.otherTag() == "Coin") world().Get<PoolUtil>().Destroy(*c.other);
}

void GemCollector::OnCollisionEnter(const Collision2D& c) {
  if (c.other && c.otherTag() == "Gem") world().Get<PoolUtil>().Destroy(*c.other);
}

}  // namespace mk
