/*
 * Builds a simple playable stage and gives its buttons their work. AddPlaceholderComponents
 * registers the component under its layout name, BuildPlaceholderStage loads the layout, tells the
 * component its stage number, and then adds the map, the character and the camera. The component's
 * Start() later finds the widgets by name, fills in the texts and attaches the handlers, which
 * toggle the pause panel or leave through QmSceneManager. The two panel buttons that leave the
 * stage save the records first.
 */
#include "app/placeholder_scenes.h"

#include <array>
#include <charconv>
#include <string>

#include "engine/log.h"
#include "engine/random.h"
#include "engine/scene/camera.h"
#include "engine/scene/scene.h"
#include "engine/sdl/camera_follow.h"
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

// For components that take no settings from the layout: nothing is read from the JSON before
// Done() is called.
template <class T>
void AddPlain(LayoutOptions& options, const char* type) {
  options.components[type] = [](SceneObject& o, const nlohmann::json& j) {
    ComponentProps(j).Done();
    o.AddComponent<T>();
  };
}

// Adds to the button's handlers and does not replace those already there.
void OnTap(const Binder& bind, std::string_view name, std::function<void()> fn) {
  bind.Bind<Button>(name).onClick.Add(std::move(fn));
}

// `key` is a localisation key such as "lblBackTown", not the text to show.
void SetText(const Binder& bind, World& world, std::string_view label, std::string_view key) {
  bind.Bind<Label>(label).SetText(LocalizationHelper::Localize(world, key));
}

// The walk look of a character index.
std::string_view CharacterLook(int32_t idx) {
  static constexpr std::array<std::string_view, 4> kLooks = {"Cat", "Knight", "Wizard", "Noble"};
  // An index outside 0..3, such as -1 or 4, falls back to "Cat", so a sprite name can still be
  // formed.
  return idx >= 0 && idx < 4 ? kLooks[static_cast<size_t>(idx)] : kLooks[0];
}

}  // namespace

Vec2 StageStartPoint(const StageMap& map, int32_t stage, int32_t prevStage, Random& random) {
  const StartPosition start = StartPositionFor(stage, prevStage);
  switch (start.rule) {
    case StartRule::Point:
      return start.point;
    case StartRule::Corner: {
      // The map's own corners when it names them.
      std::vector<Vec2> corners;
      // A map may name only some of its corners; the unset ones are left out, and the usual ones
      // step in only when none is set.
      for (const auto& c : map.corners)
        if (c) corners.push_back(*c);
      if (corners.empty())
        for (const Vec3& c : kStartCorners) corners.push_back(c.xy());
      // The result is used directly as an index, so the upper bound has to be exclusive: four
      // corners give 0..3. Only this rule draws a random number, so the other rules leave the
      // random sequence as it was.
      const int32_t pick = random.RandInt(0, static_cast<int32_t>(corners.size()));
      return corners[static_cast<size_t>(pick)];
    }
    // Goes on to the search below the switch, as this rule carries no point of its own.
    case StartRule::Keep:
      break;
  }
  // Where the scene puts a character that keeps its place: the stage's first arrival point.
  for (const StartArrival& a : StartArrivals())
    if (a.stage == stage && a.start.rule == StartRule::Point) return a.start.point;
  // Last resort for a stage without a fixed arrival point: the point of the entry for any stage.
  return StartPositionFor(kAnyStage, kAnyStage).point;
}

// Has to run before a layout naming this type is loaded with these options.
void AddPlaceholderComponents(LayoutOptions& options) {
  AddPlain<PlaceholderStage>(options, "PlaceholderStage");
}

void BuildPlaceholderStage(Scene& scene, const GameSceneSetup& setup, int32_t stage) {
  LoadSceneLayout(scene, setup, "scene_stage.json");
  // Start() uses the number to choose the stage name, so it is set straight after loading. A
  // layout without the component is accepted.
  if (auto* s = scene.FindComponent<PlaceholderStage>()) s->stage = stage;

  // The field: the stage's map, the character standing at the start, the camera following it.
  // The layout goes first, so its widgets are found before map objects of the same name.
  World& world = scene.world();
  StageMap map;
  try {
    map = LoadStageMap(stage, setup.assetsDir);
  } catch (const MapError& e) {
    world.log().Error(std::string("stage map: ") + e.what());
    // The layout stays, so the stage keeps its buttons but gets no map, character or camera.
    return;
  }
  BuildStageMap(scene, map);
  const QmPlayerPrefs& prefs = world.Get<QmPlayerPrefs>();
  const Vec2 at = StageStartPoint(map, stage, prefs.PREV_STAGE_IDX, world.random());
  SceneObject& character = scene.CreateObject("Character");
  character.SetLocalPosition({at.x, at.y, 0});
  auto& look = character.AddComponent<Sprite>();
  // Index 1 gives "Knight_down_0".
  look.spriteName = std::string(CharacterLook(prefs.CURRENT_CHAR_IDX)) + "_down_0";
  look.size = {1, 1};
  SceneObject& camera = scene.CreateObject("Main Camera");
  camera.AddComponent<Camera>();
  camera.AddComponent<CameraFollow>().target = character.ref();
}

