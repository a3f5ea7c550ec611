/*
 * Turns counts of worn set pieces into a summed critical bonus with its hit effect, and into the
 * sprite names of a set's three tiers. Both functions depend on their arguments alone and keep no
 * state.
 */
#include "gear/set_effects.h"

#include "engine/format.h"

namespace mk {

SetCriticalBonus SetCriticalBonusOf(const std::vector<int32_t>& setCount) {
  SetCriticalBonus out;
  int32_t last = -1;
  bool lastTop = false;
  // Counts beyond the known sets are ignored, and a shorter list is fine.
  const size_t sets = std::min(setCount.size(), QmConst::SET_EQCODE.size());
  for (size_t j = 0; j < sets; ++j) {
    const int32_t c = setCount[j];
    int32_t add = 0;
    if (c >= 4 && c <= 8) {
      add = 9;
    } else if (c == 3) {
      add = 5;
    } else if (c == 2) {
      add = 2;
    }
    if (add == 0) continue;
    out.bonus += add;
    last = static_cast<int32_t>(j);
    lastTop = c >= 4;
  }
  // Each set takes two codes from SET1_1 on: index 2 with three pieces gives offset 4, with four
  // pieces 5.
  if (out.bonus > 0)
    out.effect = static_cast<QmConst::SKILL_CODE>(
        static_cast<int32_t>(QmConst::SKILL_CODE::SET1_1) + 2 * last + (lastTop ? 1 : 0));
  return out;
}

std::array<std::string, 3> SetTierSprites(int32_t setIdx, int32_t count) {
  std::array<std::string, 3> out{"padlock_3", "padlock_3", "padlock_3"};
  static constexpr std::array<std::string_view, 3> kTierFormats = {"set{0}_1", "set{0}_2",
                                                                   "set{0}_3"};
  // Tiers open in order: set index 0 with three pieces gives "set1_1", "set1_2", "padlock_3".
  const int32_t unlocked = count >= 4 ? 3 : (count == 3 ? 2 : (count == 2 ? 1 : 0));
  for (int32_t t = 0; t < unlocked; ++t)
    out[static_cast<size_t>(t)] = Format(kTierFormats[static_cast<size_t>(t)], setIdx + 1);
  return out;
}

}  // namespace mk
