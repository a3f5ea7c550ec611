#pragma once
// The hell-up recipes: which Artifact weapons can be awakened, into what, and at what price.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace mk {

enum class HellTotem : int32_t { Key = 0, Mask = 1, Bone = 2 };

struct HellRecipe {
  std::string_view result;  // the hell gear code made
  HellTotem totem;
  int32_t specialMask;  // index into SPECIALMASK
};

struct HellWeapon {
  std::string_view code;
  std::array<HellRecipe, 2> recipes;
};

struct HellUpCost {
  static constexpr int64_t kGold = 990000000;
  static constexpr int32_t kSpecialMasks = 25;
  // Keys, masks or bones a recipe asks for.
  static constexpr int32_t TotemQuantity(HellTotem t) {
    switch (t) {
      case HellTotem::Key:
        return 30;
      case HellTotem::Mask:
        return 150;
      case HellTotem::Bone:
        return 100;
    }
    return 0;
  }
};

// The ten weapons in the order of their recipe numbers (hellNo 1..10).
extern const std::array<HellWeapon, 10> kHellWeapons;

// The recipe number (1..10) of a weapon code; 0 when it has no recipe.
int32_t HellNoOf(std::string_view code);

}  // namespace mk
