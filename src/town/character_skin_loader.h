#pragma once
// A look drawn from separate body-part pictures and a weapon picture: eight sets of ten parts and
// a list of weapons by level. Nothing in the stage puts it on an object or calls it; a scene that
// shows such a character configures the sets and calls updateSkin and updateWeapon itself.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"

namespace mk {

class Sprite;

class CharacterSkinLoader : public Cloneable<CharacterSkinLoader> {
 public:
  // Where the weapon pictures live: every art file whose name starts with the folder's last
  // word ("neosword_01.png" ...), in name order.
  static constexpr std::string_view kWeaponPath = "Sprite/neosword";

  // sprChamp1 ... sprChamp8: pictures 0-9 are head, body, left and right upper arm, left and right
  // lower arm, left and right upper leg, left and right lower leg.
  std::array<std::vector<std::string>, 8> sprChamp;
  std::vector<std::string> listWeapons;

  Sprite* weaponRenderer = nullptr;
  Sprite* headRenderer = nullptr;
  Sprite* bodyRenderer = nullptr;
  Sprite* leftArmUpper = nullptr;
  Sprite* rightArmUpper = nullptr;
  Sprite* leftArmLower = nullptr;
  Sprite* rightArmLower = nullptr;
  Sprite* leftLegUpper = nullptr;
  Sprite* rightLegUpper = nullptr;
  Sprite* leftLegLower = nullptr;
  Sprite* rightLegLower = nullptr;

  // The pictures found under a resource path, in name order.
  static std::vector<std::string> PicturesUnder(std::string_view resourcePath);

  void Start() override;
  void OnCloned(const CloneMap& map) override;
  // A level with no picture changes nothing.
  void updateWeapon(int32_t weaponLevel);
  // Sets 0-7; any other index changes nothing, and a set short of pictures leaves the rest.
  void updateSkin(int32_t idx);
};

}  // namespace mk
