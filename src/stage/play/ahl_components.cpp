/*
 * Runs the timed motions of pooled effect objects: tweens for text scale, height and widget alpha,
 * and a sprite burst advanced frame by frame. Enabling an object starts its motion from the
 * resting look, and disabling kills the tweens and puts that look back. Cloning matters as well,
 * since a copy must drive its own widgets.
 */
#include "stage/play/ahl_components.h"

#include "engine/numeric.h"
#include "engine/scene/animator.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/widgets.h"

namespace mk {

void Dt_AHL_Text::OnEnable() {
  SceneObject& o = object();
  if (!haveRest_) {
    restScale_ = o.localScale();
    haveRest_ = true;
  }
  // A killed shake can leave the scale halfway, so the resting scale goes back before the new
  // shake starts from it.
  shake_.Kill();
  rise_.Kill();
  o.SetLocalScale(restScale_);
  shake_ = scene().tweens().ShakeScale(o, 1.5f, shakeSeconds, 10, 90, true);
  // The delay equals the shake's length, so the rise begins as the shake ends: with the defaults,
  // at 0.5 s, finishing at 1 s.
  rise_ =
      scene().tweens().MoveY(o, riseTo, riseSeconds).SetEase(Ease::InCubic).SetDelay(shakeSeconds);
}

void Dt_AHL_Text::OnDisable() {
  shake_.Kill();
  rise_.Kill();
  if (haveRest_) object().SetLocalScale(restScale_);
}

// The copy constructor leaves out widget_ and the resting alpha, so each copy finds its own widget
// here.
void AhlFade::OnEnable() {
  if (!widget_) widget_ = object().GetComponent<Widget>();
  if (!widget_) return;
  if (!haveRest_) {
    restAlpha_ = widget_->alpha();
    haveRest_ = true;
  }
  fade_.Kill();
  widget_->SetAlpha(restAlpha_);
  fade_ = scene().tweens().Fade(*widget_, 0, duration).SetDelay(delay).SetEase(Ease::InQuad);
}

void AhlFade::OnDisable() {
  fade_.Kill();
  if (widget_ && haveRest_) widget_->SetAlpha(restAlpha_);
}

// sprite_ still points at the template's sprite until OnCloned maps it; elapsed time and the
// playing flag start afresh.
FxBurst::FxBurst(const FxBurst& o)
    : Cloneable<FxBurst>(o),
      frameSeconds(o.frameSeconds),
      loops(o.loops),
      sprite_(o.sprite_),
      frames_(o.frames_),
      restAlpha_(o.restAlpha_) {}

bool FxBurst::IsBurstPicture(std::string_view name) {
  return name.starts_with("fx_") && name.ends_with("_0");
}

void FxBurst::Setup(Sprite& sprite) {
  sprite_ = &sprite;
  restAlpha_ = sprite.alpha();
  // Drops only the last character, so "fx_fire_0" gives the base "fx_fire_"; the name must not be
  // empty.
  const std::string base = sprite.spriteName.substr(0, sprite.spriteName.size() - 1);
  for (int f = 0; f < kFrames; ++f) frames_[static_cast<size_t>(f)] = base + std::to_string(f);
}

void FxBurst::OnCloned(const CloneMap& map) { sprite_ = map.Map(sprite_); }

void FxBurst::Play() {
  if (!sprite_) return;
  elapsed_ = 0;
  playing_ = true;
  Show(0);
}

void FxBurst::Show(int frame) {
  frame_ = frame;
  sprite_->spriteName = frames_[static_cast<size_t>(frame)];
  // An ended burst left the alpha at 0, so a replay needs it restored.
  sprite_->SetAlpha(restAlpha_);
}

void FxBurst::Update(float dt) {
  if (!playing_ || frameSeconds <= 0) return;
  elapsed_ += dt;
  // The step comes from total time, so a long dt skips pictures rather than slowing the burst.
  // With 0.08 s frames and two loops, 0.42 s gives step 5, which shows frame 1; step 8 ends it.
  const int32_t step = FloatToInt32(elapsed_ / frameSeconds);
  if (step >= kFrames * loops) {
    playing_ = false;
    sprite_->SetAlpha(0);  // the burst is over; the pool takes the object back soon
    return;
  }
  const int f = step % kFrames;
  if (f != frame_) Show(f);
}

void AhlEffect::OnCloned(const CloneMap& map) {
  label = map.Map(label);
  label2 = map.Map(label2);
  sprite = map.Map(sprite);
  animator = map.Map(animator);
  burst = map.Map(burst);
}

}  // namespace mk
