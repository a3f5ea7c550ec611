#pragma once
// SDL events into the engine's input: the mouse and fingers in design-frame coordinates, named
// keys, the back key (Escape, the gamepad's back button), and the movement joystick driven by WASD,
// the arrow keys, the d-pad and the left stick of a game controller.
#include <cstdint>
#include <map>
#include <string>

#include "engine/scene/math.h"
#include "engine/scene/scene_object.h"
#include "engine/sdl/view.h"

union SDL_Event;
typedef struct _SDL_GameController SDL_GameController;

namespace mk {

class Engine;
class Joystick;
class Scene;

class SdlInput {
 public:
  explicit SdlInput(Engine& engine);
  ~SdlInput();
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  // view: where the design frame is; pixelsPerPoint: drawable pixels per window coordinate (above 1
  // on high-density screens). Returns true when the event was input.
  bool Handle(const SDL_Event& e, const ViewTransform& view, Vec2 pixelsPerPoint = {1, 1});
  // Once before each step: keys and sticks move the joystick.
  void Update();
  // The window lost focus: every held pointer, key and axis lets go.
  void ReleaseAll();

  // The axes the keys and sticks ask for now (0, 0 when none).
  Vec2 DirectionalAxes() const;
  // The joystick of the scene that keys and sticks drive: the one named "Movement", else the first
  // one (found once per scene).
  Joystick* joystick();

  // Key names as the engine's Input spells them: SDL's names in lower case ("left", "w", "escape",
  // "return").
  static std::string KeyName(int32_t sdlKeycode);

 private:
  int FingerSlot(int64_t sdlFinger, bool create);
  void OpenControllers();

  Engine& engine_;
  uint64_t sceneToken_ = 0;
  Scene* boundScene_ = nullptr;
  ObjectRef joystick_;
  bool sceneChanged_ = true;
  bool driving_ = false;
  std::map<int64_t, int> fingers_;
  std::map<std::string, bool> held_;
  std::map<int32_t, SDL_GameController*> controllers_;
};

}  // namespace mk
