// TownPart: the hunter, the Murkhold floors, the assassin, Armendis and the world boss.
#include "town/town_part.h"

namespace mk {

void TownPart::BindDungeons(ScenePlayLang& lang) {}
bool TownPart::PressDungeons(std::string_view name) { return false; }
bool TownPart::ClickDungeons(std::string_view name) { return false; }

void TownPart::TogglePanelNPCHunter(bool flag, int32_t idx) {}
void TownPart::TogglePanelNPCAssassin(bool flag, const std::string& msg) {}
void TownPart::TogglePanelNPCMurkhold(bool flag) {}
void TownPart::TogglePanelWorldBoss(bool flag) {}
void TownPart::TogglePanelArmendis(bool flag) {}
void TownPart::UpdateWorldBossUI() {}
int32_t TownPart::CurrentHuntQuest() { return {}; }
bool TownPart::IsWorldBossFight() { return {}; }

}  // namespace mk