// ---- stage ----

void PlaceholderStage::Start() {
  Binder bind(scene(), std::string(kLayout));
  // Kept for TogglePanelBack, which uses the pointer unchecked and so must not be called before
  // Start().
  panelBack_ = &bind.Object("Panel Back");
  const auto names = LocalizationHelper::LocalizeList(world(), "StageName");
  // A stage number outside the list leaves the label as the layout wrote it.
  if (stage >= 0 && static_cast<size_t>(stage) < names.size()) {
    bind.Bind<Label>("Label Stage Name").SetText(names[static_cast<size_t>(stage)]);
  }
  SetText(bind, world(), "Label BackLobby", "lblBackLobby");
  SetText(bind, world(), "Label BackTown", "lblBackTown");
  SetText(bind, world(), "Label BackCancel", "lblBackCancel");

  QmSceneManager& scenes = world().Get<QmSceneManager>();
  // The handlers below capture this and `scenes` by reference. They refer to the objects
  // themselves, not to locals of Start(), so both objects must outlive the buttons.
  ScenePlaySFX& sfx = ScenePlaySFX::Of(scene());
  OnTap(bind, "Sprite Quit", [this, &sfx] {
    sfx.Play_SFX(QmConst::SFX_TAG::BUTTON_HAMMER);
    TogglePanelBack(true);
  });
  OnTap(bind, "Sprite BackCancel", [this, &sfx] {
    sfx.Play_SFX(QmConst::SFX_TAG::BUTTON_NORMAL);
    TogglePanelBack(false);
  });
  OnTap(bind, "Sprite BackOK", [this, &sfx, &scenes] {
    sfx.Play_SFX(QmConst::SFX_TAG::BUTTON_NORMAL);
    // Saving comes before the scene change is asked for, so the records are written while this
    // stage is still the current one.
    SaveAll();
    scenes.LoadSceneLobby();
  });
  OnTap(bind, "Sprite BackToTown", [this, &scenes] {
    SaveAll();
    // Stage 0 is the town.
    scenes.LoadSceneStage(0, false);
  });
  constexpr std::string_view kGate = "GATE ";
  scene().Visit(Search::All, [&](SceneObject& o) {
    const std::string& name = o.name();
    int32_t target = 0;
    if (name.starts_with(kGate)) {
      const char* first = name.data() + kGate.size();
      const char* last = name.data() + name.size();
      const auto [end, ec] = std::from_chars(first, last, target);
      // The rest of the name must be a number and nothing else: "GATE 12" leads to stage 12, while
      // "GATE 2b" gets no handler.
      if (ec == std::errc() && end == last) {
        if (auto* b = o.GetComponent<Button>()) {
          // `target` is copied because it is a local of this visit and gone by the time of the
          // tap. Travelling by gate does not call SaveAll.
          b->onClick.Add([&scenes, target] { scenes.LoadSceneStage(target, false); });
        }
      }
    }
    return true;
  });
  if (auto* host = scene().FindComponent<ScenePlayManagerHost>()) {
    // Works both ways: the key also closes the panel when it is open.
    host->onBackKey = [this] { TogglePanelBack(!IsPanelOn); };
  }
}

// Changes the flag and the panel together. The back key decides by the flag, so showing the panel
// directly would put the two out of step.
void PlaceholderStage::TogglePanelBack(bool flag) {
  IsPanelOn = flag;
  panelBack_->SetActive(flag);
}

// Saves both records, each with Save() before SaveToCloud().
void PlaceholderStage::SaveAll() {
  QmkSlot& slot = world().Get<QmkSlot>();
  QmkCommon& common = world().Get<QmkCommon>();
  slot.Save();
  slot.SaveToCloud();
  common.Save();
  common.SaveToCloud();
}

}  // namespace mk
