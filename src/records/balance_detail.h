#pragma once
// Helpers shared by the balance_*.cpp files; not part of the records' interface.
#include <cstdint>
#include <vector>

#include "engine/world.h"
#include "records/qm_player_prefs.h"
#include "records/qmk_common.h"
#include "records/qmk_slot.h"

namespace mk::balance_detail {

// A research level; a stored array shorter than the index counts as level 0.
inline int32_t LevelAt(const std::vector<int32_t>& levels, size_t i) {
  return i < levels.size() ? levels[i] : 0;
}
inline int32_t Gold(World& w, size_t i) { return LevelAt(w.Get<QmkCommon>().GoldResearchLv, i); }
inline int32_t Ruby(World& w, size_t i) { return LevelAt(w.Get<QmkCommon>().RubyResearchLv, i); }
inline int32_t Stage(World& w) { return w.Get<QmPlayerPrefs>().CURRENT_STAGE_IDX; }
inline int32_t Skin(World& w) { return w.Get<QmkCommon>().CURRENT_SKIN_IDX; }
inline float F(int64_t v) { return static_cast<float>(v); }

}  // namespace mk::balance_detail
