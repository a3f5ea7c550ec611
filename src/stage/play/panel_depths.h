#pragma once
// The depths the stage's panels draw at (a higher depth draws above a lower one), as the stage
// layouts give them. The dimming shadow goes one depth below the panel that asked for it.
#include <cstdint>

namespace mk {

struct PanelDepth {
  // The low-health overlay and effects on the field: under the HUD, so they never tint it.
  static constexpr int32_t kFieldOverlay = 0;
  static constexpr int32_t kHud = 1;
  static constexpr int32_t kBattle = 3;
  // The world map, skills, quests, inventory and the town's services; their sub-panels draw at
  // 12 to 16 (kSubPanel and above).
  static constexpr int32_t kFullScreen = 10;
  static constexpr int32_t kSubPanel = 12;
  static constexpr int32_t kEffects = 30;
  // The battle's questions and results go above the effects: a damage number or a coin never
  // covers the lines the player must read.
  static constexpr int32_t kBattleResult = 34;
  static constexpr int32_t kGameOver = 36;
  static constexpr int32_t kGiveUp = 37;
  // Back, guide, review and recovery.
  static constexpr int32_t kSystem = 40;
  static constexpr int32_t kToast = 50;
  static constexpr int32_t kCover = 60;
  static constexpr int32_t kLoading = 61;
};

}  // namespace mk
