#include "app/placeholder_scenes.h"

#include <array>
#include <charconv>
#include <string>

#include "engine/log.h"
#include "engine/random.h"
#include "engine/scene/camera.h"
#include "engine/scene/camera_follow.h"
#include "engine/scene/scene.h"
#include "engine/ui/widgets.h"
#include "engine/world.h"
#include "field/map_scene.h"
#include "field/map_stage_map.h"
#include "field/map_stages.h"
#include "localization/localization_helper.h"
#include "records/qm_const.h"
#include "records/qm_player_prefs.h"
#include "records/qmk_common.h"
#include "records/qmk_slot.h"
#include "stage/component_props.h"
#include "stage/game_scenes.h"
#include "stage/qm_scene_manager.h"
#include "stage/scene_play_manager_host.h"
#include "stage/sound_players.h"

namespace mk {
namespace {

template <class T>
void AddPlain(LayoutOptions& options, const char* type) {
  options.components[type] = [](SceneObject& o, const nlohmann::json& j) {
    ComponentProps(j).Done();
    o.AddComponent<T>();
  };
}

void OnTap(const Binder& bind, std::string_view name, std::function<void()> fn) {
  bind.Bind<Button>(name).onClick.Add(std::move(fn));
}

void SetText(const Binder& bind, World& world, std::string_view label, std::string_view key) {
  bind.Bind<Label>(label).SetText(LocalizationHelper::Localize(world, key));
}

}  // namespace

void AddPlaceholderComponents(LayoutOptions& options) {
  AddPlain<PlaceholderLobby>(options, "PlaceholderLobby");
}

void BuildPlaceholderLobby(Scene& scene, const GameSceneSetup& setup) {
  LoadSceneLayout(scene, setup, "scene_lobby.json");
}

// ---- lobby ----

void PlaceholderLobby::Awake() {
  world().Get<QmkCommon>().Load();
  world().Get<QmPlayerPrefs>().LoadPrefs();
}

void PlaceholderLobby::Start() {
  Binder bind(scene(), std::string(kLayout));
  panelCharacter_ = &bind.Object("Panel Character");
  SetText(bind, world(), "Label Start", "SceneLobby_lblStart");
  SetText(bind, world(), "Label Story", "SceneLobby_lblStory");
  SetText(bind, world(), "Label CharTitle", "SceneLobby_lblCharTitle");
  SetText(bind, world(), "Label CharOK", "SceneLobby_lblCharOK");
  SetText(bind, world(), "Label CharBack", "SceneLobby_lblCharBack");

  QmSceneManager& scenes = world().Get<QmSceneManager>();
  OnTap(bind, "Sprite Start", [this, &scenes] {
    QmPlayerPrefs& prefs = world().Get<QmPlayerPrefs>();
    if (prefs.IS_TO_SHOW_PROLOGUE) {
      prefs.IS_TO_SHOW_PROLOGUE = false;
      prefs.SavePrefs();
      scenes.LoadScenePrologue();
    } else {
      panelCharacter_->SetActive(true);
    }
  });
  OnTap(bind, "Sprite Story", [&scenes] { scenes.LoadScenePrologue(); });
  OnTap(bind, "Sprite CharBack", [this] { panelCharacter_->SetActive(false); });
  OnTap(bind, "Sprite CharOK", [&scenes] { scenes.LoadSceneStage(0, true); });
  static constexpr std::array<std::string_view, 4> kCharacters = {"Sprite CatLady", "Sprite Knight",
                                                                  "Sprite Wizard", "Sprite Noble"};
  for (int32_t i = 0; i < 4; ++i) OnTap(bind, kCharacters[i], [this, i] { SelectCharacter(i); });
  SelectCharacter(world().Get<QmPlayerPrefs>().CURRENT_CHAR_IDX);
}

void PlaceholderLobby::SelectCharacter(int32_t idx) {
  static constexpr std::array<int32_t, 4> kStatType = {1, 0, 2, 2};
  if (idx < 0 || idx > 3) idx = 0;
  QmPlayerPrefs& prefs = world().Get<QmPlayerPrefs>();
  prefs.CURRENT_CHAR_IDX = idx;
  prefs.CURRENT_SLOT = idx + 1;
  prefs.CURRENT_CHAR_STAT_TYPE = kStatType[static_cast<size_t>(idx)];
}

}  // namespace mk
