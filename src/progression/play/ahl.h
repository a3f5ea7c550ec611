#pragma once
// The HUD effect layer: floating numbers, icons, banners and hit effects over the stage.
#include <cstdint>

#include "stage/play/play_part.h"

namespace mk {

class Ahl : public PlayPart {
 public:
  static constexpr const char* kLayout = "ui/stage_effects.json";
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
};

}  // namespace mk
