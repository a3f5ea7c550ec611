// TownPart: research, donation, skins and special masks.
#include <array>

#include "town/town_part.h"

namespace mk {

void TownPart::BindStudy(ScenePlayLang& lang) {}

std::span<const Tap<TownPart>> TownPart::StudyTaps() {
  static constexpr std::array<Tap<TownPart>, 0> kTaps{};
  return kTaps;
}

void TownPart::TogglePanelResearch(bool flag) {}
void TownPart::TogglePanelDonation(bool flag) {}
void TownPart::TogglePanelSkins(bool flag) {}
void TownPart::TogglePanelSpecialMask(bool flag) {}

}  // namespace mk
