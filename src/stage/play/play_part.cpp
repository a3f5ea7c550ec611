#include "stage/play/play_part.h"

#include "engine/scene/scene.h"
#include "stage/play/scene_play_ui.h"

namespace mk {

World& PlayPart::world() const { return ui.world(); }
Scene& PlayPart::scene() const { return ui.scene(); }
Engine& PlayPart::engine() const { return ui.engine(); }

}  // namespace mk
