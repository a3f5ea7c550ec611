#pragma once
// Gear in the character's hands: making new gear and loot boxes, the drop banner and field
// pickups, the equipped slots, the bag and the shared storage with their grids, the detail panels,
// selling and salvaging.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "records/equip_in_inven.h"
#include "records/record_rules.h"
#include "stage/play/play_part.h"

namespace mk {

class Button;
class DtMove;
class EQItem;
class Label;
class SceneObject;
class Sprite;

class InventoryPart : public PlayPart {
 public:
  static constexpr const char* kLayout = "ui/stage_inventory.json";
  static constexpr int32_t kBagLimit = 35;
  static constexpr int32_t kStorageLimit = 25;
  static constexpr int32_t kSlotCount = 12;
  using PlayPart::PlayPart;
  ~InventoryPart() override;

  void Bind(ScenePlayLang& lang) override;
  void ListTaps(std::vector<TapTable>& tables) override;

  // ---- making gear ----
  void AddEquipToInvenR(const std::string& equipCode, int32_t upgLv, int32_t extra);
  bool IsInventoryFull();
  void DoBoxOpen(int32_t boxIdx);
  // Box templates: 0..5 are "Box1".."Box6", 6 is "BoxRed" (the healing box).
  void CreateEquipBox(int32_t boxClass, bool isHunterReward);
  void CreateEquipBoxByHunt(int32_t boxClass);
  void CreateEquipBoxArmendis();
  // The character touched a field object: a box ("Box3(Clone)", "BoxRed(Clone)") opens, or stays
  // when the bag is full. False when the object is no box.
  bool TouchEquipBox(SceneObject& box);
  // The gear drop of a won battle: a set piece after a world-boss fight on a set floor, else a
  // drop roll; the Armendis swords drop only in their dungeon. Lands in the bag unless it is full.
  void DropGear(int32_t mobLv, int32_t boxClass, bool isBoss);
  // The reward wheel's item (no bag check: the wheel refuses to spin with a full bag).
  void DoPick(int32_t idx, int32_t reqLv);
  void DropAnItem(const std::string& equipCode);

  // ---- inventories ----
  void LoadInvenRGears();
  void LoadInvenLGears();
  void TogglePanelInventory(bool flag);
  void TogglePanelInventoryStorage(bool flag);
  void TogglePanelInventoryDO();
  void TogglePanelInvenL(bool flag);
  void TogglePanelInvenR(bool flag);
  void TogglePanelInvenCommon(bool flag);
  void TogglePanelInvenRGear(bool flag);
  void TogglePanelInvenLGear(bool flag);
  void TogglePanelInvenRGearDO();
  void TogglePanelInvenLGearDO();
  void TogglePanelSellAll(bool flag);
  void TogglePanelSalvageAll(bool flag);
  void TogglePanelSellSalvageWarning(bool flag);
  void OpenInvenLToo();
  void AddEquipToInvenLAndBottom();
  void MoveEquipToInvenL();
  // Appends a bag record (and icon) from the values, argument order of
  // EquipInInven::SetItemDetails.
  void MoveEquipToInvenR(const std::string& equipCode, int32_t upgLv, int64_t price,
                         int32_t statType, int32_t statValue, int32_t attrType1, int32_t extra,
                         float attrValue1, float attrValue2, float attrValue3, float attrValue4,
                         float attrValue5, int32_t attrType2, int32_t attrType3, int32_t attrType4,
                         int32_t attrType5, int32_t atkspd);
  void ClearInvenLAt(int32_t idx);
  void MoveEquipToInvenCommon();
  void InvenLTakeOff();
  // QmConst INVEN_GEAR_REMOVE_TYPE: SELL 0, SALVAGE 1, MOVE 2.
  void RemoveEquipFromInvenR(int32_t removeType);
  void SellAllEquipFromInvenR(int32_t whichClass, bool isToSell);
  void EnableInventoryRNButton(bool flag);
  // The material counts shown in the inventory.
  void RefreshMaterialLabels();

  // ---- detail panels ----
  // Fills the bag-detail panel (the caller opens it).
  void CurrentEQItem(const std::string& equipCode, int32_t eClass, int32_t upgLv, int32_t type,
                     int64_t price, int32_t statType, int32_t statValue, float attrValue1,
                     float attrValue2, float attrValue3, float attrValue4, float attrValue5,
                     int32_t attrType1, int32_t extra, int32_t attrType2, int32_t attrType3,
                     int32_t attrType4, int32_t attrType5, int32_t atkspd);
  void CurrentEQItemInvenL(int32_t idx);
  void CurrentEQItemInvenCommon();

  // A touch on a bag icon or a storage icon.
  void OnBagIconClick(const EQItem& icon);
  void OnStorageIconClick(const EQItem& icon);

  // What the last sale or salvage brought in (gold, materials of one grade).
  struct Takings {
    int64_t gold = 0;
    int32_t materials = 0;
    int32_t materialGrade = 0;
  };
  const Takings& lastTakings() const { return lastTakings_; }

