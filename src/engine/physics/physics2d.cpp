/*
 * Moves bodies, finds which collider pairs touch and tells the components of both objects. Step
 * works in a fixed order: integrate the bodies, test the pairs while pushing dynamic bodies out of
 * solids, end the contacts that were not seen, and only then deliver the collected notes.
 * contacts_ lives on between steps and tells a new touch from a continuing one. Colliders and
 * bodies register on enable and leave on disable; as a callback may cause that during a step,
 * removal then only nulls entries, and the lists close up when the step ends.
 */
#include "engine/physics/physics2d.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/scene.h"

namespace mk {
namespace {

// Solid contacts stay while the colliders are this close, so a body resting on the ground is
// not seen to land again every step.
constexpr float kContactMargin = 1e-3f;

float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

Vec2 ClosestOnBox(Vec2 p, Vec2 center, Vec2 half) {
  // Needs half to be non-negative, which WorldHalfExtents ensures with fabs; otherwise clamp's
  // bounds would cross. A point inside the box comes back unchanged.
  return {std::clamp(p.x, center.x - half.x, center.x + half.x),
          std::clamp(p.y, center.y - half.y, center.y + half.y)};
}

// The smallest move of `a` that ends its overlap with `b` (zero when they do not overlap).
Vec2 Separation(const Collider2D& a, const Collider2D& b) {
  const Vec2 ca = a.WorldCenter(), cb = b.WorldCenter();
  const bool aBox = a.shape == ColliderShape::Box, bBox = b.shape == ColliderShape::Box;
  if (aBox && bBox) {
    const Vec2 ha = a.WorldHalfExtents(), hb = b.WorldHalfExtents();
    const float ox = ha.x + hb.x - std::fabs(ca.x - cb.x);
    const float oy = ha.y + hb.y - std::fabs(ca.y - cb.y);
    if (ox <= 0 || oy <= 0) return {};
    // Leaves along the axis of smaller overlap, away from b. Half extents of 1 on both boxes and
    // centres 1.5 apart in x and 0.2 in y give ox = 0.5 and oy = 1.8, so the push is 0.5 along x.
    // A tie goes to y.
    if (ox < oy) return {ca.x >= cb.x ? ox : -ox, 0};
    return {0, ca.y >= cb.y ? oy : -oy};
  }
  if (!aBox && !bBox) {
    const Vec2 d = ca - cb;
    const float dist = d.Length();
    const float pen = a.WorldRadius() + b.WorldRadius() - dist;
    if (pen <= 0) return {};
    if (dist <= 0) return {0, pen};
    return d * (pen / dist);
  }
  // One circle, one box: work from the circle's side, then turn the answer round if needed.
  const Collider2D& circle = aBox ? b : a;
  const Collider2D& box = aBox ? a : b;
  const Vec2 cc = circle.WorldCenter(), bc = box.WorldCenter();
  const Vec2 half = box.WorldHalfExtents();
  const float r = circle.WorldRadius();
  const Vec2 closest = ClosestOnBox(cc, bc, half);
  const Vec2 d = cc - closest;
  const float dist = d.Length();
  Vec2 push;
  if (dist > 0) {
    if (dist >= r) return {};
    // A circle of radius 1 whose centre is 0.6 from the box has d scaled by 0.4 / 0.6, a push of
    // length 0.4.
    push = d * ((r - dist) / dist);
  } else {
    // The centre is inside the box: out through the nearest side.
    const float left = cc.x - (bc.x - half.x), right = (bc.x + half.x) - cc.x;
    const float down = cc.y - (bc.y - half.y), up = (bc.y + half.y) - cc.y;
    const float m = std::min({left, right, down, up});
    // The centre has to reach the side and then go one radius further. On a tie up wins, then
    // down, then right.
    if (m == up) {
      push = {0, up + r};
    } else if (m == down) {
      push = {0, -(down + r)};
    } else if (m == right) {
      push = {right + r, 0};
    } else {
      push = {-(left + r), 0};
    }
  }
  return aBox ? push * -1.0f : push;
}

Body2D* LiveBody(const Collider2D& c) {
  Body2D* b = c.object().GetComponent<Body2D>();
  return b && b->isActiveAndEnabled() ? b : nullptr;
}

}  // namespace

const std::string& Collision2D::otherName() const { return other->name(); }
const std::string& Collision2D::otherTag() const { return other->tag(); }

// ---- Collider2D ----

void Collider2D::OnEnable() { scene().physics().Add(this); }
void Collider2D::OnDisable() { scene().physics().Remove(this); }
void Body2D::OnEnable() { scene().physics().Add(this); }
void Body2D::OnDisable() { scene().physics().Remove(this); }

// The offset is scaled with its sign, so a negative x scale mirrors the collider along with the
// object. Rotation is not applied.
Vec2 Collider2D::WorldCenter() const {
  const Vec3 s = object().worldScale();
  return object().position().xy() + Vec2{offset.x * s.x, offset.y * s.y};
}

Vec2 Collider2D::WorldHalfExtents() const {
  const Vec3 s = object().worldScale();
  if (shape == ColliderShape::Circle) {
    const float r = WorldRadius();
    return {r, r};
  }
  return {std::fabs(size.x * s.x) * 0.5f, std::fabs(size.y * s.y) * 0.5f};
}

float Collider2D::WorldRadius() const {
  const Vec3 s = object().worldScale();
  return radius * std::max(std::fabs(s.x), std::fabs(s.y));
}

Rect Collider2D::WorldBounds() const {
  const Vec2 h = WorldHalfExtents();
  return Rect::FromCenter(WorldCenter(), h * 2.0f);
}

bool Collider2D::Overlaps(const Collider2D& other, float margin) const {
  const Vec2 ca = WorldCenter(), cb = other.WorldCenter();
  const bool aBox = shape == ColliderShape::Box, bBox = other.shape == ColliderShape::Box;
  if (aBox && bBox) {
    const Vec2 ha = WorldHalfExtents(), hb = other.WorldHalfExtents();
    return std::fabs(ca.x - cb.x) < ha.x + hb.x + margin &&
           std::fabs(ca.y - cb.y) < ha.y + hb.y + margin;
  }
  if (!aBox && !bBox) {
    const float r = WorldRadius() + other.WorldRadius() + margin;
    const Vec2 d = ca - cb;
    return Dot(d, d) < r * r;
  }
  const Collider2D& circle = aBox ? other : *this;
  const Collider2D& box = aBox ? *this : other;
  const Vec2 cc = circle.WorldCenter();
  const Vec2 d = cc - ClosestOnBox(cc, box.WorldCenter(), box.WorldHalfExtents());
  const float r = circle.WorldRadius() + margin;
  return Dot(d, d) < r * r;
}

// ---- Physics2D ----

void Physics2D::Add(Collider2D* c) {
  if (std::find(colliders_.begin(), colliders_.end(), c) == colliders_.end()) {
    colliders_.push_back(c);
    ++changes_;
  }
}

void Physics2D::Remove(Collider2D* c) {
  ++changes_;
  // During a step, positions in colliders_ are still in use, so the entry is only nulled and
  // Step's guard erases it; outside a step it goes at once. Its contacts are cleared as well, so
  // no later step follows the old pointer or reports an exit for it.
  for (auto& p : colliders_)
    if (p == c) p = nullptr;
  for (auto& k : contacts_)
    if (k.a == c || k.b == c) k.a = k.b = nullptr;
  if (stepping_ == 0) {
    std::erase(colliders_, nullptr);
    std::erase_if(contacts_, [](const Contact& k) { return !k.a; });
  }
}

void Physics2D::Add(Body2D* b) {
  if (std::find(bodies_.begin(), bodies_.end(), b) == bodies_.end()) {
    bodies_.push_back(b);
    ++changes_;
  }
}

void Physics2D::Remove(Body2D* b) {
  ++changes_;
  for (auto& p : bodies_)
    if (p == b) p = nullptr;
  if (stepping_ == 0) std::erase(bodies_, nullptr);
}

Physics2D::Contact* Physics2D::FindContact(Collider2D* a, Collider2D* b) {
  for (auto& k : contacts_)
    if ((k.a == a && k.b == b) || (k.a == b && k.b == a)) return &k;
  return nullptr;
}

void Physics2D::Resolve(Collider2D& moving, Body2D& body, const Collider2D& solid) {
  const Vec2 push = Separation(moving, solid);
  const float len = push.Length();
  if (len <= 0) return;
  SceneObject& o = moving.object();
  o.SetPosition(o.position() + Vec3{push.x, push.y, 0});
  const Vec2 n = push * (1 / len);
  // Only the speed into the solid is removed; motion along it or away from it stays. Landing at
  // (3, -5) on a normal of (0, 1) gives vn = -5 and leaves (3, 0).
  const float vn = Dot(body.velocity, n);
  if (vn < 0) body.velocity = body.velocity - n * vn;
}

void Physics2D::Step(float dt) {
  ++stepping_;
  struct Guard {
    Physics2D& p;
    ~Guard() {
      if (--p.stepping_ == 0) {
        // The lists close up: places move.
        if (std::erase(p.colliders_, nullptr) + std::erase(p.bodies_, nullptr) > 0) ++p.changes_;
        std::erase_if(p.contacts_, [](const Contact& k) { return !k.a; });
      }
    }
  } guard{*this};

  for (size_t i = 0; i < bodies_.size(); ++i) {
    Body2D* b = bodies_[i];
    if (!b || b->object().pendingDestroy()) continue;
    // Velocity changes before position, so the new speed already counts in this step: from rest,
    // with gravity -9.81, scale 1 and dt 0.02, the body gains -0.1962 and moves about -0.0039.
    if (b->type == BodyType::Dynamic) b->velocity = b->velocity + gravity * (b->gravityScale * dt);
    SceneObject& o = b->object();
    o.SetPosition(o.position() + Vec3{b->velocity.x * dt, b->velocity.y * dt, 0});
  }

  struct Note {
    enum Kind { Enter, Exit, Collide } kind;
    Collider2D* a;
    Collider2D* b;
    Vec2 normal;  // toward a
  };
  // Collected here and delivered after the pair loops, because a callback may move, enable or
  // disable colliders while the indices and cached boxes are in use.
  std::vector<Note> notes;
  for (auto& k : contacts_) k.seen = false;

  // Nothing below adds or removes a body: look each up once, and again only when a collider or
  // a body came or went. A pair with no body on either side never meets, so a collider without
  // one is tried only against those with one.
  // The live bodies are those enabled, all in bodies_: an object without one among them has
  // none, and is not asked.
  const size_t n = colliders_.size();
  // lookedUp_ starts at the largest uint64_t and changes_ at 0, so the first step builds the
  // tables.
  if (lookedUp_ != changes_) {
    std::vector<const SceneObject*> bodied;
    for (const Body2D* b : bodies_)
      if (b) bodied.push_back(&b->object());
    std::sort(bodied.begin(), bodied.end());
    body_.assign(n, nullptr);
    withBody_.clear();
    for (size_t i = 0; i < n; ++i) {
      const Collider2D* c = colliders_[i];
      if (c && std::binary_search(bodied.begin(), bodied.end(), &c->object()) &&
          (body_[i] = LiveBody(*c)))
        withBody_.push_back(i);
    }
    lookedUp_ = changes_;
  }
  const std::vector<Body2D*>& body = body_;
  const std::vector<size_t>& withBody = withBody_;
  // Each collider's box, found once for the pairs it is tried in (again after a push moved
  // something): pairs whose boxes are clearly apart are not tried. The slack leaves every close
  // call to Overlaps itself.
  reach_.assign(n, {});
  // Starts at 1 because a new Reach has made = 0 and so counts as not yet computed. Raising moves
  // makes every stored box stale at once.
  uint32_t moves = 1;
  auto reachOf = [&](size_t i) -> const Reach& {
    Reach& r = reach_[i];
    if (r.made != moves)
      r = {colliders_[i]->WorldCenter(), colliders_[i]->WorldHalfExtents(), moves};
    return r;
  };
  auto apart = [&](size_t i, size_t j, float margin) {
    const Reach& a = reachOf(i);
    const Reach& b = reachOf(j);
    const float sx = a.half.x + b.half.x + margin, sy = a.half.y + b.half.y + margin;
    return std::fabs(a.centre.x - b.centre.x) > sx * 1.0001f + 1e-4f ||
           std::fabs(a.centre.y - b.centre.y) > sy * 1.0001f + 1e-4f;
  };
  for (size_t i = 0; i < n; ++i) {
    Collider2D* a = colliders_[i];
    if (!a || a->object().pendingDestroy()) continue;
    Body2D* ba = body[i];
    const auto next = std::upper_bound(withBody.begin(), withBody.end(), i);
    // A collider with a body is tried against all later ones, one without only against later ones
    // that have a body, so no pair comes up twice. With five colliders and bodies on 1 and 3, i =
    // 1 tries 2, 3 and 4, while i = 2 tries only 3. The search relies on withBody_ being in rising
    // order.
    const size_t others = ba ? n - (i + 1) : static_cast<size_t>(withBody.end() - next);
    for (size_t m = 0; m < others; ++m) {
      const size_t j = ba ? i + 1 + m : next[static_cast<ptrdiff_t>(m)];
      Collider2D* b = colliders_[j];
      if (!b || b->object().pendingDestroy() || &b->object() == &a->object()) continue;
      Body2D* bb = body[j];
      if (!ba && !bb) continue;
      const bool trigger = a->isTrigger || b->isTrigger;
      Contact* k = FindContact(a, b);
      // Only a solid pair already in contact gets the margin: a touch must truly overlap to begin,
      // but then lasts until the gap reaches the margin. A body just pushed out to a gap of about
      // zero therefore raises no second collision.
      const float margin = trigger || !k ? 0 : kContactMargin;
      const bool touching = !apart(i, j, margin) && a->Overlaps(*b, margin);
      if (!touching) continue;
      if (k) {
        k->seen = true;
      } else {
        contacts_.push_back({a, b, trigger, true});
        const Vec2 d = a->WorldCenter() - b->WorldCenter();
        const float len = d.Length();
        notes.push_back(
            {trigger ? Note::Enter : Note::Collide, a, b, len > 0 ? d * (1 / len) : Vec2{0, 1}});
      }
      if (!trigger) {
        // A push needs exactly one dynamic side. Two dynamic bodies, or a kinematic one against a
        // solid, are reported but not moved apart.
        const bool da = ba && ba->type == BodyType::Dynamic;
        const bool db = bb && bb->type == BodyType::Dynamic;
        if (da != db) ++moves;  // one is pushed: every box is found again
        if (da && !db) Resolve(*a, *ba, *b);
        if (db && !da) Resolve(*b, *bb, *a);
      }
    }
  }
  for (auto& k : contacts_) {
    // An unseen pair has parted, or was not tried because an object is pending destruction or
    // neither side has a live body any more.
    if (!k.a || k.seen) continue;
    // k.trigger holds the mode from when the touch began, so a pair that has since turned solid
    // still gets its exit, and one that began solid ends silently.
    if (k.trigger) notes.push_back({Note::Exit, k.a, k.b, {}});
    k.a = k.b = nullptr;
  }

  for (const Note& note : notes) {
    // An earlier callback in this loop may have disabled or destroyed either side, so both are
    // checked again before each delivery.
    if (!note.a->isActiveAndEnabled() || !note.b->isActiveAndEnabled()) continue;
    SceneObject& oa = note.a->object();
    SceneObject& ob = note.b->object();
    if (oa.pendingDestroy() || ob.pendingDestroy()) continue;  // going away: no goodbye
    switch (note.kind) {
      case Note::Enter:
        oa.ForEachLiveComponent([&](Component& c) { c.OnTriggerEnter(ob); });
        ob.ForEachLiveComponent([&](Component& c) { c.OnTriggerEnter(oa); });
        break;
      case Note::Exit:
        oa.ForEachLiveComponent([&](Component& c) { c.OnTriggerExit(ob); });
        ob.ForEachLiveComponent([&](Component& c) { c.OnTriggerExit(oa); });
        break;
      case Note::Collide: {
        Collision2D ca{&ob, note.normal};
        Collision2D cb{&oa, note.normal * -1.0f};
        oa.ForEachLiveComponent([&](Component& c) { c.OnCollisionEnter(ca); });
        ob.ForEachLiveComponent([&](Component& c) { c.OnCollisionEnter(cb); });
        break;
      }
    }
  }
}

std::vector<Collider2D*> Physics2D::OverlapPoint(Vec2 p) const {
  std::vector<Collider2D*> out;
  for (Collider2D* c : colliders_) {
    // A query made from a callback can meet entries nulled in the same step.
    if (!c) continue;
    const Vec2 cc = c->WorldCenter();
    if (c->shape == ColliderShape::Circle) {
      const Vec2 d = p - cc;
      const float r = c->WorldRadius();
      if (Dot(d, d) <= r * r) out.push_back(c);
    } else if (c->WorldBounds().Contains(p)) {
      out.push_back(c);
    }
  }
  return out;
}

std::vector<Collider2D*> Physics2D::OverlapBox(const Rect& box) const {
  std::vector<Collider2D*> out;
  for (Collider2D* c : colliders_) {
    if (!c) continue;
    // Works on bounds alone, so a circle counts by its enclosing square. The strict comparisons
    // leave out boxes that only share an edge.
    const Rect r = c->WorldBounds();
    if (r.left < box.right && r.right > box.left && r.bottom < box.top && r.top > box.bottom)
      out.push_back(c);
  }
  return out;
}

}  // namespace mk
