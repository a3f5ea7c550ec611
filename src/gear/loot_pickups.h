#pragma once
// The coin and ruby pieces a victory throws out: they hop, land on the ground and fly to the
// counter, where a collector takes them away.
#include <array>

#include "engine/scene/component.h"
#include "engine/scene/math.h"

namespace mk {

class Body2D;
struct Collision2D;

class Coin : public Cloneable<Coin> {
 public:
  std::array<float, 2> horizonal{-0.25f, 0.25f};  // launch speed range along x
  std::array<float, 2> vertical{0.3f, 0.5f};      // and along y
  Vec3 target{-1.6f, 0.98f, 0};
  float speed = 10;
  bool begin = false;  // has touched the ground: now it homes in on the target
  Body2D* body2d = nullptr;

  void Start() override;
  void OnCollisionEnter(const Collision2D& c) override;
  void Update(float dt) override;
};

// Takes away the pieces tagged "Coin" (MoneyCollector) or "Gem" (GemCollector) that reach it.
class MoneyCollector : public Cloneable<MoneyCollector> {
 public:
  void OnCollisionEnter(const Collision2D& c) override;
};
class GemCollector : public Cloneable<GemCollector> {
 public:
  void OnCollisionEnter(const Collision2D& c) override;
};

}  // namespace mk
