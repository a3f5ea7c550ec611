/*
 * Drives panel and pop-up motions with tweens from the scene's runner, each component keeping the
 * handle of its own. A new motion first ends the one before it, so that two tweens do not pull on
 * the same property. Activation starts the motions through OnEnable, except the gear upgrade's,
 * which waits for ShowFX. Work that must follow a motion, such as hiding a panel, hangs on the
 * tween's completion.
 */
#include "stage/ui/panel_motion.h"

#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/widget.h"
#include "records/qm_const.h"
#include "records/sound_tags.h"
#include "stage/sound_players.h"

namespace mk {

// ---- panel slide ----

TweenHandle DtMove::Slide(float to, double seconds) {
  TweenRunner& tweens = scene().tweens();
  TweenHandle t = axis == SlideAxis::Y ? tweens.MoveY(object(), to, seconds)
                                       : tweens.MoveX(object(), to, seconds);
  t.SetEase(Ease::OutExpo);
  return t;
}

void DtMove::SlideIn() {
  slide_.Kill();
  slidingOut_ = false;
  slide_ = Slide(0, kSlideInSeconds);
}

void DtMove::Shutdown() {
  // A second call while the panel is leaving replaces the slide and its callback, so the hide
  // operation runs once, after the new slide.
  slide_.Kill();
  slidingOut_ = true;
  slide_ = Slide(base_point, kSlideOutSeconds);
  slide_.OnComplete([this] {
    // Cleared first, so slidingOut() is already false while the hide operation runs.
    slidingOut_ = false;
    ShutdownComplete();
  });
}

void DtMove::ShutdownComplete() {
  if (hideOperation) hideOperation();
}

// ---- shadow fade ----

void Tw_Alpha::Play(float from, float to) {
  tween.Kill();
  Widget* w = object().GetComponent<Widget>();
  if (!w) return;
  // Both directions restart from their beginning, so the widget shows `from` at once.
  w->SetAlpha(from);
  tween = scene().tweens().Fade(*w, from, to, duration).SetDelay(startDelay);
}

// ---- pop-up ----

AnimationCurve Popup::DefaultCurve() {
  // Each key begins with its time and value. At the default duration of 0.2 s the peak of 1.2
  // comes 0.14 s after the delay, and the final value of 1 lands on scaleTo.
  return AnimationCurve({{0, 0, 0, 1}, {0.7f, 1.2f, 1, 1}, {1, 1, 1, 0}});
}

void Popup::OnEnable() {
  tween_.Kill();
  SceneObject& o = object();
  // The start is read when the tween first moves, after the delay.
  struct State {
    bool started = false;
    Vec3 from;
  };
  // Held by a shared pointer because the callback outlives this call and must remember between
  // steps that the start was read.
  auto state = std::make_shared<State>();
  tween_ = scene().tweens().Value(
      0, 1, duration,
      [this, &o, state](float t) {
        if (!state->started) {
          state->started = true;
          state->from = o.localScale();
        }
        const float p = isBoundceIn ? ApplyEase(Ease::InBounce, t) : t;
        o.SetLocalScale(Lerp(state->from, scaleTo, animationCurve.Evaluate(p)));
      },
      &o);
  tween_.SetDelay(startDelay);
}

void Popup::OnDisable() {
  tween_.Kill();
  // The next activation reads this zero scale as its start, so a reopened pop-up grows from
  // nothing.
  object().SetLocalScale({0, 0, 0});
  object().SetActive(false);
}

// ---- punches and pulses ----

void Dt_Popup_Punch::OnEnable() {
  // Rewinding before the kill restores the scale from before the punch; otherwise a punch cut
  // short would leave its scale as the base of the next.
  punch_.Rewind();
  punch_.Kill();
  punch_ = scene().tweens().PunchScale(object(), {0.3f, 0.3f, 1}, 0.3, 1, 1);
}

void LongPunch::Punch(std::function<void()> atEnd) {
  SceneObject& o = object();
  // A punch cut short starts again from the rest scale, not from where it was.
  if (tween_.IsActive()) {
    tween_.Kill();
  } else {
    // Read only while no punch runs. From (1, 1, 1) a punch jumps to (4, 4, 2); taking that as
    // rest would send the next to (7, 7, 3).
    rest_ = o.localScale();
  }
  const Vec3 punch{3, 3, 1};
  const Vec3 rest = rest_;
  // Set directly because the tween's first step comes only after its 0.5 s delay.
  o.SetLocalScale(rest + punch);
  tween_ = scene()
               .tweens()
               .Value(
                   1, 0, 0.5, [&o, rest, punch](float k) { o.SetLocalScale(rest + punch * k); }, &o)
               .SetEase(Ease::OutQuad)
               .SetDelay(0.5)
               .OnComplete(std::move(atEnd));
}

void Dt_Popup_Punch_Long::OnEnable() {
  Punch([this] { ScenePlaySFX::Of(scene()).Play_SFX(SFX_TAG::SLIDE_WOODSHORT, false); });
}

void Dt_Popup_Punch_EquipUpg::ShowFX() {
  ScenePlaySFX::Of(scene()).Play_SFX(SFX_TAG::EQUIP_MIXER_LONG, false);
  // onEnd is looked up when the punch ends, so it may still be bound after ShowFX is called.
  Punch([this] {
    if (onEnd) onEnd();
  });
}

void Dt_Scale_Horizontal::OnEnable() {
  tween_.Rewind();
  tween_.Kill();
  // Two yoyo loops are one trip out and one back, 0.4 s in all.
  tween_ = scene().tweens().ScaleX(object(), 0.8f, 0.2).SetLoops(2, LoopType::Yoyo);
}

void Dt_Scale_Vertical::OnEnable() {
  tween_.Rewind();
  tween_.Kill();
  // A loop count of -1 never completes, so the scale must be rewound above before a new pulse
  // takes its start from it.
  tween_ = scene().tweens().ScaleY(object(), 0.5f, 0.2).SetLoops(-1, LoopType::Yoyo);
}

}  // namespace mk
