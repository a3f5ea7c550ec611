#include "field/battle_part.h"

namespace mk {

void BattlePart::Bind(ScenePlayLang& lang) {}
bool BattlePart::OnClick(std::string_view name) { return {}; }
void BattlePart::UpdateBattleUI(bool isBossMonster, int32_t bossIdx) {}
void BattlePart::TogglePanelBattle(bool flag, bool isBossMonster) {}
void BattlePart::TickBattleGauges() {}
void BattlePart::BattlePlayerAttack() {}
void BattlePart::BattleMonsterAttack() {}
void BattlePart::ApplyHitFX(int32_t target, int32_t code) {}
void BattlePart::UpdateCharacterMP() {}
void BattlePart::UpdateCharacterHP() {}
void BattlePart::ApplyMonsterSpriteSize(int32_t size) {}
void BattlePart::SetBattleSkillButton(int32_t i, bool enabled, float fill) {}
void BattlePart::CastSkill(int32_t g) {}
void BattlePart::BattlePlayerSkill(int32_t code) {}
void BattlePart::UsePotion() {}
void BattlePart::TogglePanelBattleResult(bool flag, bool isWin) {}
void BattlePart::TogglePanelBattleResultDO() {}
void BattlePart::HideBattleResult() {}
void BattlePart::AfterBattleReset() {}
void BattlePart::TogglePanelGameOver(bool flag) {}
void BattlePart::BattleGiveup() {}
void BattlePart::TogglePanelBattleQuit(bool flag) {}
void BattlePart::Reborn() {}
void BattlePart::CheckNewHunt() {}

}  // namespace mk
