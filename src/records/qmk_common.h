/*
 * Keeps the account's saved fields in a plain, comparable struct and adds storage and cloud
 * transfer in a class derived from it. A visitor receives the fields with their stored names
 * through one shared walk, for reading and for writing alike. A new object has empty lists and
 * zero counters, so Load or ApplyMigrations has to run before code indexes the lists. Cloud text
 * takes the same path: it is laid over the fields, saved and loaded again, which brings older data
 * up to the current lengths.
 */
#pragma once
// The account record: what all four characters share.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "records/equip_in_inven.h"

namespace mk {

class World;

// The saved fields, in stored order.
struct QmkCommonData {
  int64_t GOLD = 0;
  int32_t GEMSTONE = 0;
  std::vector<int32_t> GEAR_TICKET;          // [6]
  std::vector<int32_t> K0PN;                 // [5]
  std::vector<int32_t> CHAR_LV;              // [4], by character index
  // An XP of 50 where the level requires 200 is stored as 0.25. QmkSlot::LoadFromCloud recomputes
  // the entry of the slot it restores.
  std::vector<float> CHAR_XP;                // [4], share of the level reached
  // Entry 2 raises luck by 0.003 a level in QmkSlot::LUCK_FINAL; entry 2 of the ruby list raises
  // it by 0.01.
  std::vector<int32_t> GoldResearchLv;       // [6]
  std::vector<int32_t> RubyResearchLv;       // [6]
  std::vector<int32_t> MURKHOLD_TIMERECORD;  // [50]
  std::vector<bool> MURKHOLD_OPEN;           // [50]
  std::vector<EquipInInven> lstEquipSpace;   // shared storage
  std::string CHAR_NAME;
  std::string CHAR_IDX;
  int32_t RANK_LV = 0;
  int32_t RANK_TIER = 0;
  // Zero counts as unset: the migrations turn it into 600, here and in WORLDRANK_TIME, so a stored
  // 0 does not survive a Load.
  int32_t RANK_TIME = 0;
  int32_t RANK = 0;
  int32_t RANK2 = 0;
  int32_t WORLDRANK_RANK = 0;
  int32_t WORLDRANK_TIER = 0;
  int32_t WORLDRANK_TIME = 0;
  int32_t POTION = 0;
  // The migrations raise 2 or less to 3.
  int32_t POTION_MAX = 0;
  int32_t ARTISAN_LV = 0;
  bool REVIEWCHECK = false;
  int32_t HUNTING = 0;
  int32_t NEWHUNT = 0;
  int32_t QUEST_PROGRESS = 0;
  std::string SIGN;
  float SPECIAL_BUFF_EXP = 0;
  float SPECIAL_BUFF_LUCK = 0;
  float SPECIAL_BUFF_CLK = 0;
  float SPECIAL_BUFF_UPGRATE = 0;
  float SPECIAL_BUFF_MATRATE = 0;
  int32_t MAZE_SUCCESS = 0;
  int32_t MASK = 0;
  int32_t KEY = 0;
  int32_t BONE = 0;
  std::vector<int32_t> SPECIALMASK;  // [16]: -1 never found, 0 found, >0 held
  std::vector<int32_t> Material;     // [6]
  int32_t ANY_JOB = 0;
  float BUFF_SHOP_GOLD_BOOST = 0;
  float BUFF_SHOP_XP_BOOST = 0;
  // A fraction added to the attack factor: 0.5 adds half of the base attack.
  float BUFF_SHOP_ATK_BOOST = 0;
  float BUFF_SHOP_HPMAX_BOOST = 0;
  std::vector<int32_t> QUEST_LV;     // [20]
  std::vector<int32_t> QUEST_VALUE;  // [20]
  int32_t CURSE = 0;
  std::vector<bool> EVENT_LETTER;  // [7]
  bool EVENT_LETTER_ON = false;
  bool CROSS_PROMO = false;
  bool CROSS_PROMO_HIDE = false;
  bool HUD_BUTTONS_HIDDEN = false;
  int32_t QMUSEDCOUNT = 0;
  // While this is below 60, the migrations clear a non-empty letter list and set it to 65; once 65
  // is stored, later loads keep the letters.
  int32_t EVENT_LETTER_CNT = 0;
  int64_t combo = 0;
  int64_t combo_best = 0;
  // QmkSlot compares this with fixed numbers to add stat bonuses, for example 4 for attack and 8
  // for maximum HP.
  int32_t CURRENT_SKIN_IDX = 0;
  int32_t CURRENT_SKIN_TIME = 0;
  std::string SKIN_FINISH_TIME;  // local time, "yyyy-M-d H:m"
  int64_t GOLD_DONATION = 0;
  int32_t CHAR_NAME_NEO = 0;
  std::string SAVE_LAST_TIME;

  // Compares the saved fields only, the equipment list included. A NaN in a float field makes a
  // record unequal even to itself.
  bool operator==(const QmkCommonData&) const = default;

  template <class V>
  void VisitFields(V&& v) {
    VisitFieldsOf(*this, v);
  }
  template <class V>
  void VisitFields(V&& v) const {
    VisitFieldsOf(*this, v);
  }

 private:
  // Self is deduced as const or non-const, so both VisitFields overloads share one list and cannot
  // drift apart in names or order.
  template <class Self, class V>
  static void VisitFieldsOf(Self& s, V& v);
};

// The live account record (one per World).
class QmkCommon : public QmkCommonData {
 public:
  explicit QmkCommon(World& world);

