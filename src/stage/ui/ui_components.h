#pragma once
// The game's UI components that layouts place by type name (this folder's, and the object pool
// and buttons of engine/ui).
#include "engine/ui/layout.h"

namespace mk {

// Every DtMove_<Side>_<Panel> ("base_point"), "Tw_Alpha" ("duration", "startDelay", "alphaTo"),
// "Popup" ("duration", "startDelay", "isBoundceIn", "scaleTo"), the punch and scale motions,
// "EffectAutoHide" ("delay"), "Plus1AutoHide", "SelfDestruct" ("selfdestruct_in"),
// "GemSimpleRotate" ("gemRotationSpeed"), "TreasureItem", "RecyclableObject", "UIButtonII"
// ("hoverSprite", "pressedSprite", "disabledSprite", the same with "2D", "pixelSnap",
// "dragHighlight", "enabled") and "UIEventButton".
void AddUiComponents(LayoutOptions& options);

}  // namespace mk
