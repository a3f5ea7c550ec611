/*
 * Builds the nine parts of a stage scene, wires them together at start-up and routes button names
 * to them. Awake makes sure a language component exists, because Start hands it to each part's
 * Bind. Start then gathers the parts' tap tables, which OnPressed and OnClicked search in turn
 * until a row accepts the name. ScenePlayButtons finds the controller through the scene and
 * forwards its own object's name.
 */
#include "stage/play/scene_play_ui.h"

#include <charconv>

#include "engine/scene/scene.h"
#include "engine/world.h"
#include "field/battle_part.h"
#include "field/field_part.h"
#include "gear/gear_work_part.h"
#include "gear/inventory_part.h"
#include "progression/quest_part.h"
#include "progression/skill_tree_part.h"
#include "records/record_rules.h"
#include "stage/play/ahl.h"
#include "stage/play/play_statics.h"
#include "stage/play/scene_play_lang.h"
#include "stage/play/stage_frame.h"
#include "town/town_part.h"

namespace mk {

ScenePlayUI::ScenePlayUI()
    : frame_(std::make_unique<StageFrame>(*this)),
      field_(std::make_unique<FieldPart>(*this)),
      battle_(std::make_unique<BattlePart>(*this)),
      skills_(std::make_unique<SkillTreePart>(*this)),
      inventory_(std::make_unique<InventoryPart>(*this)),
      gearWork_(std::make_unique<GearWorkPart>(*this)),
      quests_(std::make_unique<QuestPart>(*this)),
      ahl_(std::make_unique<Ahl>(*this)),
      town_(std::make_unique<TownPart>(*this)) {}

ScenePlayUI::~ScenePlayUI() = default;

PlayStatics& ScenePlayUI::statics() const { return world().Get<PlayStatics>(); }
RecordRules& ScenePlayUI::rules() const { return world().Get<RecordRules>(); }

// The order decides who answers first: with a row for the same name in two tables, the earlier
// part acts and the later one is not asked.
std::array<PlayPart*, 9> ScenePlayUI::parts() const {
  return {frame_.get(),    field_.get(),  battle_.get(), skills_.get(), inventory_.get(),
          gearWork_.get(), quests_.get(), ahl_.get(),    town_.get()};
}

void ScenePlayUI::Awake() {
  lang_ = object().GetComponent<ScenePlayLang>();
  if (!lang_) lang_ = &object().AddComponent<ScenePlayLang>();
}

void ScenePlayUI::Start() {
  // Two separate loops, so that all parts are bound before the first one lists its taps.
  for (PlayPart* p : parts()) p->Bind(*lang_);
  for (PlayPart* p : parts()) p->ListTaps(taps_);
  CheckTapTables(tappables, taps_);
  ahl_->StartLayer();
  lang_->Apply();
  frame_->StartUp();
}

void ScenePlayUI::OnPressed(std::string_view name) {
  for (const TapTable& t : taps_)
    if (t.Run(TapOn::Press, name, scene())) return;
}

void ScenePlayUI::OnClicked(std::string_view name) {
  for (const TapTable& t : taps_)
    if (t.Run(TapOn::Click, name, scene())) return;
}

ScenePlayUI* ScenePlayUI::Of(Scene& scene) { return scene.FindComponent<ScenePlayUI>(); }

void ScenePlayButtons::Awake() { ui_ = ScenePlayUI::Of(scene()); }

void ScenePlayButtons::OnPress(bool pressed) {
  if (!pressed) return;
  // Tried again at each tap while no controller has been found, as Awake may have run before there
  // was one.
  if (!ui_) ui_ = ScenePlayUI::Of(scene());
  if (ui_) ui_->OnPressed(object().name());
}

void ScenePlayButtons::OnClick() {
  if (!ui_) ui_ = ScenePlayUI::Of(scene());
  if (ui_) ui_->OnClicked(object().name());
}

}  // namespace mk
