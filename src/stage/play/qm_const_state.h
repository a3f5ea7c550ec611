#pragma once
// QmConstState: the stage's changing values that the design keeps beside the constants.
#include <cstdint>
#include <string>

#include "records/equip_in_inven.h"
#include "records/qm_const.h"

namespace mk {

// The changing values that the design keeps beside QmConst's constants: nothing here is constant.
// The selected bag item, the battle gauges and the flags that panels hand to each other. One per
// World (world.Get<QmConstState>()); never saved.
struct QmConstState {
  // Each field says which parts of the stage write it; the others only read it.

  // The gear item last tapped in the bag or the storage: written by the inventory; read by the
  // inventory and the gear work.
  EquipInInven selectedEQItem;

  // The equipped place last opened: written by the inventory; read by the gear work.
  int32_t selectedInvenLIdx = 0;
  // The storage is open instead of the bag: set by the storage NPC's trigger, cleared by the HUD's
  // inventory button; read by the inventory and the gear work.
  bool IsSharedStorage = false;
  // Written by the inventory's sell and salvage buttons.
  bool IsToSalvage = false;
  // Written by the gear work's change panel.
  int32_t EQCHANGE_LOCK_COUNT = 0;
  // Written by the field's world map and the town's Armendis door.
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