  // The icons, in step with the record lists.
  const std::vector<EQItem*>& bagIcons() const { return lstEQItemR; }
  const std::vector<EQItem*>& storageIcons() const { return lstEQItemCommon; }

 private:
  RecordRules::Listening listening_;
  std::span<const Tap<InventoryPart>> Taps();
  // Gear cannot be put on or taken off in the Armendis dungeon and beyond: true (with the refusal
  // shown) on those maps.
  bool RefuseGearChangeOnThisMap();
  void TapEquip();
  void TapSalvage();
  void TapSalvageAll(int32_t grade);
  struct SlotView {
    Sprite* frame = nullptr;
    Sprite* icon = nullptr;
    Label* upgLv = nullptr;
  };
  // One detail panel's widgets (the bag panel has a price, the equipped one the set effects).
  struct DetailView {
    Sprite* frame = nullptr;
    Sprite* icon = nullptr;
    Label* name = nullptr;
    Label* type = nullptr;
    Label* typeValue = nullptr;
    Label* category = nullptr;
    Label* requiredLv = nullptr;
    Label* currentUpgLv = nullptr;
    Label* infoCore = nullptr;
    Label* infoAttrList = nullptr;
    Label* infoSumEffect = nullptr;
    Label* currentLevelUp = nullptr;
  };

  // Gear generation's record from a code (Armendis bonus, quests, values); nothing is stored.
  EquipInInven MakeEquipRecord(const std::string& equipCode, int32_t upgLv, int32_t& reqLv);
  // The bag capacity message: false when the bag (n items) can take nothing more.
  bool CheckBagRoom(size_t n);
  EQItem& NewIcon(bool storage, const EquipInInven& item);
  void DestroyIcon(EQItem* icon);
  // Position of the first icon matching the selection, or -1.
  int32_t FindSelected(const std::vector<EQItem*>& icons) const;
  void SelectFrom(const EquipInInven& item);
  void DrawSlot(int32_t idx, const EquipInInven& item);
  void FillDetail(const DetailView& view, const std::string& code, const EquipInInven& item);
  void RedrawEquippedSlots();
  void RefreshStatsPanel();
  void ClampHpMp();
  void RefreshCounts();
  void SetFullBadgeOffIfRoom();
  void Toast(const char* key, float seconds);
  // Sells or salvages the selected bag item with its sound and closes its detail.
  void SellOrSalvageSelected(bool salvage);
  void SpawnBox(int32_t templateIdx, float x, float y, float z);
  // The end of closing: the radar runs again and the dim goes.
  void ReleaseInventory();

  SceneObject* panelInvenL = nullptr;
  SceneObject* panelInvenR = nullptr;
  SceneObject* panelInvenCommon = nullptr;
  SceneObject* panelInvenRGear = nullptr;
  SceneObject* panelInvenLGear = nullptr;
  SceneObject* panelSellAll = nullptr;
  SceneObject* panelSalvageAll = nullptr;
  SceneObject* panelSellSalvageWarning = nullptr;
  DtMove* moveInvenL_ = nullptr;
  DtMove* moveInvenR_ = nullptr;
  DtMove* moveInvenCommon_ = nullptr;
  DtMove* moveInvenRGear_ = nullptr;
  DtMove* moveInvenLGear_ = nullptr;

  std::array<SlotView, kSlotCount> invenLSlots_{};
  std::array<SlotView, kSlotCount> bottomSlots_{};
  Sprite* sprInvenLCharacter = nullptr;
  std::array<Label*, 17> lblInvenLAttr{};
  std::array<Label*, 6> lblInvenMaterial{};
  Label* lblInvenRCount = nullptr;
  Label* lblInvenCommonCount = nullptr;
  Label* lblInvenGold = nullptr;

  SceneObject* uiGridInvenR = nullptr;
  SceneObject* uiGridInvenCommon = nullptr;
  SceneObject* goEquipIcon = nullptr;
  SceneObject* goEquipIconCommon = nullptr;
  std::vector<EQItem*> lstEQItemR;
  std::vector<EQItem*> lstEQItemCommon;

  DetailView invenRGear_;
  DetailView invenLGear_;
  Label* lblInvenRDiffValue = nullptr;
  Label* lblInvenRGearPrice = nullptr;
  Label* lblInvenRGearEquip = nullptr;
  Label* lblInvenLGearTakeoff = nullptr;
  Button* btnInvenLGearHellUp = nullptr;
  Button* btnInvenLGearChange = nullptr;
  Label* lblGearUpgradeLevel_ = nullptr;  // the upgrade panel's lblGearUpgrade[8], when present

  SceneObject* goDropItem = nullptr;
  Sprite* sprDropItemIcon = nullptr;
  Sprite* sprDropItemClass = nullptr;
  Label* lblDropItemName = nullptr;

  std::array<SceneObject*, 7> goEquipBox{};
  SceneObject* goBoxHealFX = nullptr;
  SceneObject* goBoxHealFXParent = nullptr;

  Takings lastTakings_;
};

}  // namespace mk
