#pragma once
// The engine host: owns the game clock, the input state, the audio and renderer backends and
// the current scene, and runs the fixed-step main loop.
//
// A frame (RunFrame) does, in this order:
//   1. input: this frame's touch phases, keys and buttons (Input::BeginFrame)
//   2. the clocks advance: real time by the frame, game time by the frame times the scale
//   3. Start() of components that became active since the last frame
//   4. widget pointer events: presses, drags, clicks (UiEvents)
//   5. fixed steps (1/60 s of game time each, as many as the game time allows): FixedUpdate,
//      then physics (bodies, triggers, collisions)
//   6. Update(dt) of every active component
//   7. the scheduler pass: timers and sequences due in this frame, in order
//   8. tweens
//   9. objects marked for destruction are destroyed
//  10. a scene switch asked for during the frame happens here
//  11. the renderer draws the scene
//
// Step(realSeconds) runs as many whole 1/60 s frames as the real time allows (the remainder
// carries over); RunFrames(n) runs n of them; RunFrame(s) runs one frame of any length.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/scene/event.h"
#include "engine/scene/game_clock.h"
#include "engine/scene/renderer.h"

namespace mk {

class AudioOutput;
class Input;
class TextEntry;
class UrlOpener;
class WindowControl;
class Random;
class Scene;
class UiEvents;
class World;

struct EngineOptions {
  double frameRate = 60;      // frames per real second for Step and RunFrames
  double fixedStepRate = 60;  // physics steps per game second
  int maxFramesPerStep = 0;   // a cap for Step (0: none), so a stalled front end catches up
  int asyncLoadFrames = 3;    // frames an asynchronous scene load takes
};

// A scene load in progress (LoadSceneAsync). progress climbs to 0.9 while loading and is 1
// once the new scene is in place.
struct SceneLoad {
  std::string sceneName;
  float progress = 0;
  bool isDone = false;
  int framesLeft = 0;
};

class Engine {
 public:
  using SceneBuilder = std::function<void(Scene&)>;

  explicit Engine(World& world, EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  World& world() const { return world_; }
  GameClock& time() { return clock_; }
  Input& input() { return *input_; }
  UiEvents& ui() { return *ui_; }
  // Randomness for visual effects only (shakes): the game rules draw from the World's Random,
  // whose scripted values effects must not consume.
  Random& effectRandom() { return *effectRandom_; }
  const EngineOptions& options() const { return options_; }

  // Backends. The engine starts with a NullRenderer and a SilentAudio of its own; a backend
  // set here must outlive the engine (or be replaced first).
  Renderer& renderer() { return *renderer_; }
  void SetRenderer(Renderer* renderer);
  AudioOutput& audio() { return *audio_; }
  void SetAudio(AudioOutput* audio);
  // The on-screen keyboard and the opener of web addresses; headless ones of the engine's own
  // until a front end sets its.
  TextEntry& textEntry() { return *textEntry_; }
  void SetTextEntry(TextEntry* entry);
  UrlOpener& urlOpener() { return *urlOpener_; }
  void SetUrlOpener(UrlOpener* opener);
  // Full screen and the window's size.
  WindowControl& windowControl() { return *windowControl_; }
  void SetWindowControl(WindowControl* control);

  // ---- time ----
  float timeScale() const { return clock_.timeScale(); }
  // The one global time scale (game time per real time). Invalid values are refused.
  bool SetTimeScale(float scale) { return clock_.SetTimeScale(scale); }

  // ---- scenes ----
  // A builder makes the scene's objects (from a layout, from code). An empty builder gives an
  // empty scene.
  void RegisterScene(std::string name, SceneBuilder builder);
  bool HasScene(std::string_view name) const;
  // Leaves the current scene and builds `name`: at once when called between frames, at the
  // end of the frame when called during one (or while a scene is being built). False (and
  // logged) for an unknown name.
  bool LoadScene(const std::string& name);
  // The same, spread over options().asyncLoadFrames frames; nullptr for an unknown name.
  std::shared_ptr<const SceneLoad> LoadSceneAsync(const std::string& name);
  Scene* scene() { return scene_.get(); }
  // Raised after a scene has been built (before its first frame).
  Event<Scene&> sceneLoaded;

  // ---- the loop ----
  int Step(double realSeconds);
  void RunFrames(int frames);
  void RunFrame(double realSeconds);
  // Runs whole frames until at least `seconds` of game time have passed; returns the frames.
  int RunGameSeconds(double seconds);
  double frameSeconds() const { return 1.0 / options_.frameRate; }
  // Real time Step still needs before it runs the next frame.
  double secondsToNextFrame() const {
    const double left = frameSeconds() - stepRemainder_;
    return left > 0 ? left : 0;
  }
  bool inFrame() const { return inFrame_; }

  // ---- application ----
  // Paused: components get OnApplicationPause(true) and Step runs no frames until resumed
  // (OnApplicationPause(false)). Repeated calls with the same state do nothing.
  void SetPaused(bool paused);
  bool paused() const { return paused_; }
  // Components get OnApplicationQuit once; the front end then leaves its loop.
  void Quit();
  bool quitRequested() const { return quit_; }

 private:
  void SwitchScene(const std::string& name);

  World& world_;
  EngineOptions options_;
  GameClock clock_;
  std::unique_ptr<Input> input_;
  std::unique_ptr<UiEvents> ui_;
  std::unique_ptr<Random> effectRandom_;
  std::unique_ptr<Renderer> ownRenderer_;
  std::unique_ptr<AudioOutput> ownAudio_;
  std::unique_ptr<TextEntry> ownTextEntry_;
  std::unique_ptr<UrlOpener> ownUrlOpener_;
  std::unique_ptr<WindowControl> ownWindowControl_;
  WindowControl* windowControl_;
  Renderer* renderer_;
  AudioOutput* audio_;
  TextEntry* textEntry_;
  UrlOpener* urlOpener_;
  std::map<std::string, SceneBuilder, std::less<>> builders_;
  std::unique_ptr<Scene> scene_;
  std::string pendingScene_;
  std::shared_ptr<SceneLoad> asyncLoad_;
  double stepRemainder_ = 0;
  int64_t fixedAccumulator_ = 0;
  bool inFrame_ = false;
  bool switching_ = false;
  bool paused_ = false;
  bool quit_ = false;
};

}  // namespace mk
