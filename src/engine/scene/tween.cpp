/*
 * Runs tweens by moving a progress value from 0 to 1 and letting closures turn it into positions,
 * scales, alphas or plain numbers. The builder functions fill a TweenState with a capture step,
 * which reads start values, and an apply step, which writes the target. The runner and the
 * returned handle share that state, so settings changed through the handle take effect on the next
 * advance. Advance adds frame time, calls capture once after the delay, then ApplyAt works out
 * loop and direction. Ending a tween only marks it killed; it leaves the list when no advance is
 * under way.
 */
#include "engine/scene/tween.h"

#include <cmath>
#include <numbers>

#include "engine/numeric.h"
#include "engine/random.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/widget.h"

namespace mk {
namespace detail {

namespace {

// Progress of the last loop's end: a yo-yo with an even number of loops ends at the start.
float EndProgress(const TweenState& s) {
  // Two yo-yo loops go 0 to 1 and back to 0, so the end is 0; three end at 1. Endless tweens have
  // a negative count and fall through to 1.
  if (s.loopType == LoopType::Yoyo && s.loops > 0 && s.loops % 2 == 0) return 0;
  return 1;
}

}  // namespace

// Marks the tween killed before calling back, so a Kill or Complete made from inside onComplete
// returns at once and the callback can't run twice.
void TweenState::Finish(bool callComplete) {
  if (killed) return;
  killed = true;
  if (callComplete && onComplete) {
    // Calls a copy, because the callback may set a new OnComplete through a handle, which would
    // destroy the function while it runs.
    auto fn = onComplete;
    fn();
  }
}

// Turns play time into a loop index and a position within that loop. With duration 2, a yo-yo and
// play 2.5, the index is 1 and local is 0.25; odd loops run backward, so the progress is 0.75.
void TweenState::ApplyAt(double play) {
  const bool infinite = loops < 0;
  const int total = infinite ? 0 : (loops < 1 ? 1 : loops);
  // Avoids dividing by zero below. A finite tween ends in this call, while an endless one holds
  // its end value and stays active.
  if (duration <= 0) {
    apply(Eased(infinite ? 1 : EndProgress(*this)));
    if (!infinite) {
      completedLoops = total;
      if (onStepComplete) onStepComplete();
      Finish(true);
    }
    return;
  }
  const int64_t index = FloatToInt64(std::floor(play / duration));
  if (!infinite && index >= total) {
    apply(Eased(EndProgress(*this)));
    // A long frame can pass several loop ends at once, so the missing steps are reported one by
    // one. A callback that kills the tween stops the count, and Finish then does nothing.
    while (completedLoops < total && !killed) {
      ++completedLoops;
      if (onStepComplete) onStepComplete();
    }
    Finish(true);
    return;
  }
  while (completedLoops < index && !killed) {
    ++completedLoops;
    if (onStepComplete) onStepComplete();
  }
  // A step callback may have killed the tween, and the target must not be written after that.
  if (killed) return;
  const double local = (play - static_cast<double>(index) * duration) / duration;
  const bool backward = loopType == LoopType::Yoyo && index % 2 == 1;
  apply(Eased(static_cast<float>(backward ? 1 - local : local)));
}

}  // namespace detail

using detail::TweenState;

// ---- TweenHandle ----

TweenHandle& TweenHandle::SetEase(Ease ease) {
  if (s_) {
    s_->ease = ease;
    // A curve takes precedence over the ease in Eased, so it has to go for the new ease to show.
    s_->curve.reset();
  }
  return *this;
}
TweenHandle& TweenHandle::SetCurve(AnimationCurve curve) {
  if (s_) s_->curve = std::move(curve);
  return *this;
}
TweenHandle& TweenHandle::SetDelay(double seconds) {
  if (s_) s_->delay = seconds > 0 ? seconds : 0;
  return *this;
}
TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
  if (s_) {
    // Zero becomes one play and every negative count becomes -1, the endless case.
    s_->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
    s_->loopType = type;
  }
  return *this;
}
TweenHandle& TweenHandle::SetRelative(bool relative) {
  // Read by capture in the axis tweens, so it has an effect only when set before the tween starts.
  if (s_) s_->relative = relative;
  return *this;
}
TweenHandle& TweenHandle::SetRealTime(bool real) {
  if (s_) s_->kind = real ? TimeKind::Real : TimeKind::Game;
  return *this;
}
TweenHandle& TweenHandle::OnComplete(std::function<void()> fn) {
  if (s_) s_->onComplete = std::move(fn);
  return *this;
}
TweenHandle& TweenHandle::OnStepComplete(std::function<void()> fn) {
  if (s_) s_->onStepComplete = std::move(fn);
  return *this;
}

