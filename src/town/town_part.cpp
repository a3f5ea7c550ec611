/*
 * Joins the three families of town services: binding and tap listing are passed to each in turn,
 * over one shared layout.
 */
#include "town/town_part.h"

namespace mk {

void TownPart::Bind(ScenePlayLang& lang) {
  BindShops(lang);
  BindStudy(lang);
  BindDungeons(lang);
}

void TownPart::ListTaps(std::vector<TapTable>& tables) {
  static constexpr std::string_view kLayouts[] = {kLayout};
  tables.emplace_back(*this, ShopTaps(), kLayouts);
  tables.emplace_back(*this, StudyTaps(), kLayouts);
  tables.emplace_back(*this, DungeonTaps(), kLayouts);
}

}  // namespace mk
