#include "gear/inventory_part.h"

namespace mk {

void InventoryPart::Bind(ScenePlayLang& lang) {}
bool InventoryPart::OnPress(std::string_view name) { return {}; }
bool InventoryPart::OnClick(std::string_view name) { return {}; }
void InventoryPart::AddEquipToInvenR(const std::string& equipCode, int32_t upgLv, int32_t extra) {}
bool InventoryPart::IsInventoryFull() { return {}; }
void InventoryPart::DoBoxOpen(int32_t boxIdx) {}
void InventoryPart::CreateEquipBox(int32_t Class, bool IsHunterReward) {}
void InventoryPart::CreateEquipBoxByHunt(int32_t boxClass) {}
void InventoryPart::CreateEquipBoxArmendis() {}
void InventoryPart::DropGear(int32_t mobLv, int32_t boxClass, bool isBoss) {}
void InventoryPart::DropAnItem(const std::string& equipCode) {}
void InventoryPart::LoadInvenRGears() {}
void InventoryPart::LoadInvenLGears() {}
void InventoryPart::TogglePanelInventory(bool flag) {}
void InventoryPart::TogglePanelInventoryStorage(bool flag) {}
void InventoryPart::TogglePanelInventoryDO() {}
void InventoryPart::TogglePanelInvenRGear(bool flag) {}
void InventoryPart::TogglePanelInvenLGear(bool flag) {}
void InventoryPart::TogglePanelInvenRGearDO() {}
void InventoryPart::TogglePanelInvenLGearDO() {}
void InventoryPart::TogglePanelSellAll(bool flag) {}
void InventoryPart::TogglePanelSalvageAll(bool flag) {}
void InventoryPart::TogglePanelSellSalvageWarning(bool flag) {}
void InventoryPart::AddEquipToInvenLAndBottom() {}
void InventoryPart::MoveEquipToInvenCommon() {}
void InventoryPart::InvenLTakeOff() {}
void InventoryPart::RemoveEquipFromInvenR(int32_t removeType) {}
void InventoryPart::SellAllEquipFromInvenR(int32_t whichClass, bool isToSell) {}
void InventoryPart::CurrentEQItemInvenL(int32_t idx) {}
void InventoryPart::EnableInventoryRNButton(bool flag) {}
void InventoryPart::RefreshMaterialLabels() {}

}  // namespace mk
