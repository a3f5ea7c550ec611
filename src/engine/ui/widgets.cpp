/*
 * Applies values to buttons, toggles, scroll views, fill bars and grids and to the objects that
 * show them. Toggle and FillBar store the value and update the display before raising onChange, so
 * handlers read the new state. After cloning, OnCloned passes pointers to other objects through
 * the CloneMap.
 */
#include "engine/ui/widgets.h"

#include <algorithm>

#include "engine/scene/scene_object.h"

namespace mk {

namespace {

Vec2 SizeFromSiblings(const Widget& self) {
  if (self.size.x != 0 || self.size.y != 0) return self.size;
  for (Widget* w : self.object().GetComponents<Widget>())
    if (w != &self && (w->size.x != 0 || w->size.y != 0)) return w->size;
  return {};
}

}  // namespace

Vec2 Button::HitSize() const { return SizeFromSiblings(*this); }

void Button::OnPress(bool down) {
  if (!isEnabled) return;
  pressed_ = down;
  onPress.Raise(down);
}

void Button::OnClick() {
  if (isEnabled) onClick.Raise();
}

Vec2 Toggle::HitSize() const { return SizeFromSiblings(*this); }

void Toggle::SetValue(bool v, bool notify) {
  const bool changed = v != value;
  value = v;
  if (checkmark) checkmark->SetActive(v);
  if (v && group != 0 && object().parent()) {
    SceneObject& p = *object().parent();
    for (size_t i = 0; i < p.childCount(); ++i) {
      Toggle* t = p.child(i).GetComponent<Toggle>();
      // The sibling's call has v false and so skips this block, which ends the recursion. Its
      // onChange comes before this toggle's own.
      if (t && t != this && t->group == group && t->value) t->SetValue(false, notify);
    }
  }
  if (changed && notify) onChange.Raise(v);
}

// A click on a grouped toggle that is already on leaves it on and raises nothing.
void Toggle::OnClick() { SetValue(group != 0 ? true : !value); }

void Toggle::Start() {
  if (checkmark) checkmark->SetActive(value);
}

void Toggle::OnCloned(const CloneMap& map) { checkmark = map.Map(checkmark); }

void ScrollView::Awake() {
  if (content && !haveBase_) {
    contentBase_ = content->localPosition();
    haveBase_ = true;
  }
}

void ScrollView::SetOffset(Vec2 o) {
  const Vec2 view = size;
  // Content 1000 wide in a view of 400 scrolls from 0 to 600; content smaller than the view gives
  // 0 and stays put.
  const float maxX = std::max(0.0f, contentSize.x - view.x);
  const float maxY = std::max(0.0f, contentSize.y - view.y);
  if (axis == ScrollAxis::Vertical) o.x = 0;
  if (axis == ScrollAxis::Horizontal) o.y = 0;
  offset_ = {std::clamp(o.x, 0.0f, maxX), std::clamp(o.y, 0.0f, maxY)};
  if (content) {
    if (!haveBase_) {
      contentBase_ = content->localPosition();
      haveBase_ = true;
    }
    // Scrolling down the list moves the content up; scrolling right moves it left.
    content->SetLocalPosition(contentBase_ + Vec3{-offset_.x, offset_.y, 0});
  }
}

void ScrollView::OnDrag(const PointerEvent& e) {
  // Dragging up by 30 adds 30 to the vertical offset, which moves the content up by 30, along with
  // the pointer.
  SetOffset({offset_.x - e.delta.x, offset_.y + e.delta.y});
}

void ScrollView::OnCloned(const CloneMap& map) {
  content = map.Map(content);
  haveBase_ = false;
}

void FillBar::SetValue(float v) {
  v = v < 0 ? 0 : (v > 1 ? 1 : v);
  // NaN fails both tests above and would otherwise be stored; since it differs even from itself,
  // each such call would raise onChange.
  if (!(v >= 0)) v = 0;  // NaN
  const bool changed = v != value_;
  value_ = v;
  if (foreground) foreground->SetFill(v);
  if (changed) onChange.Raise(v);
}

void FillBar::OnCloned(const CloneMap& map) { foreground = map.Map(foreground); }

void Grid::Reposition() {
  SceneObject& o = object();
  int cell = 0;
  for (size_t i = 0; i < o.childCount(); ++i) {
    SceneObject& ch = o.child(i);
    if (ch.pendingDestroy() || (hideInactive && !ch.activeSelf())) continue;
    // With 3 columns of 100 by 100, cell 4 is column 1, row 1, placed at (100, -100).
    const int col = columns > 0 ? cell % columns : cell;
    const int row = columns > 0 ? cell / columns : 0;
    const Vec3 p = ch.localPosition();
    ch.SetLocalPosition(
        {static_cast<float>(col) * cellWidth, -static_cast<float>(row) * cellHeight, p.z});
    ++cell;
  }
}

}  // namespace mk
