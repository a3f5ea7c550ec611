#include "stage/play/stage_scene.h"

#include <string>
#include <vector>

#include "engine/scene/scene.h"
#include "engine/ui/widgets.h"
#include "field/field_part.h"
#include "field/field_scene.h"
#include "field/land_items.h"
#include "stage/game_scenes.h"
#include "stage/play/scene_play_ui.h"
#include "stage/play/stage_frame.h"
#include "stage/play/stage_hotkeys.h"
#include "stage/scene_play_manager_host.h"

namespace mk {
namespace {

// Every button and toggle speaks to the controller by its name; the controller checks that each
// has a row in a tap table.
void AddDispatchers(SceneObject& o, const std::string& layout, std::vector<TappableWidget>& out) {
  if ((o.GetComponent<Button>() || o.GetComponent<Toggle>()) && !o.GetComponent<ScenePlayButtons>())
    o.AddComponent<ScenePlayButtons>();
  if (o.GetComponent<ScenePlayButtons>()) out.push_back({layout, o.name()});
  for (size_t i = 0; i < o.childCount(); ++i) AddDispatchers(o.child(i), layout, out);
}

}  // namespace

void AddPlayComponents(LayoutOptions& options) { AddFieldComponents(options); }

void BuildStageScene(Scene& scene, const GameSceneSetup& setup, int32_t stage) {
  std::vector<TappableWidget> tappables;
  for (std::string_view file : kStageLayouts) {
    const Layout layout = LoadSceneLayout(scene, setup, file);
    const std::string label = "ui/" + std::string(file);
    for (SceneObject* root : layout.roots) AddDispatchers(*root, label, tappables);
    for (SceneObject* t : layout.templates) AddDispatchers(*t, label, tappables);
  }
  SceneObject* character = BuildField(scene, setup.assetsDir, stage);

  auto& ui = scene.CreateObject(ScenePlayUI::kObjectName).AddComponent<ScenePlayUI>();
  ui.current_stage_idx = stage;
  ui.tappables = std::move(tappables);
  ui.field().SetCharacter(character);
  // Made after the controller, so the ground is thinned after its start-up has drawn the start.
  scene.CreateObject("Land Item Manager").AddComponent<LandItemManager>();
  scene.CreateObject("Stage Hotkeys").AddComponent<StageHotkeys>();
  if (auto* host = scene.FindComponent<ScenePlayManagerHost>()) {
    host->onBackKey = [&ui] { ui.frame().OnBackKey(); };
  }
}

}  // namespace mk
