#pragma once
// Set pieces: what wearing two, three or four and more pieces of one set gives, and how the
// progress of a set is pictured.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "records/qm_const.h"

namespace mk {

// The critical-hit bonus of the worn sets: extra critical damage in percent, and the hit effect to
// show (the ordinary critical when no set gives a bonus).
struct SetCriticalBonus {
  int32_t bonus = 0;
  QmConst::SKILL_CODE effect = QmConst::SKILL_CODE::CRITICAL;
  bool operator==(const SetCriticalBonus&) const = default;
};

// Bonuses of several sets add up; the effect is that of the last set with a bonus.
SetCriticalBonus SetCriticalBonusOf(const std::vector<int32_t>& setCount);

// The three tier pictures of set `setIdx` (0..5) with `count` pieces worn: locked tiers show
// "padlock_3".
std::array<std::string, 3> SetTierSprites(int32_t setIdx, int32_t count);

}  // namespace mk
