/*
 * Runs the ground pickups, the chest spawner and the moving skill pieces of a stage. Pickups react
 * to the character's trigger contact and leave through PoolUtil, while LandItemManager thins them
 * out when the scene starts. ChestSpawner repeats a timed wait and a spawn, and Skill sets a
 * velocity every frame until its own timer removes it.
 */
#include "field/land_items.h"

#include "engine/log.h"
#include "engine/physics/physics2d.h"
#include "engine/random.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene.h"
#include "engine/world.h"
#include "records/record_rules.h"
#include "stage/play/ahl.h"
#include "stage/play/scene_play_ui.h"
#include "stage/play/stage_frame.h"

namespace mk {

// ---- LandCoin, LandRuby -------------------------------------------------------------------------

void LandCoin::OnTriggerEnter(SceneObject& other) {
  if (other.name() != LandItems::kCharacter || object().pendingDestroy()) return;
  world().Get<PoolUtil>().Destroy(object());
}

void LandRuby::OnTriggerEnter(SceneObject& other) {
  // Taken once, even when the character touches it again before it is gone at the frame's end.
  if (other.name() != LandItems::kCharacter || object().pendingDestroy()) return;
  const int32_t amount = world().random().RandInt(1, 3);
  // A scene without the play UI has nowhere to credit the rubies, but the piece is still removed.
  if (ScenePlayUI* ui = ScenePlayUI::Of(scene())) {
    ui->rules().AddRuby(amount);
    ui->ahl().showGemPlus(amount);
  }
  world().Get<PoolUtil>().Destroy(object());
}

// ---- LandItemManager ----------------------------------------------------------------------------

void LandItemManager::Start() {
  goLandItems.clear();
  Random& random = world().random();
  for (SceneObject* item : scene().FindAllWithTag(LandItems::kTag)) {
    // References are stored before the draw, so the list also covers the items removed just below.
    goLandItems.push_back(item->ref());
    // Gone for this visit only: the next load of the stage starts from the full set.
    if (random.RandInt(0, 2) == 0) item->Destroy();
  }
}

// ---- ChestSpawner -------------------------------------------------------------------------------

void ChestSpawner::Start() {
  if (!goChest) goChest = scene().FindTemplate(LandItems::kChestTemplate);
  if (!goChest) {
    world().log().Error(std::string("chest spawner \"") + object().name() + "\": no template \"" +
                        LandItems::kChestTemplate + "\"");
    return;
  }
  StartSequence(Spawn());
}

void ChestSpawner::OnCloned(const CloneMap& map) { goChest = map.Map(goChest); }

Sequence ChestSpawner::Spawn() {
  for (;;) {
    co_await WaitSeconds(world().random().RandFloat(kMinWait, kMaxWait));
    // The wait comes first, so no chest appears at scene start. Start launches this loop only with
    // a template found, which makes the dereference valid.
    world().Get<PoolUtil>().Instantiate(*goChest, object().position());
  }
}

// ---- Skill --------------------------------------------------------------------------------------

void Skill::Start() {
  body2d = object().GetComponent<Body2D>();
  ArmRemoval();
}

void Skill::Restart() {
  // Before the first Start there is nothing to renew, because Start arms the timer itself.
  if (started()) ArmRemoval();
}

void Skill::Shutdown() {
  if (removal_) scene().scheduler().Cancel(removal_);
  removal_ = {};
}

void Skill::ArmRemoval() {
  // Dropping the earlier timer keeps a reused piece from being removed at the end of its previous
  // life.
  if (removal_) scene().scheduler().Cancel(removal_);
  removal_ = Delay(duration, [this] {
    // Cleared first because this timer has fired, so a later Restart or Shutdown does not cancel a
    // spent handle.
    removal_ = {};
    world().Get<PoolUtil>().Destroy(object());
  });
}

void Skill::Update(float) {
  if (!body2d) return;
  const std::string& tag = object().tag();
  if (tag == "SkillA") {
    // The jitter is looks only: it draws from the effects' random numbers.
    const bool left = engine().effectRandom().RandInt(-10, 10) < 0;
    // The draw runs from -10 to 9, ten negative values out of twenty, so each frame goes left or
    // right with equal chance.
    body2d->velocity = {left ? -speed : speed, 0};
  } else if (tag == "SkillB") {
    body2d->velocity = {speed, -speed};
  } else if (tag == "SkillD") {
    body2d->velocity = {speed, 0};
  }
}

}  // namespace mk