void TweenHandle::Kill(bool complete) {
  if (!s_ || s_->killed) return;
  if (complete) {
    // A tween still in its delay has no start values yet; they are captured first so that apply
    // has something to work from.
    if (!s_->started) {
      s_->started = true;
      if (s_->capture) s_->capture(*s_);
    }
    s_->apply(s_->Eased(s_->loops < 0 ? 1 : detail::EndProgress(*s_)));
  }
  s_->Finish(complete);
}

// Leaves started set, so the captured start values are kept and a relative end value isn't added
// twice. Since elapsed includes the delay, playing again waits through the delay again.
void TweenHandle::Rewind() {
  if (!s_ || s_->killed) return;
  if (s_->started) s_->apply(s_->Eased(0));
  s_->elapsed = 0;
  s_->completedLoops = 0;
  s_->playing = false;
}

void TweenHandle::Restart() {
  Rewind();
  Play();
}

void TweenHandle::Pause() {
  if (s_) s_->playing = false;
}
void TweenHandle::Play() {
  if (s_ && !s_->killed) s_->playing = true;
}
bool TweenHandle::IsActive() const { return s_ && !s_->killed; }
bool TweenHandle::IsPlaying() const { return IsActive() && s_->playing; }
int TweenHandle::CompletedLoops() const { return s_ ? s_->completedLoops : 0; }

// ---- TweenRunner ----

TweenRunner::~TweenRunner() { Clear(); }

TweenHandle TweenRunner::Add(std::shared_ptr<TweenState> s) {
  tweens_.push_back(s);
  return TweenHandle(std::move(s));
}

TweenHandle TweenRunner::Value(float from, float to, double duration,
                               std::function<void(float)> onUpdate, const void* owner) {
  auto s = std::make_shared<TweenState>();
  s->owner = owner;
  s->duration = duration;
  s->apply = [from, to, fn = std::move(onUpdate)](float p) {
    if (fn) fn(Lerp(from, to, p));
  };
  return Add(std::move(s));
}

