/*
 * Drives the main loop and decides when one scene gives way to another. Step cuts real time into
 * whole frames, and RunFrame passes each frame's input and clock span through the current scene,
 * then carries out a due scene switch and draws. Load requests are only recorded while inFrame_ or
 * switching_ is set, because a switch destroys the very objects whose callbacks may be asking for
 * it. Each backend pointer falls back to an object the engine owns, so none is ever null.
 */
#include "engine/scene/engine.h"

#include <cmath>

#include "engine/audio/audio.h"
#include "engine/input/input.h"
#include "engine/input/text_entry.h"
#include "engine/input/url_opener.h"
#include "engine/numeric.h"
#include "engine/random.h"
#include "engine/scene/scene.h"
#include "engine/scene/tween.h"
#include "engine/ui/ui_events.h"
#include "engine/window_control.h"
#include "engine/world.h"

namespace mk {

Engine::Engine(World& world, EngineOptions options)
    : world_(world),
      options_(options),
      input_(std::make_unique<Input>()),
      ui_(std::make_unique<UiEvents>()),
      effectRandom_(std::make_unique<Random>(0x6566666563747321ULL)),
      ownRenderer_(std::make_unique<NullRenderer>()),
      ownAudio_(std::make_unique<SilentAudio>()),
      ownTextEntry_(std::make_unique<TextEntry>()),
      ownUrlOpener_(std::make_unique<UrlOpener>()),
      ownWindowControl_(std::make_unique<WindowControl>()),
      windowControl_(ownWindowControl_.get()),
      renderer_(ownRenderer_.get()),
      audio_(ownAudio_.get()),
      textEntry_(ownTextEntry_.get()),
      urlOpener_(ownUrlOpener_.get()) {
  // Written as !(x > 0) so that NaN is replaced too, along with zero and negative rates.
  if (!(options_.frameRate > 0)) options_.frameRate = 60;
  if (!(options_.fixedStepRate > 0)) options_.fixedStepRate = 60;
}

// Components say goodbye here while all engine members still exist; by member order asyncLoad_ and
// pendingScene_ would go first.
Engine::~Engine() { scene_.reset(); }

void Engine::SetRenderer(Renderer* renderer) {
  renderer_ = renderer ? renderer : ownRenderer_.get();
}

void Engine::SetAudio(AudioOutput* audio) { audio_ = audio ? audio : ownAudio_.get(); }

// The outgoing entry is closed first, so it must still exist when it is replaced.
void Engine::SetTextEntry(TextEntry* entry) {
  textEntry_->Close();
  textEntry_ = entry ? entry : ownTextEntry_.get();
}

void Engine::SetUrlOpener(UrlOpener* opener) { urlOpener_ = opener ? opener : ownUrlOpener_.get(); }

void Engine::SetWindowControl(WindowControl* control) {
  windowControl_ = control ? control : ownWindowControl_.get();
}

void Engine::RegisterScene(std::string name, SceneBuilder builder) {
  builders_[std::move(name)] = std::move(builder);
}

bool Engine::HasScene(std::string_view name) const { return builders_.contains(name); }

// The latest valid request wins: this drops an asynchronous load, and LoadSceneAsync drops a
// pending name. A load dropped before its switch begins never reports isDone. An unknown name
// leaves earlier requests standing.
bool Engine::LoadScene(const std::string& name) {
  if (!HasScene(name)) {
    world_.log().Error("no scene named \"" + name + "\"");
    return false;
  }
  asyncLoad_.reset();
  if (inFrame_ || switching_) {
    pendingScene_ = name;  // at the end of this frame (or of the next, while building)
  } else {
    SwitchScene(name);
  }
  return true;
}

std::shared_ptr<const SceneLoad> Engine::LoadSceneAsync(const std::string& name) {
  if (!HasScene(name)) {
    world_.log().Error("no scene named \"" + name + "\"");
    return nullptr;
  }
  pendingScene_.clear();
  asyncLoad_ = std::make_shared<SceneLoad>();
  asyncLoad_->sceneName = name;
  asyncLoad_->framesLeft = options_.asyncLoadFrames < 1 ? 1 : options_.asyncLoadFrames;
  return asyncLoad_;
}

// The guard clears switching_ even if a builder throws. Input and UI are reset while the old
// objects still exist. During the old scene's OnDestroy calls scene() is already null; during the
// builder it is the new scene.
void Engine::SwitchScene(const std::string& name) {
  struct Guard {
    bool& flag;
    explicit Guard(bool& f) : flag(f) { flag = true; }
    ~Guard() { flag = false; }
  } guard(switching_);
  ui_->Reset();
  input_->ReleaseAll();
  scene_.reset();  // leaving the old scene ends everything it held
  scene_ = std::make_unique<Scene>(*this, name);
  if (const SceneBuilder& build = builders_.at(name)) build(*scene_);
  sceneLoaded.Raise(*scene_);
}

void Engine::RunFrame(double realSeconds) {
  // Negative and NaN times become a frame of zero length, which still runs starts and updates.
  if (!(realSeconds >= 0)) realSeconds = 0;
  struct FrameGuard {
    bool& flag;
    explicit FrameGuard(bool& f) : flag(f) { flag = true; }
    ~FrameGuard() { flag = false; }
  } guard(inFrame_);

  input_->BeginFrame();
  const GameClock::Span span = clock_.BeginFrame(realSeconds);
  if (scene_) {
    Scene& s = *scene_;
    s.RunStarts();
    ui_->Process(s, *input_);
    const int64_t fixedStep = GameClock::ToTicks(1.0 / options_.fixedStepRate);
    // Unused game time carries over, even into the next scene. At 60 steps per second a step is
    // 16,666,667 ticks, so 40,000,000 ticks give two steps and leave 6,666,666. The fixedStep > 0
    // test stops an endless loop when a huge rate rounds to 0 ticks.
    fixedAccumulator_ += span.game1 - span.game0;
    while (fixedStep > 0 && fixedAccumulator_ >= fixedStep) {
      fixedAccumulator_ -= fixedStep;
      s.RunFixedStep(static_cast<float>(GameClock::ToSeconds(fixedStep)));
    }
    s.RunUpdate(clock_.deltaTime());
    s.scheduler().RunFrame(span);
    s.tweens().Advance(clock_.deltaTime(), clock_.unscaledDeltaTime());
    s.FlushDestroyed();
  }
  if (asyncLoad_ && !asyncLoad_->isDone) {
    // This copy keeps the load alive if the builder requests another one, which the comparison
    // below then leaves in place. With 3 frames, progress reads 0.3, 0.6, then 1; a request made
    // during this frame's updates already counts this frame.
    auto load = asyncLoad_;
    if (--load->framesLeft <= 0) {
      inFrame_ = false;
      SwitchScene(load->sceneName);
      load->progress = 1;
      load->isDone = true;
      if (asyncLoad_ == load) asyncLoad_.reset();
    } else {
      const int total = options_.asyncLoadFrames < 1 ? 1 : options_.asyncLoadFrames;
      load->progress =
          0.9f * static_cast<float>(total - load->framesLeft) / static_cast<float>(total);
    }
  }
  if (!pendingScene_.empty()) {
    // The name is taken out before the switch, so a load requested by the builder survives for the
    // next frame.
    const std::string name = std::move(pendingScene_);
    pendingScene_.clear();
    inFrame_ = false;
    SwitchScene(name);
  }
  // A scene switched in above is drawn before its first RunStarts, which comes next frame.
  if (scene_) renderer_->Render(*scene_);
}

// Runs even while paused, unlike Step.
void Engine::RunFrames(int frames) {
  for (int i = 0; i < frames; ++i) RunFrame(frameSeconds());
}

int Engine::Step(double realSeconds) {
  if (paused_ || !(realSeconds > 0)) return 0;
  stepRemainder_ += realSeconds;
  const double frame = frameSeconds();
  int n = 0;
  // A hair of tolerance so 1.0 s at 60 Hz is 60 frames despite rounding.
  while (stepRemainder_ + 1e-9 >= frame) {
    // At the cap the backlog is dropped, not carried over: with a cap of 5 at 60 Hz, a step of 1 s
    // runs 5 frames and forgets the rest.
    if (options_.maxFramesPerStep > 0 && n >= options_.maxFramesPerStep) {
      stepRemainder_ = 0;
      break;
    }
    stepRemainder_ -= frame;
    RunFrame(frame);
    ++n;
  }
  if (stepRemainder_ < 0) stepRemainder_ = 0;
  return n;
}

int Engine::RunGameSeconds(double seconds) {
  // Whole frames may overshoot the target: 0.04 s at 60 Hz and scale 1 takes 3 frames.
  const int64_t target = SatAdd64(clock_.gameTicks(), GameClock::ToTicks(seconds));
  int n = 0;
  if (clock_.timeScale() <= 0) return 0;  // game time does not move
  while (clock_.gameTicks() < target) {
    RunFrame(frameSeconds());
    ++n;
  }
  return n;
}

void Engine::SetPaused(bool paused) {
  if (paused == paused_) return;
  // Set before the callbacks, so a component repeating the same call from OnApplicationPause
  // returns at once.
  paused_ = paused;
  input_->ReleaseAll();
  if (scene_) scene_->ForEachLiveComponent([&](Component& c) { c.OnApplicationPause(paused); });
}

void Engine::Quit() {
  if (quit_) return;
  quit_ = true;
  if (scene_) scene_->ForEachLiveComponent([](Component& c) { c.OnApplicationQuit(); });
}

}  // namespace mk
