/*
 * Separates one character's saved fields from the live record that loads, saves and evaluates
 * them. The base struct offers comparison and a walk over its fields; the derived class adds a
 * World reference and the cloud file number, which stay out of both. Load, or ApplyLoadDefaults on
 * data filled another way, must run before the sized lists are indexed, since a new record has
 * them empty. The stat methods read the base fields directly and reach the account and preference
 * records through the World.
 */
#pragma once
// The record of one playable character (one save slot) and its derived stats.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "records/equip_in_inven.h"

namespace mk {

class World;

// The saved fields, in stored order. Kept apart from the live record so that copies can
// be compared and passed around without a World.
struct QmkSlotData {
  int32_t CURRENT_DIFF_HUNTER = 0;
  int32_t DEEP_DUNGEON_TICKET = 0;
  // The load defaults bring 50 or more down to 49; lower values, negative ones included, pass
  // unchanged.
  int32_t CURRENT_DIFF_DD = 0;
  // At 7, and only for character 0, the base critical rate rises from 5 to 12, the attack speed
  // cap from 5.0 to 5.7, and dodge gains 30.
  int32_t CAT_JOB = 0;
  // At 7, character 1 gains 70 strength and 500 vitality in the derived stats; the stored STRENGTH
  // and VITALITY do not change.
  int32_t KNIGHT_JOB = 0;
  // At 7, character 2 starts from 135 maximum MP instead of 100; NOBLE_JOB does the same for
  // character 3.
  int32_t WIZARD_JOB = 0;
  int32_t NOBLE_JOB = 0;
  int32_t EQUIP_ATK = 0;
  int32_t EQUIP_DEF = 0;
  // Percent on top of 100: a value of 50 gives a speed of 1.5 before dexterity is added.
  float EQUIP_ATK_SPD = 0;
  // Points without gear. The gear share is kept in EQUIP_ATTR_STRENGTH and joined only in the
  // derived stats, as with the other three attributes.
  int32_t STRENGTH = 0;
  int32_t DEXTERITY = 0;
  int32_t INTELLIGENCE = 0;
  int32_t VITALITY = 0;
  // Each point adds 0.01 to LUCK_FINAL.
  int32_t PASSIVE_LUCK = 0;
  int32_t PASSIVE_MANA_REDUCE = 0;
  int32_t PASSIVE_DEATH_CRITICAL = 0;
  int32_t PASSIVE_HP_RECOVERY = 0;
  int64_t HP = 0;
  float MP = 0;
  int64_t XP = 0;
  // Zero or less marks a slot never played, which Save refuses to write. It also enters the base
  // attack at three points a level.
  int32_t LV = 0;
  std::vector<int32_t> SELECTED_SKILL_IDX;  // [5]
  // An empty list is filled at load, with entries 0 and 4 at level 1.
  std::vector<int32_t> SKILL_LV;            // [20]
  float EQUIP_ATTR_STRENGTH = 0;
  float EQUIP_ATTR_DEXTERITY = 0;
  float EQUIP_ATTR_INTELLIGENCE = 0;
  float EQUIP_ATTR_VITALITY = 0;
  float EQUIP_ATTR_GOLD_BOOST = 0;
  float EQUIP_ATTR_XP_BOOST = 0;
  float EQUIP_ATTR_MONSTER_GAUGE = 0;
  float EQUIP_ATTR_MPMAX = 0;
  // A percentage: 50 adds 0.5 to the recovery factor, which starts at 1.
  float EQUIP_ATTR_MP_RECOVERY = 0;
  float EQUIP_ATTR_DODGE = 0;
  float EQUIP_ATTR_TARGET = 0;
  // Counted in thousandths: 100 adds 0.1 to LUCK_FINAL.
  float EQUIP_ATTR_LUCK = 0;
  float EQUIP_ATTR_CRITDMG = 0;
  float EQUIP_ATTR_CRITRATE = 0;
  float EQUIP_ATTR_SKILL_BLUE1 = 0;
  float EQUIP_ATTR_SKILL_BLUE2 = 0;
  float EQUIP_ATTR_SKILL_BLUE3 = 0;
  float EQUIP_ATTR_SKILL_BLUE4 = 0;
  float EQUIP_ATTR_SKILL_GREEN1 = 0;
  float EQUIP_ATTR_SKILL_GREEN2 = 0;
  float EQUIP_ATTR_SKILL_GREEN3 = 0;
  float EQUIP_ATTR_SKILL_GREEN4 = 0;
  float EQUIP_ATTR_SKILL_PURPLE1 = 0;
  float EQUIP_ATTR_SKILL_PURPLE2 = 0;
  float EQUIP_ATTR_SKILL_PURPLE3 = 0;
  float EQUIP_ATTR_SKILL_PURPLE4 = 0;
  float EQUIP_ATTR_SKILL_RED1 = 0;
  float EQUIP_ATTR_SKILL_RED2 = 0;
  float EQUIP_ATTR_SKILL_RED3 = 0;
  float EQUIP_ATTR_SKILL_RED4 = 0;
  float EQUIP_ATTR_SPECIAL1 = 0;
  float EQUIP_ATTR_SPECIAL2 = 0;
  float EQUIP_ATTR_SPECIAL3 = 0;
  float EQUIP_ATTR_BLOODSUCK = 0;
  float EQUIP_ATTR_CLK = 0;
  float EQUIP_ATTR_UPGRATE = 0;
  float EQUIP_ATTR_MATRATE = 0;
  // A free place holds an item with the empty code rather than being absent, so the positions of
  // the others do not shift.
  std::vector<EquipInInven> lstEquipInvenL;  // 12 equipped places, index = gear type
  std::vector<EquipInInven> lstEquipInvenR;  // the bag
  std::vector<int32_t> Material;             // [6], older saves only
  std::vector<int32_t> BOSS_HUNTER_QUEST;    // [5]
  std::vector<bool> WORLDMAP_UNLOCK;         // [4]
  float DIFF_BUFF_GOLD_BOOST = 0;
  float DIFF_BUFF_XP_BOOST = 0;
  // Counts toward luck only while the current stage is below kAct2Stage.
  float DIFF_BUFF_LUCK_BOOST = 0;
  float DIFF_STAT_MOB_HP = 0;
  float DIFF_STAT_MOB_ATK = 0;
  int32_t MobLV = 0;
  int64_t MobHP = 0;
  int64_t MobHPMAX = 0;
  int32_t MobResist = 0;
  int32_t MobDodge = 0;
  int32_t MobTarget = 0;
  int32_t ZoneLv = 0;
  int32_t CloudCheck = 0;
  int32_t HellRateBoss = 0;
  int32_t HellRateTrans = 0;
  int32_t HellRateGeneral = 0;
  int32_t HellDmgBoss = 0;
  int32_t HellDmgTrans = 0;
  int32_t HellDmgGeneral = 0;
  std::vector<int32_t> SET_COUNT;  // [6]
  int32_t ArmendisCount = 0;

