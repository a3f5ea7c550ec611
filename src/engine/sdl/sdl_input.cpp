/*
 * Turns SDL events into calls on the engine's Input and moves the scene's joystick from keys and
 * controllers. Handle takes events as they arrive and records held keys, finger slots and open
 * controllers. Update polls that record through DirectionalAxes and passes the result to the
 * joystick, so movement follows state rather than single events. ReleaseAll clears keys and
 * fingers but keeps the controllers open.
 */
#include "engine/sdl/sdl_input.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/input/input.h"
#include "engine/input/joystick.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene.h"

namespace mk {
namespace {

// Raw readings up to 7208 of 32767 count as zero. Values past the edge are not rescaled, so the
// axis jumps from 0 to about 0.22.
constexpr float kStickDeadZone = 0.22f;

float StickAxis(SDL_GameController* c, SDL_GameControllerAxis axis) {
  const float v = static_cast<float>(SDL_GameControllerGetAxis(c, axis)) / 32767.0f;
  // The raw range is -32768 to 32767, so full left divides to slightly below -1 and needs the
  // clamp.
  return std::fabs(v) < kStickDeadZone ? 0.0f : std::clamp(v, -1.0f, 1.0f);
}

}  // namespace

SdlInput::SdlInput(Engine& engine) : engine_(engine) {
  // The callback only sets a flag; the search for the joystick waits until joystick() is next
  // called.
  sceneToken_ = engine_.sceneLoaded.Add([this](Scene&) { sceneChanged_ = true; });
  OpenControllers();
}

SdlInput::~SdlInput() {
  // The callback holds this, so it must not outlive the object.
  engine_.sceneLoaded.Remove(sceneToken_);
  for (auto& [id, c] : controllers_) SDL_GameControllerClose(c);
}

// Controllers are keyed by instance id because the removal event carries that id, not the device
// index used to open them.
void SdlInput::OpenControllers() {
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) return;
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (!SDL_IsGameController(i)) continue;
    if (SDL_GameController* c = SDL_GameControllerOpen(i))
      controllers_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c))] = c;
  }
}

std::string SdlInput::KeyName(int32_t sdlKeycode) {
  std::string n = SDL_GetKeyName(sdlKeycode);
  for (char& ch : n) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return n;
}

// Gives a finger a small number that it keeps until it lifts. With slots 0 and 1 taken, lifting
// the first finger frees 0 and the next new finger gets 0 again. An unknown finger yields -1
// unless create is set.
int SdlInput::FingerSlot(int64_t sdlFinger, bool create) {
  if (auto it = fingers_.find(sdlFinger); it != fingers_.end()) return it->second;
  if (!create) return -1;
  int slot = 0;  // the lowest free number, as touch ids usually are
  while (std::any_of(fingers_.begin(), fingers_.end(), [&](auto& f) { return f.second == slot; }))
    ++slot;
  fingers_[sdlFinger] = slot;
  return slot;
}

bool SdlInput::Handle(const SDL_Event& e, const ViewTransform& view, Vec2 pixelsPerPoint) {
  Input& in = engine_.input();
  auto point = [&](int x, int y) {
    return view.PixelToDesign(
        {static_cast<float>(x) * pixelsPerPoint.x, static_cast<float>(y) * pixelsPerPoint.y});
  };
  switch (e.type) {
    case SDL_MOUSEMOTION:
      // SDL can make mouse events out of touches; the finger events already cover those.
      if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
      in.MouseMove(point(e.motion.x, e.motion.y));
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) return false;
      const int b = e.button.button == SDL_BUTTON_LEFT     ? 0
                    : e.button.button == SDL_BUTTON_RIGHT  ? 1
                    : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                           : -1;
      if (b < 0) return false;
      // The pointer moves first, so the button acts at the position of the click.
      in.MouseMove(point(e.button.x, e.button.y));
      in.MouseButton(b, e.type == SDL_MOUSEBUTTONDOWN);
      return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Finger positions are fractions of the window.
      const Vec2 p = view.PixelToDesign({e.tfinger.x * static_cast<float>(view.pixelWidth()),
                                         e.tfinger.y * static_cast<float>(view.pixelHeight())});
      // Only a finger going down gets a new slot. Motion or lift of a finger forgotten by
      // ReleaseAll is not passed on.
      const int slot = FingerSlot(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
      if (slot < 0) return false;
      if (e.type == SDL_FINGERDOWN) {
        in.TouchDown(slot, p);
      } else if (e.type == SDL_FINGERMOTION) {
        in.TouchMove(slot, p);
      } else {
        // The last position is delivered before the lift, and the slot is freed only after both.
        in.TouchMove(slot, p);
        in.TouchUp(slot);
        fingers_.erase(e.tfinger.fingerId);
      }
      return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Auto-repeat is consumed here, so Input sees one press per key stroke.
      if (e.key.repeat) return true;
      const bool down = e.type == SDL_KEYDOWN;
      const std::string name = KeyName(e.key.keysym.sym);
      in.Key(name, down);
      held_[name] = down;
      if (down && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK))
        in.PressBackKey();
      return true;
    }
    case SDL_CONTROLLERDEVICEADDED:
      // Here `which` is a device index, while in the removal event it is an instance id.
      if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which))
        controllers_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c))] = c;
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (auto it = controllers_.find(e.cdevice.which); it != controllers_.end()) {
        SDL_GameControllerClose(it->second);
        controllers_.erase(it);
      }
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
      // Sticks and d-pad need no events, as DirectionalAxes polls them.
      if (e.cbutton.button == SDL_CONTROLLER_BUTTON_BACK) in.PressBackKey();
      return true;
    default:
      return false;
  }
}

