#pragma once
// The components of this folder that layouts place by type name.
#include "engine/ui/layout.h"

namespace mk {

// Every DtMove_<Side>_<Panel> ("base_point"), "Tw_Alpha" ("duration", "startDelay", "alphaTo"),
// "Popup" ("duration", "startDelay", "isBoundceIn", "scaleTo"), the punch and scale motions,
// "EffectAutoHide" ("delay"), "Plus1AutoHide", "SelfDestruct" ("selfdestruct_in"),
// "GemSimpleRotate" ("gemRotationSpeed"), "TreasureItem", "RecyclableObject", "UIButtonII"
// ("hoverSprite", "pressedSprite", "disabledSprite", the same with "2D", "pixelSnap",
// "dragHighlight", "enabled") and "UIEventButton".
void AddProgressionComponents(LayoutOptions& options);

}  // namespace mk
