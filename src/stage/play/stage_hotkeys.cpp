/*
 * Polls the keys chosen in the options and turns them into taps on the battle buttons or into a
 * pause. Start looks up the options, the buttons and the pause screen, and until it has run Update
 * does nothing. Update then either switches the pause through SetPaused or, while not paused,
 * passes pressed keys to TapIfReachable. The time scale found when pausing is kept and given back
 * on resuming or when the component is destroyed.
 */
#include "stage/play/stage_hotkeys.h"

#include "engine/format.h"
#include "engine/input/input.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene.h"
#include "engine/ui/layout.h"
#include "engine/ui/ui_events.h"
#include "engine/ui/widgets.h"
#include "engine/world.h"
#include "localization/localization_helper.h"
#include "stage/game_options.h"
#include "stage/play/stage_frame.h"

namespace mk {

void StageHotkeys::Start() {
  options_ = &world().Get<GameOptions>();
  for (size_t i = 0; i < kButtons.size(); ++i)
    if (SceneObject* o = scene().Find(kButtons[i])) buttons_[i] = o->ref();
  Binder bind(scene(), StageFrame::kLayout);
  goPaused_ = &bind.Object("goPaused");
  bind.Bind<Label>("lblPausedTitle")
      .SetText(LocalizationHelper::Localize(world(), "StageHotkeys_Paused"));
  lblPausedNote_ = &bind.Bind<Label>("lblPausedNote");
}

void StageHotkeys::Update(float) {
  if (!options_) return;
  const Input& in = engine().input();
  const GameOptions& options = *options_;
  if (in.GetKeyDown(options.Key(KeyAction::Pause))) {
    SetPaused(!paused_);
    // Ends the update, so a skill key pressed together with the pause key is not fired.
    return;
  }
  if (paused_) return;
  for (size_t i = 0; i < buttons_.size(); ++i) {
    // The loop index serves as both button and KeyAction, so the first five actions must keep the
    // order of kButtons.
    if (!in.GetKeyDown(options.Key(static_cast<KeyAction>(i)))) continue;
    if (SceneObject* b = buttons_[i].get()) TapIfReachable(*b);
  }
}

bool StageHotkeys::TapIfReachable(SceneObject& button) {
  if (!button.activeInHierarchy() || !UiEvents::CanTap(button)) return false;
  const Widget* target = nullptr;
  // With several hit targets on the button, the last one is used.
  for (const Widget* w : button.GetComponents<Widget>())
    if (w->IsHitTarget()) target = w;
  if (!target) return false;
  // Under a question or the pause screen the key does what a finger could: nothing.
  const Widget* top = UiEvents::HitTest(scene(), target->DesignRect().Center());
  // Objects are compared, so even a child of the button lying on top counts as cover.
  if (!top || &top->object() != &button) return false;
  return UiEvents::Tap(button);
}

void StageHotkeys::SetPaused(bool paused) {
  // Pausing twice would store a scale of 0 as the one to return to, and time would stay stopped
  // after resuming.
  if (paused == paused_ || !goPaused_) return;
  paused_ = paused;
  if (paused) {
    scaleBefore_ = engine().timeScale();
    engine().SetTimeScale(0);
    const std::string key = GameOptions::KeyLabel(world().Get<GameOptions>().Key(KeyAction::Pause));
    lblPausedNote_->SetText(
        Format(LocalizationHelper::Localize(world(), "StageHotkeys_PausedNote"), key));
  } else {
    engine().SetTimeScale(scaleBefore_);
  }
  goPaused_->SetActive(paused);
}

void StageHotkeys::OnDestroy() {
  // A scene left while paused gives the next one its time back.
  if (paused_) engine().SetTimeScale(scaleBefore_);
}

}  // namespace mk
