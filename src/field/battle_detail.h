#pragma once
// Small helpers shared by the battle part's files.
#include <cstdint>
#include <vector>

#include "records/qm_const.h"

namespace mk::battle_detail {

constexpr int32_t Code(QmConst::SKILL_CODE c) { return static_cast<int32_t>(c); }

// Saved arrays may come back shorter than the rules expect; a missing element reads as 0 and
// ignores writes.
template <class T>
T ElementOr(const std::vector<T>& v, int32_t i, T fallback = T{}) {
  return i >= 0 && static_cast<size_t>(i) < v.size() ? v[static_cast<size_t>(i)] : fallback;
}
template <class T, class U>
void SetElement(std::vector<T>& v, int32_t i, U value) {
  if (i >= 0 && static_cast<size_t>(i) < v.size())
    v[static_cast<size_t>(i)] = static_cast<T>(value);
}

// Badge kinds of the HUD buttons.
constexpr int32_t kBadgeSkill = 0;
constexpr int32_t kBadgeInventory = 1;

}  // namespace mk::battle_detail