namespace {

enum class Channel { Position, Scale };

Vec3 Read(SceneObject& o, Channel c) {
  return c == Channel::Position ? o.localPosition() : o.localScale();
}
void Write(SceneObject& o, Channel c, Vec3 v) {
  if (c == Channel::Position) {
    o.SetLocalPosition(v);
  } else {
    o.SetLocalScale(v);
  }
}

// Tweens some axes of a position or scale from the start value to `to`.
std::shared_ptr<TweenState> AxisTween(SceneObject& o, Channel ch, Vec3 to, bool ax, bool ay,
                                      bool az, double duration) {
  struct Data {
    Vec3 from, to;
  };
  // Shared because capture and apply are separate closures that must see the same start and end
  // values.
  auto d = std::make_shared<Data>();
  d->to = to;
  auto s = std::make_shared<TweenState>();
  s->owner = &o;
  s->duration = duration;
  s->capture = [&o, ch, d](TweenState& st) {
    d->from = Read(o, ch);
    // Until now `to` held an offset: from 100 with an offset of 50 gives an end of 150.
    if (st.relative) d->to = d->from + d->to;
  };
  s->apply = [&o, ch, d, ax, ay, az](float p) {
    // Reads the current value each time so that unselected axes keep what others wrote, which lets
    // MoveX and MoveY run together on one object.
    Vec3 v = Read(o, ch);
    if (ax) v.x = Lerp(d->from.x, d->to.x, p);
    if (ay) v.y = Lerp(d->from.y, d->to.y, p);
    if (az) v.z = Lerp(d->from.z, d->to.z, p);
    Write(o, ch, v);
  };
  return s;
}

std::shared_ptr<TweenState> PunchTween(SceneObject& o, Channel ch, Vec3 punch, double duration,
                                       int vibrato, float elasticity) {
  auto base = std::make_shared<Vec3>();
  auto s = std::make_shared<TweenState>();
  s->owner = &o;
  s->duration = duration;
  s->capture = [&o, ch, base](TweenState&) { *base = Read(o, ch); };
  // An odd number of half waves makes the first and last swing go towards the punch. Vibrato 1
  // gives 3 half waves over the whole duration, whatever its length.
  const float swings = static_cast<float>(2 * (vibrato < 1 ? 1 : vibrato) + 1);
  s->apply = [&o, ch, base, punch, swings, elasticity](float p) {
    float wave = std::sin(std::numbers::pi_v<float> * p * swings);
    if (wave < 0) wave *= elasticity;
    // The factor 1 - p damps the swings and is exactly 0 at p = 1, which restores the base value.
    // With 3 half waves and elasticity 0.5, p = 0.5 gives a wave of -0.5 and k = -0.25.
    const float k = (1 - p) * wave;
    Write(o, ch, *base + punch * k);
  };
  return s;
}

std::shared_ptr<TweenState> ShakeTween(SceneObject& o, Channel ch, float strength, double duration,
                                       int vibrato, float randomness, bool fadeOut,
                                       Random& random) {
  struct Data {
    Vec3 base;
    std::vector<Vec2> points;  // offsets; the last is zero
  };
  auto d = std::make_shared<Data>();
  auto s = std::make_shared<TweenState>();
  s->owner = &o;
  s->duration = duration;
  // Draws the whole path once at the start, so a rewound shake replays the same jolts. Vibrato 10
  // over 0.5 seconds gives 5 points: 4 random ones and the closing zero.
  s->capture = [&o, ch, d, strength, duration, vibrato, randomness, fadeOut, &random](TweenState&) {
    d->base = Read(o, ch);
    const int n =
        std::max<int>(2, FloatToInt32(std::round(static_cast<double>(vibrato) * duration)));
    d->points.clear();
    float angle = random.RandFloat(0, 360);
    for (int k = 0; k < n - 1; ++k) {
      // With 5 points the strength factors are 1, 0.8, 0.6 and 0.4.
      const float fade = fadeOut ? 1 - static_cast<float>(k) / static_cast<float>(n) : 1;
      const float rad = angle * std::numbers::pi_v<float> / 180;
      d->points.push_back({std::cos(rad) * strength * fade, std::sin(rad) * strength * fade});
      angle += 180 + random.RandFloat(-randomness / 2, randomness / 2);
    }
    d->points.push_back({0, 0});
  };
  s->apply = [&o, ch, d](float p) {
    const size_t n = d->points.size();
    if (n == 0) return;
    // Clamped because eases may leave 0..1. With 5 points, p = 0.5 gives pos 2.5, halfway between
    // points 1 and 2; before point 0 the path starts from no offset.
    const float pos = std::clamp(p, 0.0f, 1.0f) * static_cast<float>(n);
    size_t i = static_cast<size_t>(FloatToInt32(std::floor(pos)));
    // At p = 1 the index equals n; stepping back makes f 1, which lands on the final zero offset.
    if (i >= n) i = n - 1;
    const Vec2 a = i == 0 ? Vec2{} : d->points[i - 1];
    const Vec2 b = d->points[i];
    const float f = std::clamp(pos - static_cast<float>(i), 0.0f, 1.0f);
    const Vec2 off = a + (b - a) * f;
    Write(o, ch, d->base + Vec3{off.x, off.y, 0});
  };
  return s;
}

std::shared_ptr<TweenState> FadeTween(Widget& w, std::optional<float> from, float to,
                                      double duration) {
  auto start = std::make_shared<float>(0.0f);
  auto s = std::make_shared<TweenState>();
  // The owner is the widget's object, so KillOwner needs the object's address to find a fade.
  s->owner = &w.object();
  s->duration = duration;
  // A given `from` is also first applied after the delay; until then the widget keeps its alpha.
  s->capture = [&w, start, from](TweenState&) { *start = from ? *from : w.alpha(); };
  s->apply = [&w, start, to](float p) { w.SetAlpha(Lerp(*start, to, p)); };
  return s;
}

}  // namespace

