#include "gear/gear_work_part.h"

namespace mk {

void GearWorkPart::Bind(ScenePlayLang& lang) {}
bool GearWorkPart::OnClick(std::string_view name) { return {}; }
void GearWorkPart::UpdateCharacterStats() {}
void GearWorkPart::TogglePanelEquipUpgrade(bool flag) {}
void GearWorkPart::UpgradeGearCommit() {}
void GearWorkPart::TogglePanelEquipLevelUp(bool flag) {}
void GearWorkPart::LevelUpGearCommit() {}
void GearWorkPart::TogglePanelEquipChange(bool flag) {}
void GearWorkPart::ToggleEQChangeLock(int32_t attrIdx) {}
void GearWorkPart::EquipChangeOK() {}
void GearWorkPart::EquipChangeOKRuby() {}
void GearWorkPart::TogglePanelSetFX(bool flag) {}
void GearWorkPart::ShowSetFX(int32_t setIdx) {}
void GearWorkPart::TogglePanelEquipHellUp(bool flag) {}
void GearWorkPart::HellUpFirst() {}
void GearWorkPart::HellUpSecond() {}

}  // namespace mk
