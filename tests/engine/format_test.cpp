/*
 * Compares whole output strings from Format: grouped, fixed-decimal, hexadecimal and zero-padded
 * specifiers, floats with no specifier, and text whose braces are not valid placeholders.
 */
#include "engine/format.h"

#include <gtest/gtest.h>

namespace mk {
namespace {

TEST(Format, SpecifiersAsTheTextsUseThem) {
  EXPECT_EQ(Format("{0:N0} / {1:N0}", 1234567, int64_t{-9876543210}), "1,234,567 / -9,876,543,210");
  EXPECT_EQ(Format("{0:N0}", 999), "999");
  EXPECT_EQ(Format("{0:N0}", 2.5f), "3");  // half away from zero
  EXPECT_EQ(Format("{0:F1}%", 2.5f), "2.5%");
  EXPECT_EQ(Format("{0:F1}", 0.25), "0.3");
  EXPECT_EQ(Format("{0:F1}", -7.0f), "-7.0");
  // Rounds to zero at one decimal, and the minus sign goes with it.
  EXPECT_EQ(Format("{0:F1}", -0.04f), "0.0");
  EXPECT_EQ(Format("eq{0:x}{1}{2:000}", 10, 6, 1), "eqa6001");
  EXPECT_EQ(Format("eq{0}{1}{2:000}", "b", 5, 4), "eqb5004");
  EXPECT_EQ(Format("mask_{0:00}", 7), "mask_07");
  EXPECT_EQ(Format("mask_{0:00}", 123), "mask_123");
  EXPECT_EQ(Format("Lv.{0}", 3), "Lv.3");
}

TEST(Format, FloatsWithoutSpecifierShowSevenDigits) {
  EXPECT_EQ(Format("{0}", 0.3f * 100.0f), "30");
  EXPECT_EQ(Format("{0}", 1.5f), "1.5");
  EXPECT_EQ(Format("{0}", 0.1f), "0.1");
  // More than seven integer digits: the value is rounded to seven and shown with an exponent.
  EXPECT_EQ(Format("{0}", 12345678.0f), "1.234568E+07");
  EXPECT_EQ(Format("{0}", 0.0f), "0");
}

TEST(Format, BracesAndBadPlaceholders) {
  EXPECT_EQ(Format("{{0}} {0}", 1), "{0} 1");
  // No argument has index 3, so that placeholder stays as written.
  EXPECT_EQ(Format("{0} {3}", 1), "1 {3}");
  EXPECT_EQ(Format("open {0", 1), "open {0");
  EXPECT_EQ(Format("[ff8400]{0}", "x"), "[ff8400]x");
}

}  // namespace
}  // namespace mk
