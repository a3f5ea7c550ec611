/*
 * Drives the loading screen from binding its widgets to the scene switch. Start binds the widgets,
 * starts LoadSequence and sets the texts; the sequence then begins the load and passes its
 * progress to ShowProgress once a frame.
 */
#include "stage/loading_manager.h"

#include <string>

#include "engine/format.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene.h"
#include "engine/ui/layout.h"
#include "engine/ui/widgets.h"
#include "engine/world.h"
#include "localization/localization_helper.h"
#include "stage/scene_names.h"

namespace mk {

void LoadingManager::Start() {
  Binder bind(scene(), std::string(kLayout));
  sprLoading = &bind.Bind<Sprite>(kSprLoading);
  lblLoading = &bind.Bind<Label>(kLblLoading);
  lblLoadingTips = &bind.Bind<Label>(kLblLoadingTips);
  lblLoadingRemove = &bind.Bind<Label>(kLblLoadingRemove);
  sprTitleLogo = &bind.Bind<Sprite>(kSprTitleLogo);

  // The sequence writes to the bar and label, so they have to be bound before it starts.
  StartSequence(LoadSequence());
  const int32_t tip = world().random().RandInt(0, kTipCount);
  lblLoadingTips->SetText(
      LocalizationHelper::Localize(world(), "LoadingTips_" + std::to_string(tip)));
  lblLoadingRemove->SetText(
      LocalizationHelper::Localize(world(), "LoadingManager_lblLoadingRemove"));
}

// At 0.45 the bar is 0.45 full and the pattern gets 45; at 0.93 the bar is full and it gets 100.
void LoadingManager::ShowProgress(float p) {
  const bool nearlyDone = p >= 0.9f;
  sprLoading->SetFill(nearlyDone ? 1.0f : p);
  const std::string pattern = LocalizationHelper::Localize(world(), "LoadingManager_lblLoading");
  lblLoading->SetText(nearlyDone ? Format(pattern, 100) : Format(pattern, p * 100));
}

Sequence LoadingManager::LoadSequence() {
  // Read straight from the stored preferences: the switch saved them just before.
  const int32_t stage = world().prefs().GetInt("CURRENT_STAGE_IDX", 0);
  // Keeping the load in a member lets load() show it to others while the sequence is suspended.
  // When none starts, the sequence ends without touching the bar.
  load_ = engine().LoadSceneAsync(SceneNames::StageSceneOrTown(stage, world().log()));
  if (!load_) co_return;
  // The load switches the scene at the end of a frame, which ends this sequence with it.
  while (!load_->isDone) {
    ShowProgress(load_->progress);
    co_await NextFrame();
  }
}

}  // namespace mk
