#include "town/town_part.h"

namespace mk {

void TownPart::Bind(ScenePlayLang& lang) {
  BindShops(lang);
  BindStudy(lang);
  BindDungeons(lang);
}

bool TownPart::OnPress(std::string_view name) {
  return PressShops(name) || PressStudy(name) || PressDungeons(name);
}

bool TownPart::OnClick(std::string_view name) {
  return ClickShops(name) || ClickStudy(name) || ClickDungeons(name);
}

}  // namespace mk
