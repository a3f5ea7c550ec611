/*
 * Runs button clicks so that a click raised from inside another of the same kind is dropped, and
 * keeps a button's sprites in step with its state. Both OnClick methods go through HandleClick,
 * which holds the running button in the World and clears it afterwards. Hover, press and enable
 * changes all end in SetButtonState, which captures the starting sprite names before it first
 * replaces them.
 */
#include "engine/ui/ui_buttons.h"

#include "engine/physics/physics2d.h"
#include "engine/scene/scene_object.h"
#include "engine/world.h"

namespace mk {
namespace {

// The World's record of the click being handled, one per button kind.
template <class T>
struct ClickInProgress {
  T* current = nullptr;
};

// Runs fn with `current` set to `button`, unless another click of the kind is running.
template <class T, class F>
void HandleClick(World& world, T* button, F&& fn) {
  T*& current = world.Get<ClickInProgress<T>>().current;
  if (current) return;
  current = button;
  // Clears the record on every way out of fn, an exception included; left set, it would block all
  // later clicks of this kind.
  struct Reset {
    T*& c;
    ~Reset() { c = nullptr; }
  } reset{current};
  fn();
}

}  // namespace

// The captured names, the captured flag and the state are left out, so a copy starts uncaptured
// and reads the normal sprites from its own object.
UIButtonII::UIButtonII(const UIButtonII& o)
    : Cloneable<UIButtonII, Button>(o),
      hoverSprite(o.hoverSprite),
      pressedSprite(o.pressedSprite),
      disabledSprite(o.disabledSprite),
      hoverSprite2D(o.hoverSprite2D),
      pressedSprite2D(o.pressedSprite2D),
      disabledSprite2D(o.disabledSprite2D),
      pixelSnap(o.pixelSnap),
      dragHighlight(o.dragHighlight) {}

UIButtonII* UIButtonII::current(World& world) {
  return world.Get<ClickInProgress<UIButtonII>>().current;
}

bool UIButtonII::enabledState() const {
  if (const auto* c = object().GetComponent<Collider2D>()) return c->enabled();
  return isEnabled;
}

void UIButtonII::SetEnabledState(bool enabled) {
  if (auto* c = object().GetComponent<Collider2D>()) c->SetEnabled(enabled);
  // Written even when a collider decides, because Button::OnPress tests this flag by itself.
  isEnabled = enabled;
  SetButtonState(enabled ? State::Normal : State::Disabled);
}

void UIButtonII::CaptureNormal() {
  if (captured_) return;
  captured_ = true;
  if (auto* s = object().GetComponent<Sprite>()) normalSprite_ = s->spriteName;
  if (auto* p = object().GetComponent<Picture>()) normalSprite2D_ = p->textureName;
}

void UIButtonII::Awake() {
  CaptureNormal();
  if (!enabledState()) SetButtonState(State::Disabled);
}

void UIButtonII::SetButtonState(State s) {
  // May run before Awake, so the capture is made here too; a later one would take a hover or
  // disabled sprite for the normal one.
  CaptureNormal();
  state_ = s;
  const auto pick = [s](const std::string& normal, const std::string& hover,
                        const std::string& pressed, const std::string& disabled) {
    const std::string* chosen = &normal;
    if (s == State::Hover) chosen = &hover;
    if (s == State::Pressed) chosen = &pressed;
    if (s == State::Disabled) chosen = &disabled;
    return chosen->empty() ? normal : *chosen;
  };
  if (auto* sp = object().GetComponent<Sprite>(); sp && !normalSprite_.empty()) {
    sp->spriteName = pick(normalSprite_, hoverSprite, pressedSprite, disabledSprite);
  }
  if (auto* pic = object().GetComponent<Picture>(); pic && !normalSprite2D_.empty()) {
    pic->textureName = pick(normalSprite2D_, hoverSprite2D, pressedSprite2D, disabledSprite2D);
  }
}

void UIButtonII::OnHover(bool over, bool dragging) {
  // A held button keeps its pressed look until the release.
  if (!enabledState() || pressed()) return;
  if (dragging && !dragHighlight) over = false;
  SetButtonState(over ? State::Hover : State::Normal);
}

void UIButtonII::OnPress(bool down) {
  if (!enabledState()) return;
  Button::OnPress(down);
  SetButtonState(down ? State::Pressed : State::Normal);
}

void UIButtonII::OnClick() {
  if (!enabledState() || !isActiveAndEnabled()) return;
  HandleClick(world(), this, [this] { onClick.Raise(); });
}

UIEventButton* UIEventButton::current(World& world) {
  return world.Get<ClickInProgress<UIEventButton>>().current;
}

void UIEventButton::OnClick() {
  if (!isActiveAndEnabled()) return;
  HandleClick(world(), this, [this] { onClick.Raise(); });
}

}  // namespace mk
