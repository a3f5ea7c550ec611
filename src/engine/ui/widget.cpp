/*
 * Computes where a widget lies in its root's design frame, how it ranks and how opaque it is, by
 * walking up the parents on each call; nothing is cached. DesignTransform composes position and
 * scale from the root downward, and AnchorOffset gives the shift that depends on the window.
 * DesignPosition and DesignRect add the two together.
 */
#include "engine/ui/widget.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/scene_object.h"

namespace mk {

namespace {

// Position and scale of `o` in the frame of its nearest UiRoot.
void DesignTransform(const SceneObject& o, Vec3& pos, Vec3& scale) {
  if (o.GetComponent<UiRoot>() || !o.parent()) {
    if (o.GetComponent<UiRoot>()) {
      pos = {};
      scale = {1, 1, 1};
    } else {
      pos = o.localPosition();
      scale = o.localScale();
    }
    return;
  }
  Vec3 ppos, pscale;
  DesignTransform(*o.parent(), ppos, pscale);
  // With a parent at x 100 and scale 2, a child at x 10 lands at 100 + 10 * 2 = 120.
  pos = ppos + o.localPosition().Scaled(pscale);
  scale = pscale.Scaled(o.localScale());
}

}  // namespace

void UiRoot::SetVisibleSize(Vec2 designSize) {
  // A visible width of 2560 over the default 1920 gives a half width of 1280, so AnchorShift moves
  // a left anchor by (1280 - 960) * -1 = -320.
  visibleHalfWidth = std::max(designSize.x, manualWidth) * 0.5f;
  visibleHalfHeight = std::max(designSize.y, manualHeight) * 0.5f;
}

Vec2 UiRoot::AnchorShift(Vec2 direction) const {
  return {(visibleHalfWidth - manualWidth * 0.5f) * direction.x,
          (visibleHalfHeight - manualHeight * 0.5f) * direction.y};
}

Vec2 AnchorDirection(Anchor a) {
  switch (a) {
    case Anchor::Center:
      return {0, 0};
    case Anchor::Left:
      return {-1, 0};
    case Anchor::Right:
      return {1, 0};
    case Anchor::Top:
      return {0, 1};
    case Anchor::Bottom:
      return {0, -1};
    case Anchor::TopLeft:
      return {-1, 1};
    case Anchor::TopRight:
      return {1, 1};
    case Anchor::BottomLeft:
      return {-1, -1};
    case Anchor::BottomRight:
      return {1, -1};
  }
  return {0, 0};
}

Vec2 AnchorOffset(const SceneObject& o) {
  Vec2 direction;
  for (const SceneObject* p = &o; p; p = p->parent()) {
    if (const UiRoot* root = p->GetComponent<UiRoot>()) return root->AnchorShift(direction);
    // Tested after the root, so an anchor on the root object itself adds nothing. TopLeft inside
    // Right sums to (0, 1), a shift upward only.
    if (const UiAnchor* a = p->GetComponent<UiAnchor>(); a && a->enabled())
      direction = direction + AnchorDirection(a->anchor);
  }
  return {};
}

Vec2 Widget::DesignPosition() const {
  Vec3 pos, scale;
  DesignTransform(object(), pos, scale);
  return pos.xy() + AnchorOffset(object());
}

Rect Widget::DesignRect() const {
  Vec3 pos, scale;
  DesignTransform(object(), pos, scale);
  const Vec2 s = HitSize();
  return Rect::FromCenter(pos.xy() + AnchorOffset(object()),
                          {std::fabs(s.x * scale.x), std::fabs(s.y * scale.y)});
}

Panel* Widget::OwnerPanel() const {
  for (const SceneObject* o = &object(); o; o = o->parent())
    if (Panel* p = o->GetComponent<Panel>()) return p;
  return nullptr;
}

int Widget::PanelDepth() const {
  const Panel* p = OwnerPanel();
  return p ? p->depth : 0;
}

float Widget::FinalAlpha() const {
  float a = alpha();
  for (const SceneObject* o = &object(); o; o = o->parent()) {
    // A panel already starts with its own alpha, so it is skipped here.
    if (Panel* p = o->GetComponent<Panel>(); p && p != this) a *= p->alpha();
  }
  return a;
}

}  // namespace mk
