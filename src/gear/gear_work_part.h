#pragma once
// Improving equipped gear: upgrade, level-up, attribute change with locks, set effects, hell-up;
// and the refresh of the character's stats from the gear worn.
#include <cstdint>

#include "stage/play/play_part.h"

namespace mk {

class GearWorkPart : public PlayPart {
 public:
  static constexpr const char* kLayout = "ui/stage_gear_work.json";
  using PlayPart::PlayPart;

  void Bind(ScenePlayLang& lang) override;
  bool OnClick(std::string_view name) override;

  void UpdateCharacterStats();

  void TogglePanelEquipUpgrade(bool flag);
  void UpgradeGearCommit();
  void TogglePanelEquipLevelUp(bool flag);
  void LevelUpGearCommit();
  void TogglePanelEquipChange(bool flag);
  void ToggleEQChangeLock(int32_t attrIdx);
  void EquipChangeOK();
  void EquipChangeOKRuby();
  void TogglePanelSetFX(bool flag);
  void ShowSetFX(int32_t setIdx);
  void TogglePanelEquipHellUp(bool flag);
  void HellUpFirst();
  void HellUpSecond();
};

}  // namespace mk
