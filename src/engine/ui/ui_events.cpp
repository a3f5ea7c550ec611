/*
 * Turns each frame's touches and left mouse button into OnPress, OnDrag and OnClick calls on scene
 * objects, and finds the widget under a point. Process passes pointers to PointerDown, PointerMove
 * and PointerUp, which share pressed_: a down records the object it hit, and later moves and the
 * release go to that object wherever the pointer is by then. A move or release with no entry in
 * pressed_ is ignored. Targets are kept as ObjectRef and looked up again around component calls,
 * because a handler may destroy its own object.
 */
#include "engine/ui/ui_events.h"

#include <algorithm>

#include "engine/input/input.h"
#include "engine/scene/scene.h"
#include "engine/ui/widget.h"

namespace mk {

std::vector<Widget*> UiEvents::CollectWidgets(Scene& scene) {
  // The live widgets in tree order, found again only when the live tree changed (not per frame);
  // depths may change at any time and are read at every call.
  thread_local struct {
    uint64_t scene = 0, changes = 0;
    std::vector<Widget*> widgets;
  } found;
  // Both numbers must match, since two scenes can have the same change count.
  if (found.scene != scene.serial() || found.changes != scene.treeChanges()) {
    found.widgets.clear();
    scene.Visit(Search::ActiveOnly, [&](SceneObject& o) {
      o.ForEachComponent<Widget>([&](Widget* w) {
        if (w->isActiveAndEnabled()) found.widgets.push_back(w);
      });
      return true;
    });
    found.scene = scene.serial();
    found.changes = scene.treeChanges();
  }
  struct Item {
    Widget* w;
    int panelDepth, depth;
    size_t order;
  };
  std::vector<Item> items;
  items.reserve(found.widgets.size());
  for (Widget* w : found.widgets) items.push_back({w, w->PanelDepth(), w->depth, items.size()});
  // Stable, so widgets equal in both depths stay in tree order. Panel depth wins: depth 9 in panel
  // 1 lies below depth 0 in panel 2.
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    if (a.panelDepth != b.panelDepth) return a.panelDepth < b.panelDepth;
    return a.depth < b.depth;
  });
  std::vector<Widget*> out;
  out.reserve(items.size());
  for (auto& i : items) out.push_back(i.w);
  return out;
}

Widget* UiEvents::HitTest(Scene& scene, Vec2 point) {
  // The list is bottom first, so the backward walk meets the top widget first. Widgets that are no
  // hit target are passed over, so a label on a button does not block it.
  const std::vector<Widget*> all = CollectWidgets(scene);
  for (auto it = all.rbegin(); it != all.rend(); ++it)
    if ((*it)->IsHitTarget() && (*it)->DesignRect().Contains(point)) return *it;
  return nullptr;
}

bool UiEvents::CanTap(const SceneObject& o) {
  if (!o.activeInHierarchy() || o.pendingDestroy()) return false;
  bool can = false;
  o.ForEachComponent<Widget>([&](Widget* w) { can = can || w->IsHitTarget(); });
  return can;
}

void UiEvents::SendPress(SceneObject& o, bool pressed) {
  o.ForEachLiveComponent([&](Component& c) { c.OnPress(pressed); });
}

void UiEvents::SendClick(SceneObject& o) {
  o.ForEachLiveComponent([](Component& c) { c.OnClick(); });
}

// True means that the press was sent, even when no click followed. CanTap is asked again before
// each step because a handler may deactivate or destroy the object.
bool UiEvents::Tap(SceneObject& o) {
  if (!CanTap(o)) return false;
  SendPress(o, true);
  if (!CanTap(o)) return true;  // the press took it away
  SendPress(o, false);
  if (CanTap(o)) SendClick(o);
  return true;
}

void UiEvents::PointerDown(Scene& scene, int id, Vec2 point) {
  // Keeps at most one entry per id, which the lookups in PointerMove and PointerUp rely on.
  std::erase_if(pressed_, [&](const Pressed& p) { return p.id == id; });
  Widget* w = HitTest(scene, point);
  if (!w) return;
  SceneObject& o = w->object();
  pressed_.push_back({id, o.ref(), point, point});
  SendPress(o, true);
}

void UiEvents::PointerMove(Scene& scene, int id, Vec2 point) {
  for (auto& p : pressed_) {
    if (p.id != id) continue;
    SceneObject* o = p.target.get();
    if (!o || point == p.lastPos) return;
    PointerEvent e{id, point, point - p.lastPos, p.pressPos};
    // Stored before the handlers run; they get copies in e, and p is not read after them.
    p.lastPos = point;
    o->ForEachLiveComponent([&](Component& c) { c.OnDrag(e); });
    return;
  }
}

void UiEvents::PointerUp(Scene& scene, int id, Vec2 point) {
  auto it = std::find_if(pressed_.begin(), pressed_.end(), [&](auto& p) { return p.id == id; });
  if (it == pressed_.end()) return;
  ObjectRef target = it->target;
  pressed_.erase(it);
  SceneObject* o = target.get();
  if (!o) return;
  SendPress(*o, false);
  Widget* over = HitTest(scene, point);
  // The target is looked up again after OnPress(false), so o is used only if it is still alive and
  // under the pointer.
  if (over && &over->object() == target.get() && CanTap(*o)) SendClick(*o);
}

void UiEvents::Process(Scene& scene, const Input& input) {
  for (const Touch& t : input.touches()) {
    switch (t.phase) {
      case TouchPhase::Began:
        PointerDown(scene, t.fingerId, t.position);
        break;
      case TouchPhase::Moved:
        PointerMove(scene, t.fingerId, t.position);
        break;
      case TouchPhase::Stationary:
        break;
      case TouchPhase::Ended:
        // Delivers the last stretch of movement as a drag before the release.
        PointerMove(scene, t.fingerId, t.position);
        PointerUp(scene, t.fingerId, t.position);
        break;
    }
  }
  constexpr int kMouse = -1;
  if (input.GetMouseButtonDown(0)) PointerDown(scene, kMouse, input.mousePosition());
  if (input.GetMouseButton(0)) PointerMove(scene, kMouse, input.mousePosition());
  if (input.GetMouseButtonUp(0)) PointerUp(scene, kMouse, input.mousePosition());
}

}  // namespace mk
