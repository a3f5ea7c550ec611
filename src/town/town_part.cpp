#include "town/town_part.h"

namespace mk {

void TownPart::Bind(ScenePlayLang& lang) {}
bool TownPart::OnPress(std::string_view name) { return {}; }
bool TownPart::OnClick(std::string_view name) { return {}; }
void TownPart::TogglePanelNPCHunter(bool flag, int32_t idx) {}
void TownPart::TogglePanelNPCExchange(bool flag) {}
void TownPart::TogglePanelNPCSynthesis(bool flag) {}
void TownPart::TogglePanelNPCAssassin(bool flag, const std::string& msg) {}
void TownPart::TogglePanelNPCMurkhold(bool flag) {}
void TownPart::TogglePanelWorldBoss(bool flag) {}
void TownPart::UpdateWorldBossUI() {}
void TownPart::TogglePanelNPCPotion(bool flag) {}
void TownPart::TogglePanelNPCWheel(bool flag) {}
void TownPart::TogglePanelNPCArtisan(bool flag) {}
void TownPart::TogglePanelDonation(bool flag) {}
void TownPart::TogglePanelArmendis(bool flag) {}
void TownPart::TogglePanelResearch(bool flag) {}
void TownPart::TogglePanelSkins(bool flag) {}
void TownPart::TogglePanelSpecialMask(bool flag) {}
int32_t TownPart::CurrentHuntQuest() { return {}; }
bool TownPart::IsWorldBossFight() { return {}; }

}  // namespace mk