  // Lays the stored record over the live values, then applies the migrations.
  void Load();
  // Writes unconditionally, while QmkSlot::Save refuses a record with no level.
  void Save();
  void SaveToCloud();
  // Empty text changes nothing. Text that is not a JSON object logs a warning, and the record is
  // still saved and reloaded.
  void LoadFromCloud(std::string_view data);
  void ApplyMigrations();

  // Returns the live object itself seen as plain data: a write through it changes the record,
  // while a copy of it needs no World.
  QmkCommonData& data() { return *this; }
  const QmkCommonData& data() const { return *this; }

  static constexpr std::string_view kHolderName = "QmkCommon";

 private:
  // Held by reference, so the World must outlive the record.
  World& world_;
};

// A new field needs its declaration and a line here; without the line a visitor never sees it,
// though operator== still compares it. The quoted name is what a visitor gets, so changing it cuts
// the link to data stored under the old name. The visitor must accept numbers, bools, strings and
// vectors, including one of EquipInInven.
template <class Self, class V>
void QmkCommonData::VisitFieldsOf(Self& s, V& v) {
  v("GOLD", s.GOLD);
  v("GEMSTONE", s.GEMSTONE);
  v("GEAR_TICKET", s.GEAR_TICKET);
  v("K0PN", s.K0PN);
  v("CHAR_LV", s.CHAR_LV);
  v("CHAR_XP", s.CHAR_XP);
  v("GoldResearchLv", s.GoldResearchLv);
  v("RubyResearchLv", s.RubyResearchLv);
  v("MURKHOLD_TIMERECORD", s.MURKHOLD_TIMERECORD);
  v("MURKHOLD_OPEN", s.MURKHOLD_OPEN);
  v("lstEquipSpace", s.lstEquipSpace);
  v("CHAR_NAME", s.CHAR_NAME);
  v("CHAR_IDX", s.CHAR_IDX);
  v("RANK_LV", s.RANK_LV);
  v("RANK_TIER", s.RANK_TIER);
  v("RANK_TIME", s.RANK_TIME);
  v("RANK", s.RANK);
  v("RANK2", s.RANK2);
  v("WORLDRANK_RANK", s.WORLDRANK_RANK);
  v("WORLDRANK_TIER", s.WORLDRANK_TIER);
  v("WORLDRANK_TIME", s.WORLDRANK_TIME);
  v("POTION", s.POTION);
  v("POTION_MAX", s.POTION_MAX);
  v("ARTISAN_LV", s.ARTISAN_LV);
  v("REVIEWCHECK", s.REVIEWCHECK);
  v("HUNTING", s.HUNTING);
  v("NEWHUNT", s.NEWHUNT);
  v("QUEST_PROGRESS", s.QUEST_PROGRESS);
  v("SIGN", s.SIGN);
  v("SPECIAL_BUFF_EXP", s.SPECIAL_BUFF_EXP);
  v("SPECIAL_BUFF_LUCK", s.SPECIAL_BUFF_LUCK);
  v("SPECIAL_BUFF_CLK", s.SPECIAL_BUFF_CLK);
  v("SPECIAL_BUFF_UPGRATE", s.SPECIAL_BUFF_UPGRATE);
  v("SPECIAL_BUFF_MATRATE", s.SPECIAL_BUFF_MATRATE);
  v("MAZE_SUCCESS", s.MAZE_SUCCESS);
  v("MASK", s.MASK);
  v("KEY", s.KEY);
  v("BONE", s.BONE);
  v("SPECIALMASK", s.SPECIALMASK);
  v("Material", s.Material);
  v("ANY_JOB", s.ANY_JOB);
  v("BUFF_SHOP_GOLD_BOOST", s.BUFF_SHOP_GOLD_BOOST);
  v("BUFF_SHOP_XP_BOOST", s.BUFF_SHOP_XP_BOOST);
  v("BUFF_SHOP_ATK_BOOST", s.BUFF_SHOP_ATK_BOOST);
  v("BUFF_SHOP_HPMAX_BOOST", s.BUFF_SHOP_HPMAX_BOOST);
  v("QUEST_LV", s.QUEST_LV);
  v("QUEST_VALUE", s.QUEST_VALUE);
  v("CURSE", s.CURSE);
  v("EVENT_LETTER", s.EVENT_LETTER);
  v("EVENT_LETTER_ON", s.EVENT_LETTER_ON);
  v("CROSS_PROMO", s.CROSS_PROMO);
  v("CROSS_PROMO_HIDE", s.CROSS_PROMO_HIDE);
  v("HUD_BUTTONS_HIDDEN", s.HUD_BUTTONS_HIDDEN);
  v("QMUSEDCOUNT", s.QMUSEDCOUNT);
  v("EVENT_LETTER_CNT", s.EVENT_LETTER_CNT);
  v("combo", s.combo);
  v("combo_best", s.combo_best);
  v("CURRENT_SKIN_IDX", s.CURRENT_SKIN_IDX);
  v("CURRENT_SKIN_TIME", s.CURRENT_SKIN_TIME);
  v("SKIN_FINISH_TIME", s.SKIN_FINISH_TIME);
  v("GOLD_DONATION", s.GOLD_DONATION);
  v("CHAR_NAME_NEO", s.CHAR_NAME_NEO);
  v("SAVE_LAST_TIME", s.SAVE_LAST_TIME);
}

}  // namespace mk