  // Covers the fields of this struct only, so two live records with different cloud file numbers
  // can still hold equal data.
  bool operator==(const QmkSlotData&) const = default;

  // The visitor is called once per field with its name and a reference. This overload lets it
  // change the fields; the const one below only lets it read them.
  template <class V>
  void VisitFields(V&& v) {
    VisitFieldsOf(*this, v);
  }
  template <class V>
  void VisitFields(V&& v) const {
    VisitFieldsOf(*this, v);
  }

 private:
  template <class Self, class V>
  static void VisitFieldsOf(Self& s, V& v);
};

// The live slot record of the played character (one per World).
class QmkSlot : public QmkSlotData {
 public:
  explicit QmkSlot(World& world);

  // Lays the record stored under `slot` ("MURKH0LD_SLOT_1".."_4") over the live values,
  // then applies the load defaults.
  void Load(std::string_view slot);
  // Stores the record under the key of qmkCloudIndex; a slot with LV <= 0 is never written.
  void Save();
  // Sends the record as JSON to its own file. It does not test LV as Save does, so a record at
  // level 0 is still sent if its cloud file number is 1..4.
  void SaveToCloud();
  // `index` is the file number 1..4 and becomes the record's cloud index. Empty text returns
  // before anything changes, the index included.
  void LoadFromCloud(std::string_view data, int32_t index);
  // Fills empty lists and leaves lists that have entries alone, so running it twice gives the same
  // record.
  void ApplyLoadDefaults(std::string_view slot);

  int32_t CloudIndex() const { return qmkCloudIndex; }
  // No range check is made: with 7, SaveKey falls back to the first slot's key and SaveToCloud
  // refuses to send.
  void SetCloudIndex(int32_t index) { qmkCloudIndex = index; }
  // The storage key this record saves under ("MURKH0LD_SLOT_1" for 0, 1 and anything else).
  std::string_view SaveKey() const;
  // The slot key of a character index (1 -> "MURKH0LD_SLOT_2", others -> "_1").
  static std::string_view KeyForCharIdx(int32_t charIdx);

  // The same object seen without its World part. Assigning to it replaces the saved fields and
  // leaves the cloud index as it was.
  QmkSlotData& data() { return *this; }
  const QmkSlotData& data() const { return *this; }

