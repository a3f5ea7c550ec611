// TownPart: research, donation, skins and special masks.
#include "town/town_part.h"

namespace mk {

void TownPart::BindStudy(ScenePlayLang& lang) {}
bool TownPart::PressStudy(std::string_view name) { return false; }
bool TownPart::ClickStudy(std::string_view name) { return false; }

void TownPart::TogglePanelResearch(bool flag) {}
void TownPart::TogglePanelDonation(bool flag) {}
void TownPart::TogglePanelSkins(bool flag) {}
void TownPart::TogglePanelSpecialMask(bool flag) {}

}  // namespace mk
