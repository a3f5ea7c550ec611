/*
 * Dresses a character built from separate sprites by writing picture names into them. Start lists
 * the weapon pictures on disk and shows the first; updateWeapon then picks from that list by
 * index, while updateSkin copies a configured set onto the body parts. The sprites are borrowed
 * pointers, checked for null before use, and OnCloned redirects them through the clone map.
 */
#include "town/character_skin_loader.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/assets.h"
#include "engine/ui/widgets.h"

namespace mk {

std::vector<std::string> CharacterSkinLoader::PicturesUnder(std::string_view resourcePath) {
  // Only the last word counts: "Sprite/neosword" gives the prefix "neosword", searched for
  // directly in the art folder.
  const size_t slash = resourcePath.find_last_of('/');
  const std::string prefix(slash == std::string_view::npos ? resourcePath
                                                           : resourcePath.substr(slash + 1));
  std::vector<std::string> names;
  std::error_code ec;
  // With the error code, a missing folder yields an empty list instead of an exception.
  for (const auto& entry : std::filesystem::directory_iterator(AssetsDir() / "art", ec)) {
    const std::filesystem::path& p = entry.path();
    if (p.extension() != ".png") continue;
    std::string stem = p.stem().string();
    if (stem.rfind(prefix, 0) == 0) names.push_back(std::move(stem));
  }
  // Directory order is unspecified, and the position in this list is the weapon level. The order
  // is that of text, so "neosword_10" would come before "neosword_2".
  std::sort(names.begin(), names.end());
  return names;
}

void CharacterSkinLoader::Start() {
  listWeapons = PicturesUnder(kWeaponPath);
  updateWeapon(0);
}

void CharacterSkinLoader::OnCloned(const CloneMap& map) {
  for (Sprite** s :
       {&weaponRenderer, &headRenderer, &bodyRenderer, &leftArmUpper, &rightArmUpper, &leftArmLower,
        &rightArmLower, &leftLegUpper, &rightLegUpper, &leftLegLower, &rightLegLower})
    *s = map.Map(*s);
}

void CharacterSkinLoader::updateWeapon(int32_t weaponLevel) {
  if (!weaponRenderer || weaponLevel < 0 || static_cast<size_t>(weaponLevel) >= listWeapons.size())
    return;
  weaponRenderer->spriteName = listWeapons[static_cast<size_t>(weaponLevel)];
}

void CharacterSkinLoader::updateSkin(int32_t idx) {
  if (idx < 0 || static_cast<size_t>(idx) >= sprChamp.size()) return;
  const std::vector<std::string>& set = sprChamp[static_cast<size_t>(idx)];
  Sprite* const parts[] = {headRenderer, bodyRenderer,  leftArmUpper, rightArmUpper,
                           leftArmLower, rightArmLower, leftLegUpper, rightLegUpper,
                           leftLegLower, rightLegLower};
  for (size_t i = 0; i < std::size(parts) && i < set.size(); ++i)
    if (parts[i]) parts[i]->spriteName = set[i];
}

}  // namespace mk
