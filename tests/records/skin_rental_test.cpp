// The skin rental's clock: whatever the player does to the wall clock, a rental runs out once
// its three hours have passed, and no date a clock can show overflows the arithmetic.
#include "records/skin_rental.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "record_test_util.h"
#include "records/qmk_common.h"

namespace mk {
namespace {

using std::chrono::hours;
using std::chrono::minutes;

// Rents at `at` as the study does, then checks.
void Rent(World& world, const LocalDateTime& at) {
  world.clock().SetFixedLocal(at);
  QmkCommon& common = world.Get<QmkCommon>();
  common.SKIN_FINISH_TIME = SkinRental::FinishTime(world.clock().Now() + hours(3));
  common.CURRENT_SKIN_TIME = SkinRental::kMinutes;
  ASSERT_EQ(SkinRental::Check(world), SkinRental::kMinutes);
}

TEST(SkinRental, AClockSetBackNeverStretchesARental) {
  struct Case {
    const char* what;
    std::chrono::seconds wallJump;  // the wall clock jumps, then
    std::chrono::seconds played;    // the game runs this long (wall and steady clocks)
    int32_t expected;               // minutes left (0: over)
  };
  const Case cases[] = {
      {"no jump, one hour played", {}, hours(1), 120},
      {"thirty days back", -hours(24 * 30), {}, 180},
      {"thirty days back, an hour played", -hours(24 * 30), hours(1), 120},
      {"thirty days back, the rental's three hours played", -hours(24 * 30), hours(3), 0},
      {"two hours ahead", hours(2), {}, 60},
      {"a year ahead", hours(24 * 365), {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto world = test::MakeMemoryWorld();
    Rent(*world, {2024, 5, 1, 12, 0, 0});
    world->clock().SetFixed(world->clock().Now() + c.wallJump);
    world->clock().Advance(c.played);
    EXPECT_EQ(std::max(0, SkinRental::Check(*world)), c.expected);
  }
}

TEST(SkinRental, TheClockPutRightAfterGoingBackGivesNoTimeBack) {
  auto world = test::MakeMemoryWorld();
  Rent(*world, {2024, 5, 1, 12, 0, 0});
  const auto bought = world->clock().Now();
  world->clock().SetFixed(bought - hours(24 * 30));
  world->clock().Advance(hours(1));
  EXPECT_EQ(SkinRental::Check(*world), 120);
  // Back to the true time, an hour after buying: still two hours, not three days more.
  world->clock().SetFixed(bought + hours(1));
  EXPECT_EQ(SkinRental::Check(*world), 120);

  // A record saved while the clock was back starts the next run with what it had left.
  auto next = test::MakeMemoryWorld();
  next->Get<QmkCommon>().SKIN_FINISH_TIME = world->Get<QmkCommon>().SKIN_FINISH_TIME;
  next->Get<QmkCommon>().CURRENT_SKIN_TIME = 120;
  next->clock().SetFixed(bought - hours(24 * 30));
  EXPECT_LE(SkinRental::Check(*next), 120);
}

TEST(SkinRental, FarDatesDoNotOverflow) {
  auto world = test::MakeMemoryWorld();
  Rent(*world, {9999, 12, 31, 20, 0, 0});  // bought on the last evening a clock shows
  world->clock().Advance(minutes(30));
  EXPECT_EQ(SkinRental::Check(*world), 150);

  auto later = test::MakeMemoryWorld();
  Rent(*later, {2024, 5, 1, 12, 0, 0});
  later->clock().SetFixedLocal({9999, 12, 31, 23, 59, 59});  // a clock set to the far end
  EXPECT_LE(SkinRental::Check(*later), 0);
  for (const char* stored : {"99999-1-1 0:0", "2147483647-12-31 23:59", "-5-1-1 0:0"}) {
    later->Get<QmkCommon>().SKIN_FINISH_TIME = stored;
    EXPECT_LE(SkinRental::Check(*later), 0) << stored;  // unreadable: over
  }
}

}  // namespace
}  // namespace mk
