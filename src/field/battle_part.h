#pragma once
// The battle panel: monster set-up, the two gauges, plain attacks of both sides, skills in
// battle, potions, victory, defeat, giving up, the result and game-over panels.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/scene/math.h"
#include "engine/scene/scheduler.h"
#include "stage/play/play_part.h"

namespace mk {

class Animator;
class Button;
class DtMove;
class Label;
class QmkSlot;
class SceneObject;
class ScenePlaySFX;
class SceneStage1BGM;
class Sprite;
struct QmConstState;

class BattlePart : public PlayPart {
 public:
  static constexpr const char* kLayout = "ui/stage_battle.json";
  // Hit targets of ApplyHitFX.
  static constexpr int32_t kHitPlayer = 0;
  static constexpr int32_t kHitMonster = 1;
  using PlayPart::PlayPart;

  void Bind(ScenePlayLang& lang) override;
  void ListTaps(std::vector<TapTable>& tables) override;

  // The battle figures of both sides (the HUD effects place numbers at them).
  SceneObject* goCharacter = nullptr;
  SceneObject* goMonster = nullptr;
  bool isLocalBossMonster = false;
  int32_t localBossMonsterIdx = 0;
  SceneObject* currentGOBoss = nullptr;
  // Raised by a world-boss victory on a floor of kind 4; consumed by the next HideBattleResult.
  bool showWorldBossClassUp = false;
  // The crystal reward of this stage has been given.
  bool isCrystalOn = false;

  void UpdateBattleUI(bool isBossMonster, int32_t bossIdx);
  // The world-boss variant of the monster set-up (battle_part_world_boss.cpp): the room's picture,
  // hit points, attack rhythm and defences by the room kind of the account's tier.
  void UpdateWorldBossBattleUI(bool isBossMonster, int32_t bossIdx);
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
  // The stored preference that says the skill tip has been shown.
  static constexpr const char* kSkillTipKey = "SkillTipShown";
  // The result panel closes up over the item row when nothing dropped.
  void LayOutBattleResult();
  void TellHowToChooseSkills(const QmkSlot& slot);
  void TogglePanelBattleResultDO();
  void HideBattleResult();
  void AfterBattleReset();
  void TogglePanelGameOver(bool flag);
  void BattleGiveup();
  void TogglePanelBattleQuit(bool flag);
  void CheckNewHunt();
  // Starts the result counting on its own (scene controls may).
  void ProcessVictoryGold(int64_t earnedGold, int64_t earnedXP);
  // The curse notice; each showing hides itself after 5 s of game time.
  void showCursePopup(bool flag);

  // Widgets other parts and tests read.
  SceneObject* panelBattle() const { return panelBattle_; }
  SceneObject* panelBattleResult() const { return panelBattleResult_; }
  SceneObject* panelGameOver() const { return panelGameOver_; }
  SceneObject* panelBattleQuit() const { return panelBattleQuit_; }
  Button* btnBattleResultOK() const { return btnBattleResultOK_; }
  Button* btnSkillInBattle(int32_t i) const { return btnSkillInBattle_[static_cast<size_t>(i)]; }
  Sprite* ui2dMonster() const { return ui2dMonster_; }

 private:
  std::span<const Tap<BattlePart>> Taps();
  // Victory and defeat, run when either side's hit points reach 0.
  void Victory(bool bySkill, int32_t skillCode);
  void Defeat();
  void VictoryGearDrop();
  void VictoryBossProgress();
  void BossRubies(int32_t from, int32_t to);
  void MurkholdFloorRecord();
  void LevelUpLoop();
  void CheckCurse(int32_t code);
  // The monster's bar and label from MobHP / MobHPMAX.
  void UpdateMonsterHP();
  void SetHpDisplays(float ratio);
  void SetMpDisplays(float ratio);
  void UpdateCombo();
  void CreateEffects(SceneObject* tmpl, int32_t count);
  void SaveAccountThenSlot();
  void DestroyBossPicture();
  void EnableInSeconds(Button* button, double delay);
  Sequence earnedGold(int64_t earnedGold, int64_t earnedXP);
  Sequence CurseHideInSec();
  bool WorldBossFight();
  int32_t Stage() const;

  SceneObject* panelBattle_ = nullptr;
  SceneObject* panelBattleResult_ = nullptr;
  SceneObject* panelGameOver_ = nullptr;
  SceneObject* panelBattleQuit_ = nullptr;
  SceneObject* goBtnGiveup_ = nullptr;
  SceneObject* goBossName_ = nullptr;
  SceneObject* goBossBalloon_ = nullptr;
  SceneObject* goBattleResultItem_ = nullptr;
  Sprite* sprBattleResultFrame_ = nullptr;
  SceneObject* goBattleResultOK_ = nullptr;
  Vec2 resultFrameSize_;
  Vec3 resultFramePos_, resultOKPos_;
  SceneObject* goCursePopup_ = nullptr;
  SceneObject* goCrystal_ = nullptr;
  SceneObject* goCoin_ = nullptr;
  SceneObject* goRuby_ = nullptr;
  SceneObject* effectLayer_ = nullptr;
  std::array<SceneObject*, 18> goBoss_{};
  DtMove* resultMotion_ = nullptr;

  Sprite* ui2dMonster_ = nullptr;
  Sprite* sprMonsterHP_ = nullptr;
  Label* lblMonsterHP_ = nullptr;
  Sprite* sprCharacterHP_ = nullptr;
  Sprite* sprCharacterMP_ = nullptr;
  Label* lblCharacterHP_ = nullptr;
  Label* lblCharacterMP_ = nullptr;
  Sprite* sprPlayerAP_ = nullptr;
  Sprite* sprMonsterAP_ = nullptr;
  Label* lblBattleCharLv_ = nullptr;
  Label* lblBattleLv_ = nullptr;
  Sprite* sprBattleBackground_ = nullptr;
  Sprite* sprBattleCharacter_ = nullptr;
  Label* lblBattlePlayerBuff_ = nullptr;
  Sprite* sprBattleBuffBack_ = nullptr;
  Vec3 buffBackAt_;  // the top of the card, where the list starts
  static constexpr float kBuffLineHeight = 32;
  Label* lblBattleMonsterBuff_ = nullptr;
  Label* lblBattlePotion_ = nullptr;
  Label* lblCombo_ = nullptr;
  std::array<Sprite*, 5> sprSkillInBattle_{};
  std::array<Sprite*, 5> sprSkillCoverInBattle_{};
  std::array<Button*, 4> btnSkillInBattle_{};
  std::array<Label*, 4> lblSkillManaInBattle_{};

  Label* lblGameOverGold_ = nullptr;  // what the fall cost
  Label* lblBattleResultTitle_ = nullptr;
  Label* lblBattleResultGold_ = nullptr;
  Label* lblBattleResultXP_ = nullptr;
  Sprite* sprBattleResultItemIcon_ = nullptr;
  Sprite* sprBattleResultItemClass_ = nullptr;
  Label* lblBattleResultItemName_ = nullptr;
  Button* btnBattleResultOK_ = nullptr;

  Animator* characterAnim_ = nullptr;
  Animator* monsterAnim_ = nullptr;
  QmConstState* state_ = nullptr;
  ScenePlaySFX* sfx_ = nullptr;
  SceneStage1BGM* bgm_ = nullptr;
};

}  // namespace mk
