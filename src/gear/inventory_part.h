#pragma once
// Gear in the character's hands: making new gear and loot boxes, the drop banner and field
// pickups, the equipped slots, the bag and the shared storage with their grids, the detail panels,
// selling and salvaging.
#include <cstdint>
#include <string>

#include "stage/play/play_part.h"

namespace mk {

class InventoryPart : public PlayPart {
 public:
  static constexpr const char* kLayout = "ui/stage_inventory.json";
  using PlayPart::PlayPart;

  void Bind(ScenePlayLang& lang) override;
  bool OnPress(std::string_view name) override;
  bool OnClick(std::string_view name) override;

  // ---- making gear ----
  void AddEquipToInvenR(const std::string& equipCode, int32_t upgLv, int32_t extra);
  bool IsInventoryFull();
  void DoBoxOpen(int32_t boxIdx);
  // One box of template Class beside the character, or the hunter's seven boxes.
  void CreateEquipBox(int32_t Class, bool IsHunterReward);
  void CreateEquipBoxByHunt(int32_t boxClass);
  // The Armendis box where the roaming boss stands.
  void CreateEquipBoxArmendis();
  void DropGear(int32_t mobLv, int32_t boxClass, bool isBoss);
  void DropAnItem(const std::string& equipCode);

  // ---- inventories ----
  void LoadInvenRGears();
  void LoadInvenLGears();
  void TogglePanelInventory(bool flag);
  void TogglePanelInventoryStorage(bool flag);
  void TogglePanelInventoryDO();
  void TogglePanelInvenRGear(bool flag);
  void TogglePanelInvenLGear(bool flag);
  void TogglePanelInvenRGearDO();
  void TogglePanelInvenLGearDO();
  void TogglePanelSellAll(bool flag);
  void TogglePanelSalvageAll(bool flag);
  void TogglePanelSellSalvageWarning(bool flag);
  void AddEquipToInvenLAndBottom();
  void MoveEquipToInvenCommon();
  void InvenLTakeOff();
  // QmConst INVEN_GEAR_REMOVE_TYPE: SELL 0, SALVAGE 1, MOVE 2.
  void RemoveEquipFromInvenR(int32_t removeType);
  void SellAllEquipFromInvenR(int32_t whichClass, bool isToSell);
  void CurrentEQItemInvenL(int32_t idx);
  void EnableInventoryRNButton(bool flag);
  // The material counts shown in the inventory.
  void RefreshMaterialLabels();
};

}  // namespace mk
