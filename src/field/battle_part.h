#pragma once
// The battle panel: monster set-up, the two gauges, plain attacks of both sides, skills in
// battle, potions, victory, defeat, giving up, the result and game-over panels.
#include <cstdint>
#include <string>

#include "stage/play/play_part.h"

namespace mk {

class SceneObject;

class BattlePart : public PlayPart {
 public:
  static constexpr const char* kLayout = "ui/stage_battle.json";
  using PlayPart::PlayPart;

  void Bind(ScenePlayLang& lang) override;
  bool OnClick(std::string_view name) override;

  // The battle figures of both sides (the HUD effects place numbers at them).
  SceneObject* goCharacter = nullptr;
  SceneObject* goMonster = nullptr;
  bool isLocalBossMonster = false;
  int32_t localBossMonsterIdx = 0;
  SceneObject* currentGOBoss = nullptr;

  void UpdateBattleUI(bool isBossMonster, int32_t bossIdx);
  void TogglePanelBattle(bool flag, bool isBossMonster);
  // One tick of both gauges while a battle runs; the due side acts.
  void TickBattleGauges();
  void BattlePlayerAttack();
  void BattleMonsterAttack();
  void ApplyHitFX(int32_t target, int32_t code);
  // Caps MP; refreshes the battle's and the HUD's mana displays.
  void UpdateCharacterMP();
  // The battle's and the HUD's hit-point displays.
  void UpdateCharacterHP();
  // QmConst MonsterSize: NORMAL 0, EMPTY 1, BOSS 2.
  void ApplyMonsterSpriteSize(int32_t size);
  // Enables battle skill button i (0 blue .. 3 red) and shows its gauge cover fill.
  void SetBattleSkillButton(int32_t i, bool enabled, float fill);

  void CastSkill(int32_t g);
  void BattlePlayerSkill(int32_t code);
  void UsePotion();

  void TogglePanelBattleResult(bool flag, bool isWin);
  void TogglePanelBattleResultDO();
  void HideBattleResult();
  void AfterBattleReset();
  void TogglePanelGameOver(bool flag);
  void BattleGiveup();
  void TogglePanelBattleQuit(bool flag);
  void Reborn();
  void CheckNewHunt();
};

}  // namespace mk
