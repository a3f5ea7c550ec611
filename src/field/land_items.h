#pragma once
// What lies on the ground of a stage: rubies and coins the character walks over, the thinning that
// leaves about half of them each visit, the spawner that puts a chest out every so often, and the
// short-lived moving pieces of skill effects.
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/pool_util.h"

namespace mk {

class Body2D;

// Names and tags the ground pieces meet.
struct LandItems {
  static constexpr const char* kRubyPoint = "Land Ruby";
  static constexpr const char* kCoinPoint = "Land Coin";
  static constexpr const char* kChestPoint = "Chest Spawner";
  static constexpr const char* kTag = "LandItem";
  static constexpr const char* kCharacter = "Character";
  // The chest is the plain gear box: touching it opens it like any box (bag check included).
  static constexpr const char* kChestTemplate = "Box1";
};

// A coin on the ground: taken away when the character steps on it. It pays nothing.
class LandCoin : public Cloneable<LandCoin> {
 public:
  void OnTriggerEnter(SceneObject& other) override;
};

// A ruby on the ground: one or two rubies for the character that steps on it.
class LandRuby : public Cloneable<LandRuby> {
 public:
  void OnTriggerEnter(SceneObject& other) override;
};

// When the scene starts, each ground item (tag "LandItem") stays with chance one half.
class LandItemManager : public Cloneable<LandItemManager> {
 public:
  std::vector<ObjectRef> goLandItems;  // the ground items found at start
  void Start() override;
};

// Puts a chest at its own place after a random 20 to 60 s of game time, again and again, while it
// is active.
class ChestSpawner : public Cloneable<ChestSpawner> {
 public:
  static constexpr float kMinWait = 20;
  static constexpr float kMaxWait = 60;
  SceneObject* goChest = nullptr;  // the chest template

  void Start() override;
  void OnCloned(const CloneMap& map) override;

 private:
  Sequence Spawn();
};

// A moving effect piece: pushed every frame by its tag ("SkillA" jitters sideways, "SkillB" goes
// down-right, "SkillD" right, others keep their velocity) and removed after `duration`.
class Skill : public Cloneable<Skill>, public IRecycle {
 public:
  float speed = 1;
  float duration = 1.5f;
  Body2D* body2d = nullptr;

  void Start() override;
  void Update(float dt) override;
  // A pooled piece handed out again gets a new life time.
  void Restart() override;
  void Shutdown() override;

 private:
  void ArmRemoval();
  TimerHandle removal_;
};

}  // namespace mk
