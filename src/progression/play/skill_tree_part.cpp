/*
 * A skill tree part whose methods do nothing: no skill is selected or learned and no panel or
 * battle picture changes. OnPress and OnClick return false for every name, so no tap is reported
 * as handled.
 */
#include "progression/play/skill_tree_part.h"

namespace mk {

void SkillTreePart::Bind(ScenePlayLang& lang) {}
bool SkillTreePart::OnPress(std::string_view name) { return {}; }
bool SkillTreePart::OnClick(std::string_view name) { return {}; }
void SkillTreePart::TogglePanelSkills(bool flag) {}
void SkillTreePart::TogglePanelSkillsDO() {}
void SkillTreePart::SetSkill_Passive(int32_t idx) {}
void SkillTreePart::SetSkill_Blue(int32_t idx) {}
void SkillTreePart::SetSkill_Green(int32_t idx) {}
void SkillTreePart::SetSkill_Purple(int32_t idx) {}
void SkillTreePart::SetSkill_Red(int32_t idx) {}
void SkillTreePart::CheckSkillLearn() {}
void SkillTreePart::RefreshBattleSkills() {}

}  // namespace mk
