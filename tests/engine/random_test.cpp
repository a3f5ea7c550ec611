/*
 * Checks that generators with equal seeds agree and stay in range, and that scripted values come
 * out first, in order.
 */
#include "engine/random.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace mk {
namespace {

TEST(Random, RangesAndDeterminism) {
  Random a(42), b(42);
  bool sawLow = false, sawHigh = false;
  for (int i = 0; i < 20000; ++i) {
    int32_t r = a.RandInt(3, 6);
    EXPECT_EQ(r, b.RandInt(3, 6));
    ASSERT_GE(r, 3);
    ASSERT_LT(r, 6);
    float f = a.RandFloat(0.97f, 1.03f);
    // Keeps b in step with a; without this draw the next integers would come from different points
    // of the sequence.
    b.RandFloat(0.97f, 1.03f);
    ASSERT_GE(f, 0.97f);
    ASSERT_LE(f, 1.03f);
    sawLow |= r == 3;
    sawHigh |= r == 5;
  }
  EXPECT_TRUE(sawLow && sawHigh);
  EXPECT_EQ(a.RandInt(5, 5), 5);
  EXPECT_EQ(a.RandInt(5, 2), 5);
}

TEST(Random, ScriptedValuesComeFirstAndAreChecked) {
  Random r(1);
  r.Script({2, 1.5, 0});
  EXPECT_EQ(r.RandInt(0, 3), 2);
  EXPECT_FLOAT_EQ(r.RandFloat(1.0f, 2.0f), 1.5f);
  EXPECT_EQ(r.RandInt(0, 1), 0);
  EXPECT_EQ(r.ScriptedLeft(), 0u);
  r.Script({3});
  // The upper bound is exclusive for integers, so 3 does not fit.
  EXPECT_THROW(r.RandInt(0, 3), std::logic_error);
  r.Script({2.5});
  EXPECT_THROW(r.RandFloat(0, 2), std::logic_error);
}

}  // namespace
}  // namespace mk
