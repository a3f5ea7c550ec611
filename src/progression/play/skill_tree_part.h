#pragma once
// The skill tree panel: learning by level, selecting the passive and the four active colours.
#include <cstdint>

#include "stage/play/play_part.h"

namespace mk {

class SkillTreePart : public PlayPart {
 public:
  static constexpr const char* kLayout = "ui/stage_skills.json";
  using PlayPart::PlayPart;

  void Bind(ScenePlayLang& lang) override;
  bool OnPress(std::string_view name) override;
  bool OnClick(std::string_view name) override;

  void TogglePanelSkills(bool flag);
  void TogglePanelSkillsDO();
  void SetSkill_Passive(int32_t idx);
  void SetSkill_Blue(int32_t idx);
  void SetSkill_Green(int32_t idx);
  void SetSkill_Purple(int32_t idx);
  void SetSkill_Red(int32_t idx);
  // After a level change: skills learnt at the new level, their banners and the badge.
  void CheckSkillLearn();
  // The battle panel's skill pictures and mana labels from the selection.
  void RefreshBattleSkills();
};

}  // namespace mk