  // Derived stats, recomputed on every read.
  int32_t ATK_FINAL_BASE() const;
  // A fraction for the attack factor, not points: 250 points of the leading attribute give 0.5.
  float MAIN_STAT() const;
  int32_t ATK_FINAL() const;
  // Only what the bonuses add on top of ATK_FINAL_BASE, so it must not be used as the full attack.
  int32_t ATK_FINAL_EXTRA() const;
  int32_t DEF_FINAL() const;
  int32_t STRENGTH_FINAL() const;
  int32_t DEXTERITY_FINAL() const;
  int32_t INTELLIGENCE_FINAL() const;
  int32_t VITALITY_FINAL() const;
  // Despite its name it depends on the level alone: at level 30 it is 60 for characters 2 and 3
  // and 30 for the others.
  int32_t MPMAX_FOR_INTELLIGENCE() const;
  int64_t HPMAX_FINAL() const;
  int64_t MPMAX_FINAL() const;
  float MP_RECOVERY_FINAL() const;
  float COOL_DOWN_FINAL() const;
  float CRITDMG_FINAL() const;
  float CRITRATE_FINAL() const;
  // Limited to 5.0 or 5.7 before the bonus of skin 7, so the result can exceed the cap by 1.5.
  float ATTACK_SPEED_FINAL() const;
  float TARGET_FINAL() const;
  float DODGE_FINAL() const;
  float LUCK_FINAL() const;

  static constexpr std::string_view kHolderName = "QmkSlot";

 private:
  // The character comes from the preferences, not from this record. After another slot is loaded,
  // CURRENT_CHAR_IDX has to match it, or the stats follow the rules of the wrong character.
  int32_t CharIdx() const;
  int32_t SkinIdx() const;

