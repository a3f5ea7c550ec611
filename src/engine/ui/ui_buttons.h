#pragma once
// Two button components that raise event lists on click. While one click of a kind is being
// handled, a second click of the same kind (a nested one) is ignored; `current` names the button
// whose click is running. `current` lives in the World, like every shared value.
#include <string>

#include "engine/scene/event.h"
#include "engine/ui/widgets.h"

namespace mk {

class World;

// A button that also swaps its sprite by state: normal (the sprite it started with), hover, pressed
// and disabled, for its Sprite and its Picture alike; an empty name keeps the normal one. It is
// enabled while its collider is (its own enabled flag when it has no collider).
class UIButtonII : public Cloneable<UIButtonII, Button> {
 public:
  enum class State { Normal, Hover, Pressed, Disabled };

  std::string hoverSprite, pressedSprite, disabledSprite;
  std::string hoverSprite2D, pressedSprite2D, disabledSprite2D;
  // Resize the sprite to its pixel size on each change (for the renderer that knows sizes).
  bool pixelSnap = false;
  // Highlight while another touch drags over the button.
  bool dragHighlight = false;

  UIButtonII() = default;
  UIButtonII(const UIButtonII& o);

  // The button whose click is being handled, or nullptr.
  static UIButtonII* current(World& world);

  bool enabledState() const;
  // Disabling turns the collider off and shows the disabled state.
  void SetEnabledState(bool enabled);
  State state() const { return state_; }
  void SetButtonState(State s);
  // Pointer over the button (a desktop front end); `dragging`: another touch is held.
  void OnHover(bool over, bool dragging = false);

  bool IsHitTarget() const override { return enabledState() && isActiveAndEnabled(); }
  void Awake() override;
  void OnPress(bool down) override;
  void OnClick() override;

 private:
  void CaptureNormal();
  std::string normalSprite_, normalSprite2D_;
  bool captured_ = false;
  State state_ = State::Normal;
};

// Only the click part: raises onClick with `current` set, ignoring nested clicks and clicks while
// disabled.
class UIEventButton : public Cloneable<UIEventButton> {
 public:
  Event<> onClick;
  static UIEventButton* current(World& world);
  void OnClick() override;
};

}  // namespace mk
