#pragma once
// Minimal 2-D physics in map units: box and circle colliders (triggers or solid), bodies with
// velocity and gravity, and the notifications between them. One Physics2D per scene; the
// engine steps it at every fixed step after FixedUpdate.
//
// A pair of colliders is looked at only when at least one of the two objects carries an
// active Body2D (map areas do not meet each other). A pair where either collider is a trigger
// raises OnTriggerEnter once when the overlap begins and OnTriggerExit once when it ends, on
// the components of both objects. A solid pair raises OnCollisionEnter once when the contact
// begins; a Dynamic body is then pushed out of a solid collider that has no dynamic body and
// loses its speed into it. A pair whose collider goes away (disabled, deactivated, destroyed)
// ends without an exit notification.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/math.h"

namespace mk {

class Body2D;
class Scene;

struct Collision2D {
  SceneObject* other = nullptr;  // the other object
  Vec2 normal;                   // from the other collider toward this one
  const std::string& otherName() const;
  const std::string& otherTag() const;
};

enum class ColliderShape { Box, Circle };

class Collider2D final : public Cloneable<Collider2D> {
 public:
  ColliderShape shape = ColliderShape::Box;
  Vec2 size{1, 1};  // box width and height
  float radius = 0.5f;
  Vec2 offset;  // from the object's position
  bool isTrigger = false;

  void OnEnable() override;
  void OnDisable() override;

  Vec2 WorldCenter() const;
  // Box half extents or circle radius, times the object's world scale.
  Vec2 WorldHalfExtents() const;
  float WorldRadius() const;
  Rect WorldBounds() const;
  // Strict overlap (touching edges do not count) grown by `margin` on every side.
  bool Overlaps(const Collider2D& other, float margin = 0) const;
  // Switches between trigger and solid (notifications of pairs already touching go on).
  void SetTrigger(bool trigger) { isTrigger = trigger; }
};

enum class BodyType {
  Dynamic,    // moved by its velocity and gravity, pushed out of solid colliders
  Kinematic,  // moved by its velocity only (the field character: moved by code)
};

class Body2D final : public Cloneable<Body2D> {
 public:
  BodyType type = BodyType::Dynamic;
  Vec2 velocity;
  float gravityScale = 1;

  void OnEnable() override;
  void OnDisable() override;
};

class Physics2D {
 public:
  explicit Physics2D(Scene& scene) : scene_(scene) {}

  Vec2 gravity{0, -9.81f};

  // Integrates the bodies and raises the notifications.
  void Step(float dt);
  // Colliders overlapping a point or a box (for queries of the game code).
  std::vector<Collider2D*> OverlapPoint(Vec2 p) const;
  std::vector<Collider2D*> OverlapBox(const Rect& box) const;
  size_t colliderCount() const { return colliders_.size(); }

  // Used by Collider2D and Body2D.
  void Add(Collider2D* c);
  void Remove(Collider2D* c);
  void Add(Body2D* b);
  void Remove(Body2D* b);

 private:
  struct Contact {
    Collider2D* a;
    Collider2D* b;
    bool trigger;
    bool seen;  // still touching in this step
  };
  Contact* FindContact(Collider2D* a, Collider2D* b);
  void Resolve(Collider2D& moving, Body2D& body, const Collider2D& solid);

  Scene& scene_;
  std::vector<Collider2D*> colliders_;
  std::vector<Body2D*> bodies_;
  std::vector<Contact> contacts_;
  int stepping_ = 0;
  // Which collider has a live body, as of `lookedUp_`; `changes_` counts colliders and bodies
  // coming and going.
  uint64_t changes_ = 0, lookedUp_ = ~uint64_t{0};
  std::vector<Body2D*> body_;
  std::vector<size_t> withBody_;
  struct Reach {
    Vec2 centre, half;
    uint32_t made = 0;
  };
  std::vector<Reach> reach_;
};

}  // namespace mk
