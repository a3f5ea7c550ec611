#include "records/qmk_slot.h"

#include "engine/numeric.h"
#include "engine/world.h"
#include "records/qm_player_prefs.h"
#include "records/qmk_common.h"

namespace mk {

QmkSlot::QmkSlot(World& world) : world_(world) {}

void QmkSlot::Load(std::string_view slot) { ApplyLoadDefaults(slot); }
void QmkSlot::Save() {}
void QmkSlot::SaveToCloud() {}
void QmkSlot::LoadFromCloud(std::string_view data, int32_t index) {}
void QmkSlot::ApplyLoadDefaults(std::string_view slot) {}

std::string_view QmkSlot::SaveKey() const { return "MURKH0LD_SLOT_1"; }
std::string_view QmkSlot::KeyForCharIdx(int32_t charIdx) { return "MURKH0LD_SLOT_1"; }

int32_t QmkSlot::CharIdx() const { return world_.Get<QmPlayerPrefs>().CURRENT_CHAR_IDX; }
int32_t QmkSlot::SkinIdx() const { return world_.Get<QmkCommon>().CURRENT_SKIN_IDX; }

int32_t QmkSlot::ATK_FINAL_BASE() const { return 0; }
float QmkSlot::MAIN_STAT() const { return 0; }
int32_t QmkSlot::ATK_FINAL() const { return 0; }
int32_t QmkSlot::ATK_FINAL_EXTRA() const { return 0; }
int32_t QmkSlot::DEF_FINAL() const { return 0; }
int32_t QmkSlot::STRENGTH_FINAL() const { return 0; }
int32_t QmkSlot::DEXTERITY_FINAL() const { return 0; }
int32_t QmkSlot::INTELLIGENCE_FINAL() const { return 0; }
int32_t QmkSlot::VITALITY_FINAL() const { return 0; }
int32_t QmkSlot::MPMAX_FOR_INTELLIGENCE() const { return 0; }
int64_t QmkSlot::HPMAX_FINAL() const { return 0; }
int64_t QmkSlot::MPMAX_FINAL() const { return 0; }
float QmkSlot::MP_RECOVERY_FINAL() const { return 0; }
float QmkSlot::COOL_DOWN_FINAL() const { return 0; }
float QmkSlot::CRITDMG_FINAL() const { return 0; }
float QmkSlot::CRITRATE_FINAL() const { return 0; }
float QmkSlot::ATTACK_SPEED_FINAL() const { return 0; }
float QmkSlot::TARGET_FINAL() const { return 0; }
float QmkSlot::DODGE_FINAL() const { return 0; }
float QmkSlot::LUCK_FINAL() const { return 0; }

}  // namespace mk
