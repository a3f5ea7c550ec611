/*
 * Holds the two awakening recipes of each weapon that has them and finds a weapon's number by its
 * code.
 */
#include "gear/hell_recipes.h"

namespace mk {

// A weapon's position sets its recipe number, so reordering rows renumbers them. Each recipe gives
// the resulting code, the totem kind and a mask index counted from 0.
const std::array<HellWeapon, 10> kHellWeapons = {{
    {"eqa5003", {{{"eqa6001", HellTotem::Key, 11}, {"eqa6000", HellTotem::Bone, 3}}}},
    {"eqa5002", {{{"eqa6004", HellTotem::Mask, 10}, {"eqa6002", HellTotem::Key, 2}}}},
    {"eqa5000", {{{"eqa6007", HellTotem::Bone, 9}, {"eqa6005", HellTotem::Mask, 14}}}},
    {"eqa5001", {{{"eqa6006", HellTotem::Key, 8}, {"eqa6003", HellTotem::Bone, 13}}}},
    {"eqb5003", {{{"eqb6006", HellTotem::Mask, 7}, {"eqb6002", HellTotem::Key, 12}}}},
    {"eqb5002", {{{"eqb6005", HellTotem::Bone, 6}, {"eqb6007", HellTotem::Mask, 5}}}},
    {"eqb5001", {{{"eqb6004", HellTotem::Key, 1}, {"eqb6003", HellTotem::Bone, 0}}}},
    {"eqb5000", {{{"eqb6001", HellTotem::Mask, 15}, {"eqb6000", HellTotem::Key, 4}}}},
    {"eqa5004", {{{"eqa6008", HellTotem::Key, 11}, {"eqa6010", HellTotem::Mask, 10}}}},
    {"eqa5005", {{{"eqa6009", HellTotem::Bone, 3}, {"eqa6011", HellTotem::Key, 2}}}},
}};

// Numbers start at 1 so that 0 can mean no recipe: eqa5002, in the second row, gives 2.
int32_t HellNoOf(std::string_view code) {
  for (size_t i = 0; i < kHellWeapons.size(); ++i)
    if (kHellWeapons[i].code == code) return static_cast<int32_t>(i) + 1;
  return 0;
}

}  // namespace mk
