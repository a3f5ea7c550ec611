#pragma once
// Value tweens: moves, scales, punches, shakes and fades of scene objects and widgets, and
// plain value tweens. Each scene has one TweenRunner (Scene::tweens()); a tween of an object
// is owned by that object and ends when it is destroyed (it keeps running while the object is
// inactive). Tweens advance once per frame, after the scheduler pass, by the frame's game
// time (or real time, SetRealTime).
//
//   scene.tweens().MoveY(panel, 0, 1.0).SetEase(Ease::OutExpo);          // slide in
//   scene.tweens().MoveY(panel, -1400, 0.5).SetEase(Ease::OutExpo)
//        .OnComplete([this] { TogglePanelQuest(false); });               // slide out
//   scene.tweens().ScaleX(o, 0.8f, 0.2).SetLoops(2, LoopType::Yoyo);
//
// Start values are read when the tween starts (after its delay), so a motion starts from
// wherever the object stands then. The default ease is Linear.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/scene/easing.h"
#include "engine/scene/game_clock.h"
#include "engine/scene/math.h"

namespace mk {

class Random;
class SceneObject;
class Widget;

enum class LoopType {
  Restart,  // every loop plays from the start values to the end values
  Yoyo,     // loops alternate forward and backward
};

namespace detail {
struct TweenState;
}

// A handle to a tween; stays safe to use after the tween has ended (calls do nothing then).
class TweenHandle {
 public:
  TweenHandle() = default;
  explicit TweenHandle(std::shared_ptr<detail::TweenState> s) : s_(std::move(s)) {}

  TweenHandle& SetEase(Ease ease);
  // A curve of progress (0..1 in, usually 0..1 out) used instead of the ease.
  TweenHandle& SetCurve(AnimationCurve curve);
  TweenHandle& SetDelay(double seconds);
  // loops: plays in all (1 = once; -1 = forever). Yo-yo counts each direction as one loop.
  TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);
  // The end value is an offset from the start value rather than a position.
  TweenHandle& SetRelative(bool relative = true);
  TweenHandle& SetRealTime(bool real = true);
  TweenHandle& OnComplete(std::function<void()> fn);
  TweenHandle& OnStepComplete(std::function<void()> fn);  // after each loop

  // Ends the tween; with complete, it first jumps to its end and calls OnComplete.
  void Kill(bool complete = false);
  void Complete() { Kill(true); }
  // Back to the start values, paused (a tween that has not started yet just waits again).
  void Rewind();
  // Rewind and play.
  void Restart();
  void Pause();
  void Play();

  bool IsActive() const;   // not ended
  bool IsPlaying() const;  // active and not paused
  int CompletedLoops() const;
  explicit operator bool() const { return IsActive(); }

 private:
  std::shared_ptr<detail::TweenState> s_;
};

class TweenRunner {
 public:
  explicit TweenRunner(Random& effectRandom) : random_(effectRandom) {}
  ~TweenRunner();
  TweenRunner(const TweenRunner&) = delete;
  TweenRunner& operator=(const TweenRunner&) = delete;

  // onUpdate(value) every frame with the value between from and to.
  TweenHandle Value(float from, float to, double duration, std::function<void(float)> onUpdate,
                    const void* owner = nullptr);

  // Local position, all axes or one.
  TweenHandle Move(SceneObject& o, Vec3 to, double duration);
  TweenHandle MoveX(SceneObject& o, float to, double duration);
  TweenHandle MoveY(SceneObject& o, float to, double duration);
  // Local scale.
  TweenHandle Scale(SceneObject& o, Vec3 to, double duration);
  TweenHandle ScaleX(SceneObject& o, float to, double duration);
  TweenHandle ScaleY(SceneObject& o, float to, double duration);
  // Out by `punch` and back, swinging `vibrato` times; elasticity 0..1 scales the swings
  // behind the start. Ends exactly at the start value.
  TweenHandle PunchPosition(SceneObject& o, Vec3 punch, double duration, int vibrato = 10,
                            float elasticity = 1);
  TweenHandle PunchScale(SceneObject& o, Vec3 punch, double duration, int vibrato = 10,
                         float elasticity = 1);
  // Random jolts in x and y of up to `strength`, `vibrato` per second; each turns by about
  // 180 degrees give or take randomness/2; fadeOut shrinks them to nothing. Ends at the start.
  TweenHandle ShakePosition(SceneObject& o, float strength, double duration, int vibrato = 10,
                            float randomness = 90, bool fadeOut = true);
  TweenHandle ShakeScale(SceneObject& o, float strength, double duration, int vibrato = 10,
                         float randomness = 90, bool fadeOut = true);
  // Alpha of a widget (label, sprite, panel...): from its alpha at the start, or from `from`.
  TweenHandle Fade(Widget& w, float to, double duration);
  TweenHandle Fade(Widget& w, float from, float to, double duration);

  size_t KillOwner(const void* owner, bool complete = false);
  size_t RewindOwner(const void* owner);
  size_t ActiveCount() const;
  size_t CountOwner(const void* owner) const;

  // ---- driven by the engine ----
  void Advance(float gameDt, float realDt);
  void Clear();

 private:
  TweenHandle Add(std::shared_ptr<detail::TweenState> s);

  Random& random_;
  std::vector<std::shared_ptr<detail::TweenState>> tweens_;
  int advancing_ = 0;
};

namespace detail {

struct TweenState {
  const void* owner = nullptr;
  double duration = 0;
  double delay = 0;
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::Linear;
  std::optional<AnimationCurve> curve;
  bool relative = false;
  TimeKind kind = TimeKind::Game;
  std::function<void()> onComplete, onStepComplete;

  // Reads the start values (relative: works out the end values too).
  std::function<void(TweenState&)> capture;
  // Puts the target at progress p (eased; may leave 0..1 for back and elastic eases).
  std::function<void(float)> apply;

  double elapsed = 0;  // since the tween began, delay included
  bool started = false;
  bool playing = true;
  bool killed = false;
  int completedLoops = 0;

  float Eased(float t) const { return curve ? curve->Evaluate(t) : ApplyEase(ease, t); }
  void ApplyAt(double playTime);  // playTime: since the end of the delay
  void Finish(bool callComplete);
};

}  // namespace detail
}  // namespace mk
