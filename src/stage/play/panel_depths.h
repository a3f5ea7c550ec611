#pragma once
// The depths the stage's panels draw at (a higher depth draws above a lower one), as the stage
// layouts give them. The dimming shadow goes one depth below the panel that asked for it.
#include <cstdint>

namespace mk {

struct PanelDepth {
  static constexpr int32_t kHud = 1;
  static constexpr int32_t kBattle = 3;
  static constexpr int32_t kBattleResult = 5;
  static constexpr int32_t kGameOver = 6;
  static constexpr int32_t kGiveUp = 7;
  // The world map, skills, quests, inventory and the town's services; their sub-panels draw at
  // 12 to 16 (kSubPanel and above).
  static constexpr int32_t kFullScreen = 10;
  static constexpr int32_t kSubPanel = 12;
  static constexpr int32_t kEffects = 30;
  // Back, guide, review and recovery.
  static constexpr int32_t kSystem = 40;
  static constexpr int32_t kToast = 50;
  static constexpr int32_t kCover = 60;
  static constexpr int32_t kLoading = 61;
};

}  // namespace mk
