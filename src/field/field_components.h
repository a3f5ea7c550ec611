#pragma once
// The components of the field: the walking character (movement and trigger dispatch), the patrol
// of map objects, the tutorial arrows over map objects and the direction pointer.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/event.h"
#include "engine/scene/math.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/tween.h"

namespace mk {

class Button;
class Camera;
class Collider2D;
class Input;
class Joystick;
class ScenePlayUI;
class Sprite;
class TileMap;
struct PlayStatics;

// Facing codes of the walking character.
enum class Facing : int32_t { Down = 0, Left = 1, Right = 2, Up = 3 };

// Moves the field character every frame: by the on-screen joystick or toward the touch, out of
// blocked tiles, and counts the moving frames the radar reads.
//
// The radar counts a frame while something holds the joystick and its axes are not at rest. A
// finger or the mouse on the screen holds it; so does a held arrow/WASD key or gamepad stick,
// which the desktop front end feeds into the joystick's axes (Joystick::held), so walking by
// keyboard fills the radar like walking by finger.
class PhysicCharBehaviour : public Cloneable<PhysicCharBehaviour> {
 public:
  static constexpr float kJoystickSpeed = 1.8f;  // map units per second
  static constexpr float kTouchSpeed = 2.0f;
  static constexpr float kFramesPerSecond = 8;  // walk cycle
  // The box kept out of blocked tiles: the character's feet, a little narrower than its picture
  // and low in it, so the head and shoulders may pass in front of what stands behind.
  Vec2 footprintHalf{0.2f, 0.12f};
  Vec2 footprintOffset{0, -0.18f};  // from the object's position (the picture's centre)
  // How far across a push a corner may catch the feet and still turn them aside.
  static constexpr float kCornerSlip = 0.3f;
  // Map areas answer when the feet come this close: on touch, also where a wall stops the feet
  // flush beside the area.
  static constexpr float kTouchReach = 0.1f;

  // The walk pictures "<Look>_<dir>_<f>" of a look ("Knight", "Cat2", "Skin3").
  void SetLook(const std::string& look);
  const std::string& look() const { return look_; }
  Facing facing() const { return facing_; }
  bool walking() const { return walking_; }

  void Start() override;
  void Update(float dt) override;

  // The parts it works with; found at start when not set.
  Joystick* joystick = nullptr;
  const TileMap* tiles = nullptr;
  Camera* camera = nullptr;

 private:
  void Face(float horizontal, float vertical);
  void Move(Vec2 delta);
  void ShowFrame();

  PlayStatics* statics_ = nullptr;
  Input* input_ = nullptr;
  Sprite* sprite_ = nullptr;
  std::string look_;
  std::array<std::string, 16> frames_;  // direction * 4 + frame
  Facing facing_ = Facing::Down;
  bool walking_ = false;
  float walkClock_ = 0;
  int32_t shown_ = -1;
};

// Hands every map object the character enters or leaves to the field's trigger dispatch.
class PlayerController : public Cloneable<PlayerController> {
 public:
  void OnTriggerEnter(SceneObject& other) override;
  void OnTriggerExit(SceneObject& other) override;

 private:
  ScenePlayUI* ui();
  ScenePlayUI* ui_ = nullptr;
};

// Moves its object through offsets from its start position at fixed steps: loop, ping-pong or
// once to the first target.
class PatrolBehaviour : public Cloneable<PatrolBehaviour> {
 public:
  std::vector<Vec2> Path;
  float WaitingTime = 1;
  float MovingTime = 1;
  int32_t WrapMode = 2;  // 1 loop, 2 ping-pong, other: stop at the first target
  Vec3 BasePos;

  void Awake() override;
  void FixedUpdate(float dt) override;
  // One physics step (also for tests).
  void Step(float dt);

  int32_t index() const { return index_; }

 private:
  int32_t index_ = 0;
  bool reverse_ = true;  // the ping-pong direction flag
  bool legStarted_ = false;
  float wait_ = 0;
  float legTime_ = 0;
  Vec3 from_;
};

// The stored step of the map tutorial ("MapTutorialState") and the one notification every
// tutorial arrow listens to. One per World.
struct MapTutorial {
  static constexpr const char* kKey = "MapTutorialState";
  Event<> onStateChanged;
};

// A pointer over a map object, shown while the map tutorial is at its step; a click of its
// button or a drag of its joystick moves the tutorial on.
class TutorialMapArrow : public Cloneable<TutorialMapArrow> {
 public:
  static constexpr double kBobSeconds = 0.75;
  int32_t stage = 0;
  Vec2 moveToPosition{0, 0.3f};
  SceneObject* arrow = nullptr;
  Button* needPressedButton = nullptr;
  Joystick* needDragJoystick = nullptr;

  void OnEnable() override;
  void OnDisable() override;
  void OnCloned(const CloneMap& map) override;

  void StartAnimation();
  void Advance();

 private:
  int32_t State();
  void Store(int32_t state);

  Vec3 rest_;
  bool haveRest_ = false;
  uint64_t buttonSub_ = 0, dragSub_ = 0, stateSub_ = 0;
  Event<>* stateEvent_ = nullptr;
  TweenHandle bob_;
};

// Turns its picture toward a target, seen from the player object.
class TutorialArrow : public Cloneable<TutorialArrow> {
 public:
  SceneObject* player = nullptr;
  SceneObject* target = nullptr;
  void Update(float dt) override;
};

}  // namespace mk
