/*
 * Turns a drag position into two axes of combined length at most 1: OnDrag divides the offset from
 * the centre by the radius, and SetAxes clamps, stores and notifies.
 */
#include "engine/input/joystick.h"

#include <cmath>

namespace mk {

Vec2 Joystick::HitSize() const {
  if (size.x != 0 || size.y != 0) return size;
  return {radius * 2, radius * 2};
}

void Joystick::SetAxes(float horizontal, float vertical) {
  if (!std::isfinite(horizontal) || !std::isfinite(vertical)) return;
  const float m = std::sqrt(horizontal * horizontal + vertical * vertical);
  if (m > 1) {
    horizontal /= m;
    vertical /= m;
  }
  if (m == 0) {
    Release();
    return;
  }
  held_ = true;
  if (horizontal == h_ && vertical == v_) return;
  h_ = horizontal;
  v_ = vertical;
  onDrag.Raise();
}

void Joystick::Release() {
  held_ = false;
  h_ = v_ = 0;
}

void Joystick::OnPress(bool pressed) {
  if (pressed) {
    held_ = true;
  } else {
    Release();
  }
}

void Joystick::OnDrag(const PointerEvent& e) {
  if (radius <= 0) return;
  const Vec2 d = (e.position - DesignPosition()) * (1 / radius);
  // Dropped because SetAxes takes (0, 0) as a release; the axes keep their last values.
  if (d == Vec2{}) return;
  SetAxes(d.x, d.y);
}

}  // namespace mk
