#pragma once
// The on-screen joystick: a widget that a finger drags; its two axes (-1..1) give the
// direction and strength. Scripts and the keyboard set the axes directly with SetAxes.
#include "engine/scene/event.h"
#include "engine/ui/widget.h"

namespace mk {

class Joystick : public Cloneable<Joystick, Widget> {
 public:
  float radius = 100;  // design units from the centre to full deflection

  float horizontal() const { return h_; }
  float vertical() const { return v_; }
  bool held() const { return held_; }
  // Raised every time the axes change while the stick is held or set.
  Event<> onDrag;

  // Sets both axes (the vector is cut to length 1) and holds the stick; (0, 0) lets it go.
  void SetAxes(float horizontal, float vertical);
  void Release();

  std::string_view kind() const override { return "joystick"; }
  bool IsHitTarget() const override { return isActiveAndEnabled(); }
  Vec2 HitSize() const override;
  void OnPress(bool pressed) override;
  void OnDrag(const PointerEvent& e) override;
  void OnDisable() override { Release(); }

 private:
  float h_ = 0, v_ = 0;
  bool held_ = false;
};

}  // namespace mk
