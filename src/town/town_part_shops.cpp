// TownPart: the artisan, the potion seller, the wheel, synthesis and exchange.
#include <array>

#include "town/town_part.h"

namespace mk {

void TownPart::BindShops(ScenePlayLang& lang) {}

std::span<const Tap<TownPart>> TownPart::ShopTaps() {
  static constexpr std::array<Tap<TownPart>, 0> kTaps{};
  return kTaps;
}

void TownPart::TogglePanelNPCPotion(bool flag) {}
void TownPart::TogglePanelNPCWheel(bool flag) {}
void TownPart::TogglePanelNPCArtisan(bool flag) {}
void TownPart::TogglePanelNPCExchange(bool flag) {}
void TownPart::TogglePanelNPCSynthesis(bool flag) {}

}  // namespace mk
