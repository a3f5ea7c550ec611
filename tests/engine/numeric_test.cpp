/*
 * Pins the edges of float-to-integer conversion at both widths and of 32-bit arithmetic that wraps
 * on overflow.
 */
#include "engine/numeric.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace mk {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(FloatToInt, TruncatesAndSaturatesBothWidths) {
  // Finite values out of range clamp to the nearest limit; NaN and infinities of either sign give
  // the minimum.
  struct Case {
    float in;
    int32_t i32;
    int64_t i64;
  } cases[] = {
      {2.9f, 2, 2},
      {-2.9f, -2, -2},
      {0.0f, 0, 0},
      {-0.0f, 0, 0},
      {3e9f, INT32_MAX, 3000000000LL},
      {-3e9f, INT32_MIN, -3000000000LL},
      {1e30f, INT32_MAX, INT64_MAX},
      {-1e30f, INT32_MIN, INT64_MIN},
      {kInf, INT32_MIN, INT64_MIN},
      {-kInf, INT32_MIN, INT64_MIN},
      {std::nanf(""), INT32_MIN, INT64_MIN},
      {2147483520.0f, 2147483520, 2147483520LL},  // largest float below 2^31
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FloatToInt32(c.in), c.i32) << c.in;
    EXPECT_EQ(FloatToInt64(c.in), c.i64) << c.in;
  }
}

TEST(WrapArithmetic, WrapsWithoutUndefinedBehaviour) {
  EXPECT_EQ(WrapAdd(INT32_MAX, 1), INT32_MIN);
  // The product is 2^32, whose low 32 bits are all zero.
  EXPECT_EQ(WrapMul(65536, 65536), 0);
  EXPECT_EQ(WrapSub(INT32_MIN, 1), INT32_MAX);
}

}  // namespace
}  // namespace mk
