#pragma once
// Stateless balance formulas: they read the live records of a World and its random service.
// Float steps are single precision in the order the rules write them; every float becomes
// an integer through FloatToInt32/64; 32-bit integer steps wrap instead of overflowing.
#include <array>
#include <cstdint>
#include <string>

namespace mk {

class World;

struct Balance {
  // ---- Character -------------------------------------------------------------------------
  // Base stats for a level, by the played character's stat growth type.
  static int32_t PlayerSTR(World& world, int32_t playerLv);
  static int32_t PlayerDEX(World& world, int32_t playerLv);
  static int32_t PlayerINT(World& world, int32_t playerLv);
  static int32_t PlayerVIT(int32_t playerLv);
  // Experience needed to leave the slot's current level.
  static int64_t CharacterRequiredXP(World& world);
  // Experience needed to leave level lv: 150·lv·(lv + 1).
  static int64_t CharacterRequiredXPByLv(int32_t lv);
  // The level a player is shown: a character that has never won is kept at level 0, which asks
  // for no experience, but reads as level 1 everywhere.
  static int32_t ShownLevel(int32_t lv) { return lv < 1 ? 1 : lv; }
  // The experience bar's goal as shown: level 1's for a character still at level 0.
  static int64_t ShownRequiredXP(World& world);
  // Share of the current level reached; 0 while no experience is required (level 0).
  static float CharacterXP(World& world);
  static float CharacterXP_Manual(int64_t xpNow, int32_t requiredXpLv);
  // Experience for a victory over the slot's current monster (at least 5).
  static int64_t CharacterRetrievedXP(World& world, bool isBossMonster);
  static float GetTotalBuff_XP(World& world);
  static float GetTotalBuff_ATK(World& world);

  // ---- Monsters --------------------------------------------------------------------------
  static int32_t MonsterLvByZoneLv(World& world, int32_t zoneLv);
  // Level offset of an act 2 map stage (0 for every other stage).
  static int32_t Act2StageOffset(int32_t stage);
  static int64_t MonsterHP(World& world, int32_t monsterLv);
  static int64_t MonsterATK(int32_t monsterLv);
  static int32_t GetMob_Target(World& world, int32_t mobLv, bool isBossMonster);
  static int32_t GetMob_Dodge(World& world, int32_t mobLv, bool isBossMonster);
  static int32_t GetMob_Resist(World& world, int32_t mobLv, bool isBossMonster);
  static int32_t WorldBossLV(int32_t floor);

  // ---- Combat ----------------------------------------------------------------------------
  static int64_t GetDamage(World& world, int64_t ATKofAttacker, int64_t DEFofDefender);
  static int64_t GetDamageMagic(World& world, int64_t inputDmg, int32_t MagicResist);
  static float Get_BattlePlayerAPMAX(World& world);
  static float Get_BattleMonsterAPMAX(int32_t mobLv);
  // Ranking score of a Murkhold run: floors first, then speed.
  static int32_t DDScore(int32_t tier, int32_t time);

  // ---- Bonus totals ----------------------------------------------------------------------
  static float GetTotalBuff_Gold(World& world);
  static float GetTotalBuff_CLK(World& world);
  static float GetTotalBuff_MATRATE(World& world);
  static float GetTotalBuff_UPGRATE(World& world);

  // ---- Gold and rubies -------------------------------------------------------------------
  static int64_t GetGold_Standard(World& world);
  static int64_t GetGold_HuntWithoutBuff(World& world);
  static int64_t GetGold_Hunt(World& world, bool isBossMonster);
  static int64_t GetGold_Potion(World& world);
  static int64_t GetGold_PotionMaxUpgrade(World& world);
  static int64_t GetGold_ArtisanUpgrade(World& world);
  // The argument is not used: the price follows the slot's level.
  static int64_t GetGold_Exchange(World& world, int32_t charLv);
  static int64_t GetGold_Research(int32_t researchLv);
  static int32_t GetRuby_Research(int32_t researchLv);
  static int64_t GetGold_Upgrade(int32_t requiredLv, int32_t upgLv, int32_t eClass);
  static int64_t GetGold_LevelUp(int32_t gearLv);
  static int64_t GetGold_Change(int32_t requiredLv, int32_t eClass, int32_t lockCount);
  // Sell price of a new item (only the grade matters); drawn once when the item is made.
  static int64_t GetGold_Sell(World& world, int32_t requiredLv, int32_t upgLv, int32_t eClass);