TweenHandle TweenRunner::Move(SceneObject& o, Vec3 to, double duration) {
  return Add(AxisTween(o, Channel::Position, to, true, true, true, duration));
}
TweenHandle TweenRunner::MoveX(SceneObject& o, float to, double duration) {
  return Add(AxisTween(o, Channel::Position, {to, 0, 0}, true, false, false, duration));
}
TweenHandle TweenRunner::MoveY(SceneObject& o, float to, double duration) {
  return Add(AxisTween(o, Channel::Position, {0, to, 0}, false, true, false, duration));
}
TweenHandle TweenRunner::Scale(SceneObject& o, Vec3 to, double duration) {
  return Add(AxisTween(o, Channel::Scale, to, true, true, true, duration));
}
TweenHandle TweenRunner::ScaleX(SceneObject& o, float to, double duration) {
  return Add(AxisTween(o, Channel::Scale, {to, 0, 0}, true, false, false, duration));
}
TweenHandle TweenRunner::ScaleY(SceneObject& o, float to, double duration) {
  return Add(AxisTween(o, Channel::Scale, {0, to, 0}, false, true, false, duration));
}
TweenHandle TweenRunner::PunchPosition(SceneObject& o, Vec3 punch, double duration, int vibrato,
                                       float elasticity) {
  return Add(PunchTween(o, Channel::Position, punch, duration, vibrato, elasticity));
}
TweenHandle TweenRunner::PunchScale(SceneObject& o, Vec3 punch, double duration, int vibrato,
                                    float elasticity) {
  return Add(PunchTween(o, Channel::Scale, punch, duration, vibrato, elasticity));
}
TweenHandle TweenRunner::ShakePosition(SceneObject& o, float strength, double duration, int vibrato,
                                       float randomness, bool fadeOut) {
  return Add(
      ShakeTween(o, Channel::Position, strength, duration, vibrato, randomness, fadeOut, random_));
}
TweenHandle TweenRunner::ShakeScale(SceneObject& o, float strength, double duration, int vibrato,
                                    float randomness, bool fadeOut) {
  return Add(
      ShakeTween(o, Channel::Scale, strength, duration, vibrato, randomness, fadeOut, random_));
}
TweenHandle TweenRunner::Fade(Widget& w, float to, double duration) {
  return Add(FadeTween(w, std::nullopt, to, duration));
}
TweenHandle TweenRunner::Fade(Widget& w, float from, float to, double duration) {
  return Add(FadeTween(w, from, to, duration));
}

size_t TweenRunner::KillOwner(const void* owner, bool complete) {
  size_t n = 0;
  for (size_t i = 0; i < tweens_.size(); ++i) {
    // Holds a reference of its own, since callbacks may add tweens and reallocate the list.
    auto s = tweens_[i];
    if (s->owner != owner || s->killed) continue;
    TweenHandle(s).Kill(complete);
    ++n;
  }
  // During an advance the list must keep its indices, so removal is left to the guard in Advance.
  if (advancing_ == 0) std::erase_if(tweens_, [](auto& s) { return s->killed; });
  return n;
}

size_t TweenRunner::RewindOwner(const void* owner) {
  size_t n = 0;
  for (size_t i = 0; i < tweens_.size(); ++i) {
    auto s = tweens_[i];
    if (s->owner != owner || s->killed) continue;
    TweenHandle(s).Rewind();
    ++n;
  }
  return n;
}

size_t TweenRunner::ActiveCount() const {
  size_t n = 0;
  // Killed tweens can still be in the list until the next sweep, hence the check.
  for (auto& s : tweens_)
    if (!s->killed) ++n;
  return n;
}

size_t TweenRunner::CountOwner(const void* owner) const {
  size_t n = 0;
  for (auto& s : tweens_)
    if (!s->killed && s->owner == owner) ++n;
  return n;
}

void TweenRunner::Advance(float gameDt, float realDt) {
  ++advancing_;
  // Sweeps killed tweens when the outermost advance ends, also when a callback throws.
  struct Guard {
    TweenRunner& r;
    ~Guard() {
      if (--r.advancing_ == 0) std::erase_if(r.tweens_, [](auto& s) { return s->killed; });
    }
  } guard{*this};
  // The count is fixed up front, so tweens added by callbacks first advance in the next call.
  const size_t n = tweens_.size();
  for (size_t i = 0; i < n; ++i) {
    std::shared_ptr<TweenState> s = tweens_[i];  // kept alive through its callbacks
    if (s->killed || !s->playing) continue;
    s->elapsed += s->kind == TimeKind::Game ? gameDt : realDt;
    if (s->elapsed < s->delay) continue;
    if (!s->started) {
      s->started = true;
      if (s->capture) s->capture(*s);
    }
    // Time beyond the delay isn't lost: a delay of 1 and elapsed 1.25 start the motion at 0.25.
    s->ApplyAt(s->elapsed - s->delay);
  }
}

void TweenRunner::Clear() {
  // Marking each tween makes outstanding handles inactive and stops a running advance from playing
  // the rest; OnComplete isn't called.
  for (auto& s : tweens_) s->killed = true;
  if (advancing_ == 0) tweens_.clear();
}

}  // namespace mk
