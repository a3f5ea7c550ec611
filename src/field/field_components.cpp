/*
 * Moves the field character from joystick or pointer input, walks objects along a patrol path and
 * drives the map tutorial's arrows. For the character, Start gathers the references and Update
 * turns input into a displacement, a facing and a walk clock, from which ShowFrame picks the
 * sprite. Trigger contacts are handed to the field part of the play UI. The tutorial arrows share
 * one stored step number; storing a step raises an event that makes each enabled arrow show or
 * hide itself.
 */
#include "field/field_components.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"
#include "engine/input/joystick.h"
#include "engine/numeric.h"
#include "engine/physics/tile_map.h"
#include "engine/scene/camera.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene.h"
#include "engine/ui/widgets.h"
#include "engine/world.h"
#include "field/field_part.h"
#include "records/qm_const.h"
#include "stage/play/play_statics.h"
#include "stage/play/scene_play_ui.h"

namespace mk {
namespace {

// The order must follow the numeric values of Facing, since ShowFrame reads the frame table at
// facing * 4 + frame.
constexpr std::array<const char*, 4> kDirNames = {"down", "left", "right", "up"};

}  // namespace

// ---- PhysicCharBehaviour ----------------------------------------------------------------------

void PhysicCharBehaviour::SetLook(const std::string& look) {
  look_ = look;
  for (size_t d = 0; d < 4; ++d)
    for (size_t f = 0; f < 4; ++f)
      frames_[d * 4 + f] = look + "_" + kDirNames[d] + "_" + std::to_string(f);
  // The names changed but the index may not have, so -1 makes ShowFrame assign the sprite again.
  shown_ = -1;
  ShowFrame();
}

void PhysicCharBehaviour::Start() {
  statics_ = &world().Get<PlayStatics>();
  input_ = &engine().input();
  sprite_ = object().GetComponent<Sprite>();
  if (!joystick) {
    if (SceneObject* o = scene().Find(QmConst::MyJoystick)) joystick = o->GetComponent<Joystick>();
    if (!joystick) joystick = scene().FindComponent<Joystick>();
  }
  if (!tiles)
    if (auto* layer = scene().FindComponent<TileMapLayer>()) tiles = &layer->map;
  if (!camera) camera = scene().FindComponent<Camera>();
  ShowFrame();
}

void PhysicCharBehaviour::Update(float dt) {
  // Returning here also leaves the walk clock alone, so a blocked character keeps its current
  // frame.
  if (!statics_ || !statics_->CharacterMayMove()) return;
  bool walk = false;
  if (statics_->IsJoystick) {
    const float h = joystick ? joystick->horizontal() : 0;
    const float v = joystick ? joystick->vertical() : 0;
    // Only the stick's direction counts, not how far it is pushed: (0.3, 0.4) has length 0.5 and
    // becomes (0.6, 0.8).
    const float m = std::sqrt(h * h + v * v);
    const Vec2 d = m > 0.00001f ? Vec2{h / m, v / m} : Vec2{};
    Move(d * (dt * kJoystickSpeed));
    const bool held = input_->anyPointerHeld() || (joystick && joystick->held());
    if (held && m > 0) {
      ++statics_->MonsterRadarIndicator;
      walk = true;
    }
    // A centred stick gives 0, 0, which Face resolves to Down.
    Face(h, v);
  } else {
    bool touching = false;
    Vec2 point;
    if (input_->touchCount() > 0) {
      const Touch& t = input_->GetTouch(0);
      // The first frame of a touch does not move the character, and the mouse branch below matches
      // that.
      touching = t.phase == TouchPhase::Moved || t.phase == TouchPhase::Stationary;
      point = t.position;
    } else if (input_->GetMouseButton(0) && !input_->GetMouseButtonDown(0)) {
      touching = true;  // a held mouse button after its first frame
      point = input_->mousePosition();
    }
    if (touching && camera) {
      ++statics_->MonsterRadarIndicator;
      const Vec2 target = camera->ScreenToWorld(point);
      const Vec2 here = object().localPosition().xy();
      const Vec2 off = target - here;
      const float dist = off.Length();
      const float step = kTouchSpeed * dt;
      // The last step is cut to the remaining distance so the character does not overshoot and
      // jitter around the pointer. With a step of 0.1 and a distance of 0.5, the offset is scaled
      // by 0.2.
      Move(dist <= step || dist <= 0 ? off : off * (step / dist));
      Face(off.x, off.y);
      walk = true;
    }
  }
  // Restarting the clock on each change makes a walk begin at frame 0.
  if (walk != walking_) walkClock_ = 0;
  walking_ = walk;
  if (walking_) walkClock_ += dt;
  ShowFrame();
}

// The larger axis wins, and a tie goes to the vertical one.
void PhysicCharBehaviour::Face(float horizontal, float vertical) {
  if (std::fabs(horizontal) <= std::fabs(vertical))
    facing_ = vertical > 0 ? Facing::Up : Facing::Down;
  else
    facing_ = horizontal > 0 ? Facing::Right : Facing::Left;
}

void PhysicCharBehaviour::Move(Vec2 delta) {
  if (delta.x == 0 && delta.y == 0) return;
  const Vec3 p = object().localPosition();
  // Collision is tested with a box around the feet, so the offset is added before the slide and
  // taken off again after it.
  const Vec2 feet = p.xy() + footprintOffset;
  const Vec2 to = tiles ? tiles->SlideBox(feet, footprintHalf, delta, kCornerSlip) - footprintOffset
                        : p.xy() + delta;
  object().SetLocalPosition({to.x, to.y, p.z});
}

void PhysicCharBehaviour::ShowFrame() {
  if (!sprite_ || look_.empty()) return;
  int32_t frame = 0;
  if (walking_) {
    const float cycle = walkClock_ * kFramesPerSecond;
    // The clock wraps over four frames: a cycle of 5.5 leaves 1.5, which is frame 1.
    frame = FloatToInt32(std::fmod(cycle, 4.0f)) & 3;
  }
  const int32_t pick = static_cast<int32_t>(facing_) * 4 + frame;
  if (pick == shown_) return;
  shown_ = pick;
  sprite_->spriteName = frames_[static_cast<size_t>(pick)];
}

// ---- PlayerController -------------------------------------------------------------------------

ScenePlayUI* PlayerController::ui() {
  if (!ui_) ui_ = ScenePlayUI::Of(scene());
  return ui_;
}

void PlayerController::OnTriggerEnter(SceneObject& other) {
  if (ScenePlayUI* u = ui()) u->field().OnFieldTriggerEnter(other);
}

void PlayerController::OnTriggerExit(SceneObject& other) {
  if (ScenePlayUI* u = ui()) u->field().OnFieldTriggerExit(other);
}

// ---- PatrolBehaviour --------------------------------------------------------------------------

void PatrolBehaviour::Awake() {
  BasePos = object().localPosition();
  // The first leg runs from the placed position to the last path point, and the path is then
  // followed backwards.
  index_ = Path.empty() ? 0 : static_cast<int32_t>(Path.size()) - 1;
  reverse_ = true;
}

void PatrolBehaviour::FixedUpdate(float dt) { Step(dt); }

void PatrolBehaviour::Step(float dt) {
  if (Path.empty()) return;
  // The tick that uses up the wait does not move yet; the next leg starts on the following tick.
  if (wait_ > 0) {
    wait_ -= dt;
    return;
  }
  const int32_t n = static_cast<int32_t>(Path.size());
  index_ = ((index_ % n) + n) % n;
  if (!legStarted_) {
    from_ = object().localPosition();
    legStarted_ = true;
  }
  const Vec2 off = Path[static_cast<size_t>(index_)];
  // Path points are offsets from the position held at Awake, not from the previous point.
  const Vec3 target{BasePos.x + off.x, BasePos.y + off.y, from_.z};
  legTime_ += dt;
  // A MovingTime of 0 skips the interpolation and jumps straight to the target.
  if (legTime_ < MovingTime) {
    const float k = std::clamp(MovingTime > 0 ? legTime_ / MovingTime : 1.0f, 0.0f, 1.0f);
    object().SetLocalPosition(
        {from_.x + (target.x - from_.x) * k, from_.y + (target.y - from_.y) * k, from_.z});
    return;
  }
  object().SetLocalPosition(target);
  legStarted_ = false;
  if (WrapMode == 1) {
    legTime_ = 0;
    wait_ = WaitingTime;
    // Mode 1 loops downwards: three points are visited as 2, 1, 0, 2.
    index_ = ((index_ - 1) % n + n) % n;
  } else if (WrapMode == 2) {
    legTime_ = 0;
    wait_ = WaitingTime;
    if (n == 1) return;
    // Mode 2 goes back and forth: three points are visited as 2, 1, 0, 1, 2.
    if (reverse_) {
      if (index_ == 0) {
        reverse_ = false;
        ++index_;
      } else {
        --index_;
      }
    } else {
      if (index_ == n - 1) {
        reverse_ = true;
        --index_;
      } else {
        ++index_;
      }
    }
  }
  // Other modes stay on the first target reached: the leg time keeps it there.
}

// ---- TutorialMapArrow -------------------------------------------------------------------------

int32_t TutorialMapArrow::State() { return world().prefs().GetInt(MapTutorial::kKey, 0); }

void TutorialMapArrow::Store(int32_t state) {
  // The step never goes below the first one, whatever order the arrows leave in.
  world().prefs().SetInt(MapTutorial::kKey, std::max(state, 0));
  // The step is written before the event is raised because the listeners read it back through
  // State.
  world().prefs().Flush();
  world().Get<MapTutorial>().onStateChanged.Raise();
}

void TutorialMapArrow::OnEnable() {
  if (needPressedButton) buttonSub_ = needPressedButton->onClick.Add([this] { Advance(); });
  if (needDragJoystick) dragSub_ = needDragJoystick->onDrag.Add([this] { Advance(); });
  stateEvent_ = &world().Get<MapTutorial>().onStateChanged;
  stateSub_ = stateEvent_->Add([this] { StartAnimation(); });
  // The event reports only changes, so the current step has to be applied once by hand.
  StartAnimation();
}

void TutorialMapArrow::OnDisable() {
  if (needPressedButton && buttonSub_) needPressedButton->onClick.Remove(buttonSub_);
  if (needDragJoystick && dragSub_) needDragJoystick->onDrag.Remove(dragSub_);
  if (stateEvent_ && stateSub_) stateEvent_->Remove(stateSub_);
  buttonSub_ = dragSub_ = stateSub_ = 0;
  bob_.Kill(false);
  if (arrow && haveRest_) arrow->SetLocalPosition(rest_);
  // An arrow disabled during its own step puts the tutorial back by one, so stage 2 stores 1. Its
  // subscriptions are already gone, so it does not react to that change itself.
  if (State() == stage) Store(stage - 1);
}

void TutorialMapArrow::OnCloned(const CloneMap& map) { arrow = map.Map(arrow); }

void TutorialMapArrow::StartAnimation() {
  if (!arrow) return;
  const bool visible = State() == stage;
  arrow->SetActive(visible);
  if (!visible) {
    bob_.Kill(false);
    return;
  }
  if (bob_.IsActive()) return;
  // The rest position is taken once, before the first bob; reading it later could pick up a point
  // in mid-swing and make the arrow drift.
  if (!haveRest_) {
    rest_ = arrow->localPosition();
    haveRest_ = true;
  }
  arrow->SetLocalPosition(rest_);
  const Vec3 to{rest_.x + moveToPosition.x, rest_.y + moveToPosition.y, rest_.z};
  bob_ = scene().tweens().Move(*arrow, to, kBobSeconds).SetLoops(-1, LoopType::Yoyo);
}

void TutorialMapArrow::Advance() {
  // Input during another arrow's step leaves the stored step unchanged.
  if (State() == stage) Store(stage + 1);
  if (arrow) arrow->SetActive(false);
}

// ---- TutorialArrow ----------------------------------------------------------------------------

void TutorialArrow::Update(float dt) {
  if (!target || !player) return;
  const Vec2 d = target->position().xy() - player->position().xy();
  constexpr float kDegrees = 57.29577951308232f;
  // The angle is 0 with the target to the right and 90 with it straight above.
  object().SetLocalRotation(std::atan2(d.y, d.x) * kDegrees);
}

}  // namespace mk
