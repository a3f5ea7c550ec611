#pragma once
// The equipment totals of the slot record: everything the worn gear adds, summed from zero so that
// the derived stats read the gear as it is now.
#include <cstdint>

namespace mk {

class QmkSlot;
struct QmkSlotData;

// The slot field an attribute type adds to; nullptr for types outside 0..36.
float QmkSlotData::*EquipAttrField(int32_t attrType);

// Resets and recomputes EQUIP_ATK, EQUIP_DEF, EQUIP_ATK_SPD, every EQUIP_ATTR_*, the hell rates and
// damages and SET_COUNT from the equipped list.
void ComputeEquipmentTotals(QmkSlotData& slot);

}  // namespace mk
