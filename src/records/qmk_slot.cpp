/*
 * Loads, completes and stores one character slot, locally and through QmSocial, and derives the
 * combat numbers from it. Load fills empty lists with starting values, and qmkCloudIndex then
 * decides both the local key and the cloud file. The derived stats store nothing: they are
 * recomputed from the slot's fields, the current character in QmPlayerPrefs and the skin, shop
 * boosts and research in QmkCommon, so a change there shows at the next call. The attribute totals
 * feed the others, as DEXTERITY_FINAL does critical rate and attack speed.
 */
#include "records/qmk_slot.h"

#include "engine/numeric.h"
#include "engine/world.h"
#include "records/balance.h"
#include "records/file_manager.h"
#include "records/qm_player_prefs.h"
#include "records/qm_social.h"
#include "records/qmk_common.h"
#include "records/record_json.h"
#include "records/stage_numbers.h"

namespace mk {

QmkSlot::QmkSlot(World& world) : world_(world) {}

namespace {

// Position k holds the key of cloud file k + 1, an order that SaveKey, KeyForCharIdx and
// ApplyLoadDefaults rely on. The keys are spelled with the digit 0, and stored slots are looked up
// under exactly this text.
constexpr std::string_view kSlotKeys[] = {"MURKH0LD_SLOT_1", "MURKH0LD_SLOT_2", "MURKH0LD_SLOT_3",
                                          "MURKH0LD_SLOT_4"};

template <class T>
void DefaultIfEmpty(std::vector<T>& v, size_t length, T value = T{}) {
  if (v.empty()) v.assign(length, value);
}

}  // namespace

void QmkSlot::Load(std::string_view slot) {
  FileManager::JsonLoadObject(world_, *this, slot);
  ApplyLoadDefaults(slot);
}

void QmkSlot::ApplyLoadDefaults(std::string_view slot) {
  // An index already in the record is kept; otherwise it comes from the key, so "MURKH0LD_SLOT_3"
  // matches at k = 2 and gives 3. A key outside the table leaves 0, which SaveToCloud refuses.
  if (qmkCloudIndex == 0) {
    for (int32_t k = 0; k < 4; ++k)
      if (slot == kSlotKeys[k]) qmkCloudIndex = k + 1;
  }
  if (lstEquipInvenL.empty()) {
    for (int k = 0; k < 12; ++k) {
      EquipInInven empty;
      empty.SetItemDetails(EquipInInven::kEmptyCode, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                           0);
      lstEquipInvenL.push_back(empty);
    }
  }
  DefaultIfEmpty(SELECTED_SKILL_IDX, 5);
  if (SKILL_LV.empty()) {
    SKILL_LV.assign(20, 0);
    SKILL_LV[0] = 1;
    SKILL_LV[4] = 1;
  }
  DefaultIfEmpty(Material, 6);
  DefaultIfEmpty(BOSS_HUNTER_QUEST, 5);
  DefaultIfEmpty(WORLDMAP_UNLOCK, 4, false);
  if (CURRENT_DIFF_DD >= 50) CURRENT_DIFF_DD = 49;
  DefaultIfEmpty(SET_COUNT, 6);
}

// An index outside 1..4 falls back to the first key, so a local save still goes through where a
// cloud save is refused.
std::string_view QmkSlot::SaveKey() const {
  return (qmkCloudIndex >= 2 && qmkCloudIndex <= 4) ? kSlotKeys[qmkCloudIndex - 1] : kSlotKeys[0];
}

// Character indices count from 0 and slots from 1: character 2 uses the third key.
std::string_view QmkSlot::KeyForCharIdx(int32_t charIdx) {
  return (charIdx >= 1 && charIdx <= 3) ? kSlotKeys[charIdx] : kSlotKeys[0];
}

void QmkSlot::Save() {
  if (LV <= 0) return;  // a slot never played never overwrites stored data
  FileManager::JsonSaveObject(world_, *this, SaveKey());
}

void QmkSlot::SaveToCloud() {
  // Cloud file 0 is the account record: a slot that does not know its file sends nothing
  // rather than overwrite it.
  if (qmkCloudIndex < 1 || qmkCloudIndex > 4) {
    world_.log().Warning("A slot record with no cloud file was not sent to the cloud");
    return;
  }
  world_.Get<QmSocial>().SaveToCloud(qmkCloudIndex, record_json::ToJson(*this));
}

void QmkSlot::LoadFromCloud(std::string_view data, int32_t index) {
  if (data.empty()) return;
  if (!record_json::OverwriteFromJson(*this, data))
    world_.log().Warning("A cloud slot record is not a JSON object; its fields were kept");
  // Set after the overwrite, since the cloud text may carry an index of its own, and before Save,
  // whose key depends on it.
  qmkCloudIndex = index;
  QmkCommon& common = world_.Get<QmkCommon>();
  // Must come before the edits below; loading afterwards would bring back the stored CHAR_XP and
  // CHAR_LV.
  common.Load();
  size_t at = static_cast<size_t>(index - 1);
  if (index >= 1 && at < common.CHAR_XP.size()) {
    // CHAR_XP holds a share of the level, not points: XP 50 with 200 required gives 0.25.
    int64_t required = Balance::CharacterRequiredXPByLv(LV);
    // A slot at level 0 needs no experience: its share is 0, not a division by zero.
    common.CHAR_XP[at] =
        required > 0 ? static_cast<float>(XP) / static_cast<float>(required) : 0.0f;
  }
  if (index >= 1 && at < common.CHAR_LV.size()) common.CHAR_LV[at] = LV;
  FileManager::SaveBatch batch(world_);
  common.Save();
  Save();
}

int32_t QmkSlot::CharIdx() const { return world_.Get<QmPlayerPrefs>().CURRENT_CHAR_IDX; }
int32_t QmkSlot::SkinIdx() const { return world_.Get<QmkCommon>().CURRENT_SKIN_IDX; }

// Every float expression below is single precision in the order the rules write it; the
// build forbids contraction, so each step rounds as written.

int32_t QmkSlot::ATK_FINAL_BASE() const { return WrapAdd(WrapAdd(EQUIP_ATK, WrapMul(3, LV)), 7); }

int32_t QmkSlot::STRENGTH_FINAL() const {
  int32_t v = WrapAdd(STRENGTH, FloatToInt32(EQUIP_ATTR_STRENGTH));
  if (CharIdx() == 1 && KNIGHT_JOB == 7) v = WrapAdd(v, 70);
  return v;
}

int32_t QmkSlot::DEXTERITY_FINAL() const {
  return WrapAdd(DEXTERITY, FloatToInt32(EQUIP_ATTR_DEXTERITY));
}

int32_t QmkSlot::INTELLIGENCE_FINAL() const {
  return WrapAdd(INTELLIGENCE, FloatToInt32(EQUIP_ATTR_INTELLIGENCE));
}

int32_t QmkSlot::VITALITY_FINAL() const {
  int32_t v = WrapAdd(VITALITY, FloatToInt32(EQUIP_ATTR_VITALITY));
  // Through HPMAX_FINAL these 500 points are worth 12 * 500 = 6000 health before the shop boost.
  if (CharIdx() == 1 && KNIGHT_JOB == 7) v = WrapAdd(v, 500);
  return v;
}

// The extra share of attack from the character's own attribute: 500 points give 1.0, which adds
// the whole base attack once more.
float QmkSlot::MAIN_STAT() const {
  switch (CharIdx()) {
    case 0:
      return static_cast<float>(DEXTERITY_FINAL()) * 0.002f;
    case 1:
      return static_cast<float>(STRENGTH_FINAL()) * 0.002f;
    case 2:
    case 3:
      return static_cast<float>(INTELLIGENCE_FINAL()) * 0.002f;
    default:
      return 0.0f;
  }
}

// LV 10 and EQUIP_ATK 63 give a base of 30 + 63 + 7 = 100. With 100 points in the main attribute
// and no boost or skin, f is 1.2 and the result about 120.
int32_t QmkSlot::ATK_FINAL() const {
  float f = world_.Get<QmkCommon>().BUFF_SHOP_ATK_BOOST + 1.0f;
  f = f + MAIN_STAT();
  if (SkinIdx() == 4) f = f + 0.7f;
  return FloatToInt32(f * static_cast<float>(ATK_FINAL_BASE()));
}

// The sum of ATK_FINAL without its leading 1.0, so the bonus alone: about 20 where ATK_FINAL gives
// 120.
int32_t QmkSlot::ATK_FINAL_EXTRA() const {
  float f = world_.Get<QmkCommon>().BUFF_SHOP_ATK_BOOST + MAIN_STAT();
  if (SkinIdx() == 4) f = f + 0.7f;
  return FloatToInt32(f * static_cast<float>(ATK_FINAL_BASE()));
}

int32_t QmkSlot::DEF_FINAL() const {
  // The base STRENGTH on purpose: the knight's awakening bonus does not reach defence.
  float f = static_cast<float>(WrapAdd(EQUIP_DEF, STRENGTH)) + EQUIP_ATTR_STRENGTH;
  if (SkinIdx() == 3) f = f * 1.25f;
  return FloatToInt32(f);
}

int32_t QmkSlot::MPMAX_FOR_INTELLIGENCE() const {
  int32_t c = CharIdx();
  return (c == 2 || c == 3) ? WrapMul(2, LV) : LV;
}

int64_t QmkSlot::HPMAX_FINAL() const {
  float f = world_.Get<QmkCommon>().BUFF_SHOP_HPMAX_BOOST + 1.0f;
  f = f * static_cast<float>(WrapAdd(WrapMul(12, VITALITY_FINAL()), 156));
  // Added after the multiplication, so the shop boost does not raise the 13000.
  if (SkinIdx() == 8) f = f + 13000.0f;
  return FloatToInt64(f);
}

// Character 2 with WIZARD_JOB 7, LV 20 and no gear gets 135 + 0 + 40 = 175, or 425 with skin 6.
int64_t QmkSlot::MPMAX_FINAL() const {
  int32_t c = CharIdx();
  int64_t base = ((c == 2 && WIZARD_JOB == 7) || (c == 3 && NOBLE_JOB == 7)) ? 135 : 100;
  int64_t v = base + FloatToInt32(EQUIP_ATTR_MPMAX) + MPMAX_FOR_INTELLIGENCE();
  if (SkinIdx() == 6) v += 250;
  return v;
}

float QmkSlot::MP_RECOVERY_FINAL() const {
  int32_t c = CharIdx();
  float f = 1.0f + EQUIP_ATTR_MP_RECOVERY * 0.01f;
  if (c == 2 || c == 3) f = f + ((WIZARD_JOB == 7 || NOBLE_JOB == 7) ? 0.5f : 0.25f);
  if (SkinIdx() == 6) f = f + 0.3f;
  return f;
}

float QmkSlot::COOL_DOWN_FINAL() const {
  float f = static_cast<float>(INTELLIGENCE_FINAL()) * 0.0007f;
  int32_t c = CharIdx();
  if (c == 2 || c == 3) f = f + 0.2f;
  return f;
}

float QmkSlot::CRITDMG_FINAL() const {
  float f = EQUIP_ATTR_CRITDMG + 50.0f;
  if (SkinIdx() == 5) f = f + 90.0f;
  return f;
}

float QmkSlot::CRITRATE_FINAL() const {
  float base = (CharIdx() == 0 && CAT_JOB == 7) ? 12.0f : 5.0f;
  // Gear counts in tenths: EQUIP_ATTR_CRITRATE 30 and 400 dexterity give 3 + 5 + 1 = 9 at the
  // normal base.
  return EQUIP_ATTR_CRITRATE * 0.1f + base + static_cast<float>(DEXTERITY_FINAL()) * 0.0025f;
}

float QmkSlot::ATTACK_SPEED_FINAL() const {
  int32_t c = CharIdx();
  float a = (EQUIP_ATK_SPD + 100.0f) * 0.01f + static_cast<float>(DEXTERITY_FINAL()) * 0.003f;
  if (c == 3) a = a + 1.5f;
  float cap = (c == 0 && CAT_JOB == 7) ? 5.7f : 5.0f;
  // The cap comes before the skin bonus, so skin 7 can reach 6.5, or 7.2 for character 0 with
  // CAT_JOB 7.
  if (a > cap) a = cap;
  if (SkinIdx() == 7) a = a + 1.5f;
  return a;
}

float QmkSlot::TARGET_FINAL() const { return EQUIP_ATTR_TARGET + 1000.0f; }

float QmkSlot::DODGE_FINAL() const {
  float f = EQUIP_ATTR_DODGE;
  if (CharIdx() == 0 && CAT_JOB == 7) f = f + 30.0f;
  return f;
}

float QmkSlot::LUCK_FINAL() const {
  const QmkCommon& common = world_.Get<QmkCommon>();
  float b;
  // From kAct2Stage on, a fixed 0.13 takes the place of DIFF_BUFF_LUCK_BOOST.
  if (world_.Get<QmPlayerPrefs>().CURRENT_STAGE_IDX >= kAct2Stage) {
    b = EQUIP_ATTR_LUCK * 0.001f + 0.13f;
  } else {
    b = DIFF_BUFF_LUCK_BOOST + EQUIP_ATTR_LUCK * 0.001f;
  }
  b = b + static_cast<float>(PASSIVE_LUCK) * 0.01f;
  if (SkinIdx() == 1) b = b + 0.2f;
  // A research list shorter than three entries (damaged data) counts as level 0.
  int32_t gold = common.GoldResearchLv.size() > 2 ? common.GoldResearchLv[2] : 0;
  int32_t ruby = common.RubyResearchLv.size() > 2 ? common.RubyResearchLv[2] : 0;
  // EQUIP_ATTR_LUCK 100 from kAct2Stage on, with nothing else, gives 0.1 + 0.13 + 0.25 = 0.48. Ten
  // gold research levels add 0.03 and ten ruby levels 0.1.
  return b + 0.25f + static_cast<float>(gold) * 0.003f + static_cast<float>(ruby) * 0.01f;
}

}  // namespace mk
