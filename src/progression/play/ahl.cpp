/*
 * Gives the effect layer's methods empty bodies: each call returns at once, draws nothing and
 * changes no state. No argument is read, so indexes, amounts and codes of any value have the same
 * result, and no order between Bind, StartLayer and the show calls matters here.
 */
#include "progression/play/ahl.h"

namespace mk {

void Ahl::Bind(ScenePlayLang& lang) {}
void Ahl::StartLayer() {}
void Ahl::showTotem(int32_t totemIdx) {}
void Ahl::showSpecialMask(int32_t maskIdx) {}
void Ahl::showMaterial(int32_t idx, int32_t amount) {}
void Ahl::showGoldPlus(int64_t amount) {}
void Ahl::showGemPlus(int64_t amount) {}
void Ahl::showEventLetter(int32_t idx) {}
void Ahl::showWorldBossClassUp(int32_t rankIdx) {}
void Ahl::showQuestComplete(int32_t idx) {}
void Ahl::showGearLevelUp() {}
void Ahl::showCurse() {}
void Ahl::showSkillUnlock(int32_t skillIdx, int32_t skillLv, int32_t iconIdx) {}
void Ahl::showDMG_CharacterGot(int64_t damage, int32_t atkType) {}
void Ahl::showDMG_MonsterGot(int64_t damage, int32_t atkType) {}
void Ahl::showFX_CharacterGot(int32_t code) {}
void Ahl::showFX_MonsterGot(int32_t code) {}
void Ahl::showFX_MonsterGot_SET(int32_t code) {}
void Ahl::showFX_MonsterDead() {}
void Ahl::showFX_EquipUpgSuccess() {}
void Ahl::showLevelUp() {}

}  // namespace mk