  // ---- Gear upgrade, level-up and materials ----------------------------------------------
  static int32_t EquipUpgSuccessRate(World& world, int32_t currentUpgLv);
  static int32_t EquipUpgStep(int32_t statValue);
  static int32_t EquipLevelUpStep(int32_t statValue);
  static int32_t GetLevelUpLimitByClass(int32_t gearClass);
  static int32_t EquipUpg_Material1_Type(int32_t gearClass);
  static int32_t EquipUpg_Material1_Quantity(int32_t upgLv);
  static int32_t EquipUpg_Material2_Type(int32_t gearClass, int32_t gearType);
  static int32_t EquipUpg_Material2_Quantity(int32_t upgLv, int32_t gearClass);
  static int32_t EquipChange_Material1Type(int32_t gearClass);
  static int32_t EquipChange_Material2Type(int32_t gearClass);

  // ---- Skills ----------------------------------------------------------------------------
  // Damage of tier skillIdx (1..4) of a colour; any other tier gives 0.
  static int32_t Get_BlueSkill(World& world, int32_t skillIdx);
  static int32_t Get_GreenSkill(World& world, int32_t skillIdx);
  static int32_t Get_PurpleSkill(World& world, int32_t skillIdx);
  static int32_t Get_RedSkill(World& world, int32_t skillIdx);
  static int32_t Get_SkillMana(World& world, int32_t skillIdx, int32_t skillLv);
  // The same two by colour group (1 blue, 2 green, 3 purple, 4 red) and tier (1..4), the mana at
  // the level the slot record holds for that skill; any other group or tier gives 0 damage.
  static int32_t Get_GroupSkill(World& world, int32_t group, int32_t tier);
  static int32_t Get_GroupSkillMana(World& world, int32_t group, int32_t tier);
  static int32_t Get_PassiveSkill(int32_t skillIdx, int32_t skillLv);

  // ---- Display formats -------------------------------------------------------------------
  struct TwoParts {
    int32_t first;
    int32_t second;
    bool operator==(const TwoParts&) const = default;
  };
  // Minutes and seconds of a time record; the panels that format times share this.
  static constexpr TwoParts TimeRecordParts(int32_t time) { return {time / 60, time % 60}; }
  // Floor and step (both from 1) of a 0-based world-boss floor.
  static constexpr TwoParts FloorParts(int32_t floor) { return {floor / 5 + 1, floor % 5 + 1}; }
  static std::string TimeRecordFormat(World& world, int32_t time);
  static std::string FloorFormat(World& world, int32_t floor);

  // ---- Gear generation -------------------------------------------------------------------
  // A gear code after a won battle, or "-1" when nothing drops.
  static std::string DropGear(World& world, int32_t mobLv, int32_t minClass, bool ticketUse);
  // A gear code for a box or a reward pick; always yields one.
  static std::string PickGear(World& world, int32_t minClass, bool ticketUse);
  static float GetSuitableValue(World& world, float from, float to, int32_t R);
  static float GetSuitableValueII(float from, float to, int32_t R);
  // 30 distinct integers of [from, to) in random order.
  static std::array<int32_t, 30> GetRandomUnique(World& world, int32_t from, int32_t to);
  static int32_t Get_AtkSpd_ByGearClass(World& world, int32_t G);

  // ---- Quests ----------------------------------------------------------------------------
  // Goal of quest q at level lv; -1 outside its levels.
  static int32_t GetQuestMaxValueByIdx(int32_t questIdx, int32_t lv);
  // Reward amount of quest q at level lv; 0 outside its levels.
  static int32_t GetQuestRewardAmountByIdx(int32_t questIdx, int32_t lv);
  // Localized objective text of quest q at level lv; empty outside its levels.
  static std::string GetQuestRewardStringByIdx(World& world, int32_t questIdx, int32_t lv);
  // The objective's localization key (or literal text for the upgrade quest).
  static std::string QuestObjectiveKey(int32_t questIdx, int32_t lv);
};

}  // namespace mk
