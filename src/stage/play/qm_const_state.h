#pragma once
// QmConstState: the stage's changing values that the design keeps beside the constants.
#include <cstdint>
#include <string>

#include "records/qm_const.h"

namespace mk {

// The changing values that the design keeps beside QmConst's constants: nothing here is constant.
// The selected bag item, the battle gauges and the flags that panels hand to each other. One per
// World (world.Get<QmConstState>()); never saved.
struct QmConstState {
  // Each field says which parts of the stage write it; the others only read it.

  // Copy of the gear item last tapped in the bag or the storage: written by the inventory; read by
  // the inventory and the gear work.
  std::string selectedEQItemEquipCode;
  int32_t selectedEQItemType = 0;
  int32_t selectedEQItemClass = 0;
  int32_t selectedEQItemStatType = 0;
  int32_t selectedEQItemStatValue = 0;
  int32_t selectedEQItemUpgLv = 0;
  int64_t selectedEQItemPrice = 0;
  int32_t selectedEQItemAttrType1 = 0;
  int32_t selectedEQItemAttrType2 = 0;
  int32_t selectedEQItemAttrType3 = 0;
  int32_t selectedEQItemAttrType4 = 0;
  int32_t selectedEQItemAttrType5 = 0;
  float selectedEQItemAttrValue1 = 0;
  float selectedEQItemAttrValue2 = 0;
  float selectedEQItemAttrValue3 = 0;
  float selectedEQItemAttrValue4 = 0;
  float selectedEQItemAttrValue5 = 0;
  int32_t selectedEQItemExtra = 0;
  int32_t selectedEQItemAtkSpd = 0;

  // The equipped place last opened: written by the inventory; read by the gear work.
  int32_t selectedInvenLIdx = 0;
  // The storage is open instead of the bag: set by the storage NPC's trigger, cleared by the HUD's
  // inventory button; read by the inventory and the gear work.
  bool IsSharedStorage = false;
  // Written by the inventory's sell and salvage buttons.
  bool IsToSalvage = false;
  // Written by the gear work's change panel.
  int32_t EQCHANGE_LOCK_COUNT = 0;
  // Written by the field's world map.
  int32_t selectedWorldMapStage = 0;
  // Written by the field's portal and act-2 triggers; read by the act-2 difficulty choice.
  bool IsPortal = false;
  // Set by the battle's end in the Armendis dungeon, cleared by the loot that reads it.
  bool Armendis = false;
  // The cloud save and load chains (not written yet).
  bool CloudSaveNext = false;
  bool CloudLoadNext = false;

  // Battle pace: written by the battle only.
  float BattlePlayerAP = 0;
  float BattleMonsterAP = 0;
  float BattlePlayerAPMax = 40;
  float BattleMonsterAPMax = 20;

  // Address opened by the review buttons (a setting; read by the frame).
  std::string StorePage{QmConst::DEFAULT_STORE_PAGE};
};

}  // namespace mk
