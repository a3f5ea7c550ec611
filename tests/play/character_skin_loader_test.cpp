// The segmented look: which picture of a set reaches which body part, the weapon by level, and the
// weapon pictures found under their folder.
#include "town/character_skin_loader.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <string>
#include <vector>

#include "common/temp_dir.h"
#include "engine/ui/widgets.h"

namespace mk {
namespace {

// The loader only points at its renderers; the fixture owns the sprites, so a test can read what
// was shown straight from `parts`.
class CharacterSkinLoaderTest : public ::testing::Test {
 protected:
  CharacterSkinLoaderTest() {
    // The addresses of the loader's own pointers, head to feet. This order must match the order of
    // the pictures in a set, since picture i goes to part i.
    Sprite** renderers[] = {&c.headRenderer, &c.bodyRenderer,  &c.leftArmUpper, &c.rightArmUpper,
                            &c.leftArmLower, &c.rightArmLower, &c.leftLegUpper, &c.rightLegUpper,
                            &c.leftLegLower, &c.rightLegLower};
    for (size_t i = 0; i < 10; ++i) *renderers[i] = &parts[i];
    c.weaponRenderer = &weapon;
    // Set names count from 1 while the index counts from 0, so index 7 holds champ8_0 to champ8_9.
    for (size_t s = 0; s < c.sprChamp.size(); ++s)
      for (size_t i = 0; i < 10; ++i)
        c.sprChamp[s].push_back("champ" + std::to_string(s + 1) + "_" + std::to_string(i));
  }
  std::vector<std::string> Shown() const {
    std::vector<std::string> out;
    for (const Sprite& p : parts) out.push_back(p.spriteName);
    return out;
  }

  CharacterSkinLoader c;
  Sprite parts[10];
  Sprite weapon;
};

TEST_F(CharacterSkinLoaderTest, ASetDressesHeadToFeetInOrderAndOtherIndicesChangeNothing) {
  c.updateSkin(7);
  EXPECT_EQ(Shown(),
            (std::vector<std::string>{"champ8_0", "champ8_1", "champ8_2", "champ8_3", "champ8_4",
                                      "champ8_5", "champ8_6", "champ8_7", "champ8_8", "champ8_9"}));
  EXPECT_EQ(c.headRenderer->spriteName, "champ8_0");
  EXPECT_EQ(c.rightLegLower->spriteName, "champ8_9");
  // One below the range, one past the last set, and far outside: the eighth set stays on.
  for (int32_t idx : {-1, 8, 100}) {
    c.updateSkin(idx);
    EXPECT_EQ(c.bodyRenderer->spriteName, "champ8_1") << idx;
  }
}

// The level is the index into the list; a level outside it keeps the last weapon shown.
TEST_F(CharacterSkinLoaderTest, TheWeaponFollowsTheLevelWithinTheList) {
  c.listWeapons = {"neosword_00", "neosword_01", "neosword_02"};
  c.updateWeapon(2);
  EXPECT_EQ(weapon.spriteName, "neosword_02");
  c.updateWeapon(3);  // no picture for that level
  c.updateWeapon(-1);
  EXPECT_EQ(weapon.spriteName, "neosword_02");
}

TEST_F(CharacterSkinLoaderTest, WeaponPicturesAreTheArtFilesOfTheirFolderInNameOrder) {
  test::TempDir assets("mk-skin-loader");
  std::filesystem::create_directories(assets.path() / "art");
  // Written out of order, with a wrong extension and a wrong prefix among them, so sorting and
  // both filters have something to do.
  for (const char* f :
       {"neosword_02.png", "neosword_00.png", "neosword_01.txt", "sword_03.png", "neosword_10.png"})
    std::ofstream(assets.path() / "art" / f) << "x";
  const char* before = getenv("MURKHOLD_ASSETS");
  // Copied at once, because setenv may invalidate the pointer getenv returned.
  const std::string saved = before ? before : "";
  setenv("MURKHOLD_ASSETS", assets.path().c_str(), 1);
  const std::vector<std::string> found =
      CharacterSkinLoader::PicturesUnder(CharacterSkinLoader::kWeaponPath);
  // The environment belongs to the whole process, so later tests need it back. A variable that was
  // unset is removed again, not left empty.
  if (before)
    setenv("MURKHOLD_ASSETS", saved.c_str(), 1);
  else
    unsetenv("MURKHOLD_ASSETS");
  EXPECT_EQ(found, (std::vector<std::string>{"neosword_00", "neosword_02", "neosword_10"}));
}

}  // namespace
}  // namespace mk
