/*
 * Gives every stage part access to its controller's world, scene and engine, one shared way to
 * open or close a holding panel, and tap handling from the part's own tables.
 */
#include "stage/play/play_part.h"

#include "engine/scene/scene.h"
#include "stage/play/play_statics.h"
#include "stage/play/scene_play_ui.h"
#include "stage/play/stage_frame.h"

namespace mk {

World& PlayPart::world() const { return ui.world(); }
Scene& PlayPart::scene() const { return ui.scene(); }
Engine& PlayPart::engine() const { return ui.engine(); }

void PlayPart::ToggleHoldingPanel(SceneObject& panel, bool flag, int32_t shadowDepth) {
  ui.statics().SetPanelOpen(flag);
  if (flag) ui.frame().EnableJoystick(false);
  ui.IsPanelOn = flag;
  panel.SetActive(flag);
  ui.frame().TogglePanelShadow(flag, shadowDepth);
}

bool PlayPart::OnPress(std::string_view name) {
  std::vector<TapTable> tables;
  ListTaps(tables);
  // Tables are tried in the order ListTaps added them, and the first that answers ends the search.
  for (const TapTable& t : tables)
    if (t.Run(TapOn::Press, name, scene())) return true;
  return false;
}

bool PlayPart::OnClick(std::string_view name) {
  std::vector<TapTable> tables;
  ListTaps(tables);
  for (const TapTable& t : tables)
    if (t.Run(TapOn::Click, name, scene())) return true;
  return false;
}

}  // namespace mk
