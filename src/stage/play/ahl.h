#pragma once
// The HUD effect layer: floating numbers, icons, banners and hit effects over the stage.
//
// Every show operation takes a copy of its template from the object pool, puts it on panelTopMost
// at the place given (in the panel's units) and fills in its text or picture; the template's own
// components move it, fade it and hand it back to the pool.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/math.h"
#include "engine/scene/scene_object.h"
#include "records/qm_const.h"
#include "stage/play/play_part.h"

namespace mk {

class Label;
class SceneObject;
class Sprite;

class Ahl : public PlayPart {
 public:
  static constexpr const char* kLayout = "ui/stage_effects.json";
  // One hit effect per skill code.
  static constexpr size_t kFxCount = static_cast<size_t>(QmConst::SKILL_CODE::kCount);
  static constexpr int32_t kFxEquipUpgSuccess = 34;
  // Where the battle figures stand (in design units) when the battle panel has none to read.
  static constexpr Vec3 kDefaultCharacterPlace{-378, 0, 0};
  static constexpr Vec3 kDefaultMonsterPlace{378, 0, 0};
  // The event letters in collection order: the title's letters, one per slot of the seven.
  static constexpr std::string_view kEventLetters = "murkhld";

  using PlayPart::PlayPart;

  void Bind(ScenePlayLang& lang) override;
  // After every part has bound: the battle figures' places.
  void StartLayer();

  void showTotem(int32_t totemIdx);
  void showSpecialMask(int32_t maskIdx);
  void showMaterial(int32_t idx, int32_t amount);
  void showGoldPlus(int64_t amount);
  void showGemPlus(int64_t amount);
  void showEventLetter(int32_t idx);
  void showWorldBossClassUp(int32_t rankIdx);
  void showQuestComplete(int32_t idx);
  void showGearLevelUp();
  void showCurse();
  void showSkillUnlock(int32_t skillIdx, int32_t skillLv, int32_t iconIdx);
  void showDMG_CharacterGot(int64_t damage, int32_t atkType);
  void showDMG_MonsterGot(int64_t damage, int32_t atkType);
  void showFX_CharacterGot(int32_t code);
  void showFX_MonsterGot(int32_t code);
  void showFX_MonsterGot_SET(int32_t code);
  void showFX_MonsterDead();
  void showFX_EquipUpgSuccess();
  void showLevelUp();
  // Puts away the damage numbers still floating: a fight that ends takes its numbers with it,
  // so none stays over the panel that follows.
  void ClearDamageNumbers();

  // Templates.
  SceneObject* goCritical = nullptr;
  SceneObject* goAttackDMG = nullptr;
  SceneObject* goGoldPlus = nullptr;
  SceneObject* goGemPlus = nullptr;
  SceneObject* goMonsterDied = nullptr;
  SceneObject* goSkillUnlock = nullptr;
  SceneObject* goQuestReward = nullptr;
  SceneObject* goQuestAura = nullptr;
  SceneObject* goGearLevelUp = nullptr;
  SceneObject* goCurse = nullptr;
  SceneObject* goLevelUp = nullptr;
  SceneObject* goLevelUpLabel = nullptr;
  SceneObject* goJobTemLight = nullptr;
  SceneObject* goMaterial = nullptr;
  SceneObject* goExplosion = nullptr;
  SceneObject* goTotem = nullptr;
  SceneObject* goMask = nullptr;
  SceneObject* goEventLetter = nullptr;
  SceneObject* goWorldBossClassUp = nullptr;
  std::array<SceneObject*, kFxCount> goFX{};

  SceneObject* panelTopMost = nullptr;

  // The banner templates' widgets (the last quest banner's title label for lblQuestTitle).
  Label* lblSkillUnlockName = nullptr;
  Label* lblSkillUnlockLv = nullptr;
  Sprite* sprskillUnlockIcon = nullptr;
  Label* lblQuestRewardXP = nullptr;
  Label* lblQuestTitle = nullptr;

  // The battle figures and their places in world units (design units over multiplier).
  SceneObject* goCharacter = nullptr;
  SceneObject* goMonster = nullptr;
  Vec3 posCharacter;
  Vec3 posMonster;
  float multiplier = 540;

 private:
  // A copy of the template from its pool, on panelTopMost at `place`.
  SceneObject& Spawn(SceneObject& original, Vec3 place);
  void ShowDamage(Vec3 at, float aFrom, float aTo, int64_t damage, int32_t atkType);
  void ShowFX(Vec3 at, int32_t code, bool trigger);
  Vec3 PlaceOf(const SceneObject* figure, Vec3 fallback) const;

  std::vector<ObjectRef> damageShown_;  // for ClearDamageNumbers
};

}  // namespace mk
