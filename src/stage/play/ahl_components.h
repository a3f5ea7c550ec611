#pragma once
// The behaviours that effect templates of the HUD layer carry: the two text motions, a fade-out,
// a frame-by-frame sprite burst, and the handles a show operation fills on a spawned copy.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/scene/component.h"
#include "engine/scene/math.h"
#include "engine/scene/tween.h"

namespace mk {

class Animator;
class Label;
class Sprite;
class Widget;

// Each time its object becomes active: shakes the scale (strength 1.5, 10 vibrations, randomness
// 90, fading out), then moves the local y to riseTo with a cubic ease-in. Put away, it stops and
// takes back its resting scale, so a pooled copy starts clean.
class Dt_AHL_Text : public Cloneable<Dt_AHL_Text> {
 public:
  double shakeSeconds = 0.5;
  double riseSeconds = 0.5;
  float riseTo = 50;

  Dt_AHL_Text() = default;
  Dt_AHL_Text(const Dt_AHL_Text& o)
      : Cloneable<Dt_AHL_Text>(o),
        shakeSeconds(o.shakeSeconds),
        riseSeconds(o.riseSeconds),
        riseTo(o.riseTo) {}

  void OnEnable() override;
  void OnDisable() override;

 private:
  Vec3 restScale_{1, 1, 1};
  bool haveRest_ = false;
  TweenHandle shake_, rise_;
};

// The skill-unlock banner's motion: a 1 s shake, then local y to -250 over 1 s.
class Dt_AHL_Text_SkillUnlock : public Cloneable<Dt_AHL_Text_SkillUnlock, Dt_AHL_Text> {
 public:
  Dt_AHL_Text_SkillUnlock() {
    shakeSeconds = 1;
    riseSeconds = 1;
    riseTo = -250;
  }
};

// Fades the widget on its object (a panel fades all it holds) to nothing, `delay` seconds after it
// becomes active; the alpha comes back when the object is put away.
class AhlFade : public Cloneable<AhlFade> {
 public:
  double delay = 0.6;
  double duration = 0.4;

  AhlFade() = default;
  AhlFade(const AhlFade& o) : Cloneable<AhlFade>(o), delay(o.delay), duration(o.duration) {}

  void OnEnable() override;
  void OnDisable() override;

 private:
  Widget* widget_ = nullptr;
  float restAlpha_ = 1;
  bool haveRest_ = false;
  TweenHandle fade_;
};

// Plays the four frames of a hit-effect picture ("fx_fire_0" ... "fx_fire_3") on the sprite of its
// object, `loops` times, then leaves it blank until the object is put away. Starts over each time
// the object becomes active or Play() is called.
class FxBurst : public Cloneable<FxBurst> {
 public:
  static constexpr int kFrames = 4;
  float frameSeconds = 0.08f;
  int loops = 1;

  FxBurst() = default;
  FxBurst(const FxBurst& o);

  // The frame names from the picture the sprite starts with (its name ends in "_0").
  static bool IsBurstPicture(std::string_view spriteName);
  void Setup(Sprite& sprite);

  void Play();
  void OnEnable() override { Play(); }
  void Update(float dt) override;
  void OnCloned(const CloneMap& map) override;

  int frame() const { return frame_; }
  bool playing() const { return playing_; }

 private:
  void Show(int frame);

  Sprite* sprite_ = nullptr;
  std::array<std::string, kFrames> frames_;
  float restAlpha_ = 1;
  float elapsed_ = 0;
  int frame_ = 0;
  bool playing_ = false;
};

// What a show operation fills on a spawned copy: its main label and sprite (and a second label),
// the animator that takes the "DoFX" trigger and the burst it starts. Set once on the template;
// copies point at their own widgets.
class AhlEffect : public Cloneable<AhlEffect> {
 public:
  Label* label = nullptr;
  Label* label2 = nullptr;
  Sprite* sprite = nullptr;
  Animator* animator = nullptr;
  FxBurst* burst = nullptr;

  void OnCloned(const CloneMap& map) override;
};

}  // namespace mk