  World& world_;
  // Zero means not known yet: Load then derives it from the storage key, and until it is set
  // SaveToCloud sends nothing.
  int32_t qmkCloudIndex = 0;  // cloud file 1..4, not saved
};

// Lists the fields in the order they are declared. A field added to the struct but not here is
// compared by operator== yet never reaches a visitor. Since `s` is a template parameter, the same
// lines serve a record being filled and a const one being read.
template <class Self, class V>
void QmkSlotData::VisitFieldsOf(Self& s, V& v) {
  v("CURRENT_DIFF_HUNTER", s.CURRENT_DIFF_HUNTER);
  v("DEEP_DUNGEON_TICKET", s.DEEP_DUNGEON_TICKET);
  v("CURRENT_DIFF_DD", s.CURRENT_DIFF_DD);
  v("CAT_JOB", s.CAT_JOB);
  v("KNIGHT_JOB", s.KNIGHT_JOB);
  v("WIZARD_JOB", s.WIZARD_JOB);
  v("NOBLE_JOB", s.NOBLE_JOB);
  v("EQUIP_ATK", s.EQUIP_ATK);
  v("EQUIP_DEF", s.EQUIP_DEF);
  v("EQUIP_ATK_SPD", s.EQUIP_ATK_SPD);
  v("STRENGTH", s.STRENGTH);
  v("DEXTERITY", s.DEXTERITY);
  v("INTELLIGENCE", s.INTELLIGENCE);
  v("VITALITY", s.VITALITY);
  v("PASSIVE_LUCK", s.PASSIVE_LUCK);
  v("PASSIVE_MANA_REDUCE", s.PASSIVE_MANA_REDUCE);
  v("PASSIVE_DEATH_CRITICAL", s.PASSIVE_DEATH_CRITICAL);
  v("PASSIVE_HP_RECOVERY", s.PASSIVE_HP_RECOVERY);
  v("HP", s.HP);
  v("MP", s.MP);
  v("XP", s.XP);
  v("LV", s.LV);
  v("SELECTED_SKILL_IDX", s.SELECTED_SKILL_IDX);
  v("SKILL_LV", s.SKILL_LV);
  v("EQUIP_ATTR_STRENGTH", s.EQUIP_ATTR_STRENGTH);
  v("EQUIP_ATTR_DEXTERITY", s.EQUIP_ATTR_DEXTERITY);
  v("EQUIP_ATTR_INTELLIGENCE", s.EQUIP_ATTR_INTELLIGENCE);
  v("EQUIP_ATTR_VITALITY", s.EQUIP_ATTR_VITALITY);
  v("EQUIP_ATTR_GOLD_BOOST", s.EQUIP_ATTR_GOLD_BOOST);
  v("EQUIP_ATTR_XP_BOOST", s.EQUIP_ATTR_XP_BOOST);
  v("EQUIP_ATTR_MONSTER_GAUGE", s.EQUIP_ATTR_MONSTER_GAUGE);
  v("EQUIP_ATTR_MPMAX", s.EQUIP_ATTR_MPMAX);
  v("EQUIP_ATTR_MP_RECOVERY", s.EQUIP_ATTR_MP_RECOVERY);
  v("EQUIP_ATTR_DODGE", s.EQUIP_ATTR_DODGE);
  v("EQUIP_ATTR_TARGET", s.EQUIP_ATTR_TARGET);
  v("EQUIP_ATTR_LUCK", s.EQUIP_ATTR_LUCK);
  v("EQUIP_ATTR_CRITDMG", s.EQUIP_ATTR_CRITDMG);
  v("EQUIP_ATTR_CRITRATE", s.EQUIP_ATTR_CRITRATE);
  v("EQUIP_ATTR_SKILL_BLUE1", s.EQUIP_ATTR_SKILL_BLUE1);
  v("EQUIP_ATTR_SKILL_BLUE2", s.EQUIP_ATTR_SKILL_BLUE2);
  v("EQUIP_ATTR_SKILL_BLUE3", s.EQUIP_ATTR_SKILL_BLUE3);
  v("EQUIP_ATTR_SKILL_BLUE4", s.EQUIP_ATTR_SKILL_BLUE4);
  v("EQUIP_ATTR_SKILL_GREEN1", s.EQUIP_ATTR_SKILL_GREEN1);
  v("EQUIP_ATTR_SKILL_GREEN2", s.EQUIP_ATTR_SKILL_GREEN2);
  v("EQUIP_ATTR_SKILL_GREEN3", s.EQUIP_ATTR_SKILL_GREEN3);
  v("EQUIP_ATTR_SKILL_GREEN4", s.EQUIP_ATTR_SKILL_GREEN4);
  v("EQUIP_ATTR_SKILL_PURPLE1", s.EQUIP_ATTR_SKILL_PURPLE1);
  v("EQUIP_ATTR_SKILL_PURPLE2", s.EQUIP_ATTR_SKILL_PURPLE2);
  v("EQUIP_ATTR_SKILL_PURPLE3", s.EQUIP_ATTR_SKILL_PURPLE3);
  v("EQUIP_ATTR_SKILL_PURPLE4", s.EQUIP_ATTR_SKILL_PURPLE4);
  v("EQUIP_ATTR_SKILL_RED1", s.EQUIP_ATTR_SKILL_RED1);
  v("EQUIP_ATTR_SKILL_RED2", s.EQUIP_ATTR_SKILL_RED2);
  v("EQUIP_ATTR_SKILL_RED3", s.EQUIP_ATTR_SKILL_RED3);
  v("EQUIP_ATTR_SKILL_RED4", s.EQUIP_ATTR_SKILL_RED4);
  v("EQUIP_ATTR_SPECIAL1", s.EQUIP_ATTR_SPECIAL1);
  v("EQUIP_ATTR_SPECIAL2", s.EQUIP_ATTR_SPECIAL2);
  v("EQUIP_ATTR_SPECIAL3", s.EQUIP_ATTR_SPECIAL3);
  v("EQUIP_ATTR_BLOODSUCK", s.EQUIP_ATTR_BLOODSUCK);
  v("EQUIP_ATTR_CLK", s.EQUIP_ATTR_CLK);
  v("EQUIP_ATTR_UPGRATE", s.EQUIP_ATTR_UPGRATE);
  v("EQUIP_ATTR_MATRATE", s.EQUIP_ATTR_MATRATE);
  v("lstEquipInvenL", s.lstEquipInvenL);
  v("lstEquipInvenR", s.lstEquipInvenR);
  // The account record has a field of this name too; they stay apart because each record is stored
  // under its own key.
  v("Material", s.Material);
  v("BOSS_HUNTER_QUEST", s.BOSS_HUNTER_QUEST);
  v("WORLDMAP_UNLOCK", s.WORLDMAP_UNLOCK);
  v("DIFF_BUFF_GOLD_BOOST", s.DIFF_BUFF_GOLD_BOOST);
  v("DIFF_BUFF_XP_BOOST", s.DIFF_BUFF_XP_BOOST);
  v("DIFF_BUFF_LUCK_BOOST", s.DIFF_BUFF_LUCK_BOOST);
  v("DIFF_STAT_MOB_HP", s.DIFF_STAT_MOB_HP);
  v("DIFF_STAT_MOB_ATK", s.DIFF_STAT_MOB_ATK);
  v("MobLV", s.MobLV);
  v("MobHP", s.MobHP);
  v("MobHPMAX", s.MobHPMAX);
  v("MobResist", s.MobResist);
  v("MobDodge", s.MobDodge);
  v("MobTarget", s.MobTarget);
  v("ZoneLv", s.ZoneLv);
  v("CloudCheck", s.CloudCheck);
  v("HellRateBoss", s.HellRateBoss);
  v("HellRateTrans", s.HellRateTrans);
  v("HellRateGeneral", s.HellRateGeneral);
  v("HellDmgBoss", s.HellDmgBoss);
  v("HellDmgTrans", s.HellDmgTrans);
  v("HellDmgGeneral", s.HellDmgGeneral);
  v("SET_COUNT", s.SET_COUNT);
  v("ArmendisCount", s.ArmendisCount);
}

}  // namespace mk
