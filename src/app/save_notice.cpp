/*
 * Builds a hidden banner in a scene's UI and keeps choosing, frame by frame, which text it shows.
 * AddTo creates the objects and gives the component its panel and label; after that Start, Update
 * and the pause callback all end in Refresh, which picks a text key from the state of the
 * preferences and passes it to Show. A failed save with changes still pending outranks the
 * restored notice.
 */
#include "app/save_notice.h"

#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/widget.h"
#include "engine/ui/widgets.h"
#include "engine/world.h"
#include "localization/localization_helper.h"
#include "records/file_manager.h"

namespace mk {

namespace {

// The notice's centre, from the frame's centre: at the top, and in a stage below its HUD bars
// (gold and the stage's name stay in sight).
constexpr float kTop = 470;
constexpr float kBelowStageHud = 245;
constexpr float kWidth = 1000, kHeight = 100;  // clear of the buttons at the sides, also at 4:3
constexpr std::string_view kRestoredKey = "SaveNotice_Restored";

}  // namespace

std::string_view SaveNotice::TextKey(Preferences::Failure failure) {
  switch (failure) {
    case Preferences::Failure::None:
      return {};
    case Preferences::Failure::DiskFull:
      return "SaveNotice_DiskFull";
    case Preferences::Failure::ReadOnly:
      return "SaveNotice_ReadOnly";
    case Preferences::Failure::FolderGone:
      return "SaveNotice_FolderGone";
    case Preferences::Failure::Other:
      break;
  }
  return "SaveNotice_Other";
}

void SaveNotice::AddTo(Scene& scene) {
  UiRoot* root = scene.FindComponent<UiRoot>();
  if (!root) return;
  SceneObject& holder = scene.CreateObject("Save Notice", &root->object());
  holder.AddComponent<UiAnchor>().anchor = Anchor::Top;
  SceneObject& panel = scene.CreateObject("Panel Save Notice", &holder);
  panel.AddComponent<Panel>().depth = kPanelDepth;
  panel.SetLocalPosition({0, scene.name().starts_with("Scene Stage") ? kBelowStageHud : kTop, 0});
  SceneObject& fill = scene.CreateObject("Sprite Save Notice Fill", &panel);
  Sprite& back = fill.AddComponent<Sprite>();
  back.size = {kWidth, kHeight};
  back.color = *Color::FromHex("5a1420f0");
  SceneObject& text = scene.CreateObject("Label Save Notice", &panel);
  Label& label = text.AddComponent<Label>();
  label.depth = 1;
  label.fontSize = 28;
  label.alignment = TextAlign::Center;
  label.wrapWidth = kWidth - 60;
  label.maxLines = 2;
  label.color = *Color::FromHex("fff6dc");
  SaveNotice& notice = holder.AddComponent<SaveNotice>();
  notice.panel_ = &panel;
  notice.label_ = &label;
  // Hidden to match the empty shownKey_: Show returns early on an equal key, so a panel left
  // active here would stay up without a text.
  panel.SetActive(false);
}

void SaveNotice::Start() {
  if (FileManager::TakeRestoredNotice(world())) restoredLeft_ = kRestoredSeconds;
  Refresh();
}

void SaveNotice::Update(float dt) {
  Preferences& prefs = world().prefs();
  // The && chain adds dt only while a failed save is pending, so the retry time stands still
  // otherwise. With dt 0.5 the tenth such frame reaches 5 and writes again.
  if (prefs.HasPendingChanges() && prefs.failure() != Preferences::Failure::None &&
      (sinceRetry_ += dt) >= kRetrySeconds) {
    sinceRetry_ = 0;
    prefs.Flush();
  }
  if (restoredLeft_ > 0) restoredLeft_ -= dt;
  Refresh();
}

// A pause saves; its failure is shown at once, before the game is left.
void SaveNotice::OnApplicationPause(bool) { Refresh(); }

void SaveNotice::Refresh() {
  const Preferences& prefs = world().prefs();
  std::string_view key = prefs.HasPendingChanges() ? TextKey(prefs.failure()) : std::string_view();
  if (key.empty() && restoredLeft_ > 0) key = kRestoredKey;
  Show(key);
}

void SaveNotice::Show(std::string_view key) {
  // The stored key is a view, not a copy; that holds because the keys passed in are string
  // literals or empty. An unchanged key costs no new localisation.
  if (key == shownKey_ || !panel_) return;
  shownKey_ = key;
  panel_->SetActive(!key.empty());
  if (!key.empty()) label_->SetText(LocalizationHelper::Localize(world(), key));
}

}  // namespace mk
