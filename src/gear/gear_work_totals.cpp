/*
 * Rebuilds everything the worn gear adds to a slot record. ComputeEquipmentTotals first zeroes the
 * totals, then walks the equipped list once, adding set pieces, hell bonuses, the main stat,
 * attack speed and attributes, and finally adjusts the summed speed. Attributes reach their fields
 * through a table of member pointers indexed by type, which also drives the zeroing, so a type in
 * the table is both cleared and summed. Because nothing is carried over, the function can be run
 * again after any gear change without counting an item twice.
 */
#include "gear/gear_work_totals.h"

#include <array>

#include "engine/numeric.h"
#include "records/qm_const.h"
#include "records/qmk_slot.h"

namespace mk {
namespace {

using AttrField = float QmkSlotData::*;

// By attribute type; 34 feeds UPGRATE and 35 CLK although the record declares them the other way.
constexpr std::array<AttrField, 37> kAttrFields = {
    &QmkSlotData::EQUIP_ATTR_STRENGTH,      &QmkSlotData::EQUIP_ATTR_DEXTERITY,
    &QmkSlotData::EQUIP_ATTR_INTELLIGENCE,  &QmkSlotData::EQUIP_ATTR_VITALITY,
    &QmkSlotData::EQUIP_ATTR_GOLD_BOOST,    &QmkSlotData::EQUIP_ATTR_XP_BOOST,
    &QmkSlotData::EQUIP_ATTR_MONSTER_GAUGE, &QmkSlotData::EQUIP_ATTR_MPMAX,
    &QmkSlotData::EQUIP_ATTR_MP_RECOVERY,   &QmkSlotData::EQUIP_ATTR_DODGE,
    &QmkSlotData::EQUIP_ATTR_TARGET,        &QmkSlotData::EQUIP_ATTR_LUCK,
    &QmkSlotData::EQUIP_ATTR_CRITDMG,       &QmkSlotData::EQUIP_ATTR_CRITRATE,
    &QmkSlotData::EQUIP_ATTR_SKILL_BLUE1,   &QmkSlotData::EQUIP_ATTR_SKILL_BLUE2,
    &QmkSlotData::EQUIP_ATTR_SKILL_BLUE3,   &QmkSlotData::EQUIP_ATTR_SKILL_BLUE4,
    &QmkSlotData::EQUIP_ATTR_SKILL_GREEN1,  &QmkSlotData::EQUIP_ATTR_SKILL_GREEN2,
    &QmkSlotData::EQUIP_ATTR_SKILL_GREEN3,  &QmkSlotData::EQUIP_ATTR_SKILL_GREEN4,
    &QmkSlotData::EQUIP_ATTR_SKILL_PURPLE1, &QmkSlotData::EQUIP_ATTR_SKILL_PURPLE2,
    &QmkSlotData::EQUIP_ATTR_SKILL_PURPLE3, &QmkSlotData::EQUIP_ATTR_SKILL_PURPLE4,
    &QmkSlotData::EQUIP_ATTR_SKILL_RED1,    &QmkSlotData::EQUIP_ATTR_SKILL_RED2,
    &QmkSlotData::EQUIP_ATTR_SKILL_RED3,    &QmkSlotData::EQUIP_ATTR_SKILL_RED4,
    &QmkSlotData::EQUIP_ATTR_SPECIAL1,      &QmkSlotData::EQUIP_ATTR_SPECIAL2,
    &QmkSlotData::EQUIP_ATTR_SPECIAL3,      &QmkSlotData::EQUIP_ATTR_BLOODSUCK,
    &QmkSlotData::EQUIP_ATTR_UPGRATE,       &QmkSlotData::EQUIP_ATTR_CLK,
    &QmkSlotData::EQUIP_ATTR_MATRATE,
};

// Two hell items of one target keep the mean of their rates and the sum of their damages.
void AddHell(int32_t& rate, int32_t& damage, int32_t extra) {
  // A rate below 1 means no earlier item, so the first rate is kept whole. Items of 3045 and 4140
  // give rate (30 + 41) / 2 = 35, rounded down, and damage 45 + 40 = 85.
  const int32_t r = WrapAdd(rate, extra / 100);
  rate = rate < 1 ? r : r / 2;
  damage = WrapAdd(damage, extra % 100);
}

}  // namespace

// The result is a pointer to a member, so the caller applies it to a record of its choice and must
// test it for null first.
float QmkSlotData::*EquipAttrField(int32_t attrType) {
  if (attrType < 0 || attrType >= static_cast<int32_t>(kAttrFields.size())) return nullptr;
  return kAttrFields[static_cast<size_t>(attrType)];
}

void ComputeEquipmentTotals(QmkSlotData& s) {
  s.EQUIP_DEF = 0;
  s.EQUIP_ATK_SPD = 0;
  s.EQUIP_ATK = 0;
  for (AttrField f : kAttrFields) s.*f = 0;
  s.HellRateBoss = s.HellRateTrans = s.HellRateGeneral = 0;
  s.HellDmgBoss = s.HellDmgTrans = s.HellDmgGeneral = 0;
  // The list only ever grows here; a longer one keeps its length, and all its entries are zeroed
  // below.
  if (s.SET_COUNT.size() < QmConst::SET_EQCODE.size())
    s.SET_COUNT.resize(QmConst::SET_EQCODE.size());
  for (int32_t& c : s.SET_COUNT) c = 0;

  for (const EquipInInven& e : s.lstEquipInvenL) {
    // A place with type -1 adds nothing, not even to the set counts.
    if (e.Type_ == -1) continue;
    const std::string code = e.EquipCode();
    // Counts worn pieces rather than distinct ones, so two copies of the same code add two to
    // their set.
    for (size_t j = 0; j < QmConst::SET_EQCODE.size(); ++j)
      for (std::string_view c : QmConst::SET_EQCODE[j])
        if (c == code) ++s.SET_COUNT[j];

    switch (QmConst::HellTargetOf(code)) {
      case QmConst::HellTarget::Boss:
        AddHell(s.HellRateBoss, s.HellDmgBoss, e.Extra);
        break;
      case QmConst::HellTarget::Transcendent:
        AddHell(s.HellRateTrans, s.HellDmgTrans, e.Extra);
        break;
      case QmConst::HellTarget::Monsters:
        AddHell(s.HellRateGeneral, s.HellDmgGeneral, e.Extra);
        break;
      case QmConst::HellTarget::None:
        break;
    }

    // Only the last two digits choose the total: 101 counts as defence, as 1 does. Other kinds add
    // to neither.
    const int32_t kind = e.StatType % 100;
    if (kind == 0) s.EQUIP_ATK = WrapAdd(s.EQUIP_ATK, e.StatValue);
    if (kind == 1) s.EQUIP_DEF = WrapAdd(s.EQUIP_DEF, e.StatValue);
    // Speed is added for every worn item, whatever its kind; the adjustment after the loop relies
    // on this plain sum.
    s.EQUIP_ATK_SPD += static_cast<float>(e.AtkSpd);

    const std::array<std::pair<int32_t, float>, 5> attrs = {{{e.AttrType1, e.AttrValue1},
                                                             {e.AttrType2, e.AttrValue2},
                                                             {e.AttrType3, e.AttrValue3},
                                                             {e.AttrType4, e.AttrValue4},
                                                             {e.AttrType5, e.AttrValue5}}};
    for (const auto& [type, value] : attrs)
      if (AttrField f = EquipAttrField(type)) s.*f += value;
  }

  // Two weapons sum to at least 200 and one alone stays below it: the mean speed above 100.
  if (s.EQUIP_ATK_SPD >= 200) s.EQUIP_ATK_SPD /= 2;
  // Runs after the halving: 120 and 130 sum to 250, become 125 and end as 25. A single 120 ends as
  // 20, and a sum below 100 stays as it is.
  if (s.EQUIP_ATK_SPD >= 100) s.EQUIP_ATK_SPD -= 100;
}

}  // namespace mk
