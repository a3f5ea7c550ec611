#pragma once
// A fresh World per test with the three live records at hand and a scriptable random.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "engine/world.h"
#include "records/balance.h"
#include "records/qm_const.h"
#include "records/qm_player_prefs.h"
#include "records/qmk_common.h"
#include "records/qmk_slot.h"
#include "stage/play/qm_const_state.h"

namespace mk {

class BalanceTest : public ::testing::Test {
 protected:
  World world{{.deviceId = "balance-test", .seed = 99, .inMemoryPreferences = true}};
  QmkSlot& slot = world.Get<QmkSlot>();
  QmkCommon& common = world.Get<QmkCommon>();
  QmPlayerPrefs& prefs = world.Get<QmPlayerPrefs>();
  QmConstState& state = world.Get<QmConstState>();

  BalanceTest() {
    common.GoldResearchLv.assign(6, 0);
    common.RubyResearchLv.assign(6, 0);
  }

  void Script(std::initializer_list<double> values) { world.random().Script(values); }

  // True when fn's first draw is a RandInt over exactly [lo, hi]: a scripted value outside
  // the asked range throws, so both ends must pass and their neighbours must not.
  bool DrawsIntRange(const std::function<int64_t()>& fn, int32_t lo, int32_t hi) {
    auto accepts = [&](int64_t v) {
      world.random().ClearScript();
      world.random().Script({static_cast<double>(v)});
      bool ok = true;
      try {
        fn();
      } catch (const std::logic_error&) {
        ok = false;
      }
      world.random().ClearScript();
      return ok;
    };
    return accepts(lo) && accepts(hi) && !accepts(int64_t{lo} - 1) && !accepts(int64_t{hi} + 1);
  }
};

}  // namespace mk
