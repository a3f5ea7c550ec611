// TownPart: the artisan, the potion seller, the wheel, synthesis and exchange.
#include "town/town_part.h"

namespace mk {

void TownPart::BindShops(ScenePlayLang& lang) {}
bool TownPart::PressShops(std::string_view name) { return false; }
bool TownPart::ClickShops(std::string_view name) { return false; }

void TownPart::TogglePanelNPCPotion(bool flag) {}
void TownPart::TogglePanelNPCWheel(bool flag) {}
void TownPart::TogglePanelNPCArtisan(bool flag) {}
void TownPart::TogglePanelNPCExchange(bool flag) {}
void TownPart::TogglePanelNPCSynthesis(bool flag) {}

}  // namespace mk
