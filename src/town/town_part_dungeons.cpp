// TownPart: the hunter, the Murkhold floors, the assassin, Armendis and the world boss.
#include <array>

#include "town/town_part.h"

namespace mk {

void TownPart::BindDungeons(ScenePlayLang& lang) {}

std::span<const Tap<TownPart>> TownPart::DungeonTaps() {
  static constexpr std::array<Tap<TownPart>, 0> kTaps{};
  return kTaps;
}

void TownPart::TogglePanelNPCHunter(bool flag, int32_t idx) {}
void TownPart::TogglePanelNPCAssassin(bool flag, const std::string& msg) {}
void TownPart::TogglePanelNPCMurkhold(bool flag) {}
void TownPart::TogglePanelWorldBoss(bool flag) {}
void TownPart::TogglePanelArmendis(bool flag) {}
void TownPart::UpdateWorldBossUI() {}
int32_t TownPart::CurrentHuntQuest() { return {}; }
bool TownPart::IsWorldBossFight() { return {}; }

}  // namespace mk
