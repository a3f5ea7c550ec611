#include "engine/ui/widget.h"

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
  pos = ppos + o.localPosition().Scaled(pscale);
  scale = pscale.Scaled(o.localScale());
}

}  // namespace

Vec2 Widget::DesignPosition() const {
  Vec3 pos, scale;
  DesignTransform(object(), pos, scale);
  return pos.xy();
}

Rect Widget::DesignRect() const {
  Vec3 pos, scale;
  DesignTransform(object(), pos, scale);
  const Vec2 s = HitSize();
  return Rect::FromCenter(pos.xy(), {std::fabs(s.x * scale.x), std::fabs(s.y * scale.y)});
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
    if (Panel* p = o->GetComponent<Panel>(); p && p != this) a *= p->alpha();
  }
  return a;
}

}  // namespace mk
