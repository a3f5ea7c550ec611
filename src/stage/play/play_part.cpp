/*
 * Gives stage parts their shortcuts to the controller's world, scene and engine, and lets a part
 * answer a tap from its own tables.
 */
#include "stage/play/play_part.h"

#include "engine/scene/scene.h"
#include "stage/play/scene_play_ui.h"

namespace mk {

World& PlayPart::world() const { return ui.world(); }
Scene& PlayPart::scene() const { return ui.scene(); }
Engine& PlayPart::engine() const { return ui.engine(); }

bool PlayPart::OnPress(std::string_view name) {
  std::vector<TapTable> tables;
  ListTaps(tables);
  // Tables are listed anew on each call and tried in order; the first that handles the name ends
  // the search.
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