// The first controller with any deflection replaces the keys entirely; otherwise the keys decide,
// and opposite keys cancel out.
Vec2 SdlInput::DirectionalAxes() const {
  auto key = [&](const char* a, const char* b) {
    auto held = [&](const char* n) {
      auto it = held_.find(n);
      return it != held_.end() && it->second;
    };
    return held(a) || held(b);
  };
  Vec2 keys{static_cast<float>(key("right", "d")) - static_cast<float>(key("left", "a")),
            static_cast<float>(key("up", "w")) - static_cast<float>(key("down", "s"))};
  for (auto& [id, c] : controllers_) {
    // SDL's stick y grows downwards; negating it makes up positive, as for the keys. The d-pad is
    // added on top, so each axis can reach 2 in size.
    Vec2 pad{StickAxis(c, SDL_CONTROLLER_AXIS_LEFTX), -StickAxis(c, SDL_CONTROLLER_AXIS_LEFTY)};
    pad.x += static_cast<float>(SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_RIGHT)) -
             static_cast<float>(SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_LEFT));
    pad.y += static_cast<float>(SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_UP)) -
             static_cast<float>(SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_DOWN));
    if (pad.x != 0 || pad.y != 0) return pad;
  }
  return keys;
}

Joystick* SdlInput::joystick() {
  Scene* scene = engine_.scene();
  // The flag catches a new scene that happens to sit at the old one's address. A search that finds
  // nothing is remembered too.
  if (sceneChanged_ || scene != boundScene_) {
    sceneChanged_ = false;
    boundScene_ = scene;
    driving_ = false;
    Joystick* found = nullptr;
    if (scene) {
      for (Joystick* j : scene->FindComponents<Joystick>()) {
        if (!found) found = j;
        if (j->object().name() == "Movement") {
          found = j;
          break;
        }
      }
    }
    joystick_ = found ? found->object().ref() : ObjectRef();
  }
  SceneObject* o = joystick_.get();
  return o ? o->GetComponent<Joystick>() : nullptr;
}

// driving_ means the joystick's current axes came from here. Pressing right on a free joystick
// sets (1, 0); letting go sets (0, 0) once, and later steps leave the joystick alone so a pointer
// can use it. A joystick already held by something else is not taken over.
void SdlInput::Update() {
  Joystick* j = joystick();
  if (!j) return;
  const Vec2 axes = DirectionalAxes();
  const bool wanted = axes.x != 0 || axes.y != 0;
  if (!j->isActiveAndEnabled()) {
    driving_ = false;
    return;
  }
  if (wanted && (driving_ || !j->held())) {
    j->SetAxes(axes.x, axes.y);
    driving_ = true;
  } else if (!wanted && driving_) {
    j->SetAxes(0, 0);
    driving_ = false;
  }
}

// Keys count again only after a new press, but a stick still tilted drives the joystick again at
// the next Update.
void SdlInput::ReleaseAll() {
  engine_.input().ReleaseAll();
  held_.clear();
  fingers_.clear();
  if (Joystick* j = driving_ ? joystick() : nullptr) j->SetAxes(0, 0);
  driving_ = false;
}

}  // namespace mk
