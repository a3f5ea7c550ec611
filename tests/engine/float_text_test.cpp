// The double-conversion forms must give exactly what the standard library gives: the browser
// build reads and writes the records with them, the desktop with the standard library.
#include "engine/float_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <type_traits>

namespace mk {
namespace {

// Writes v with one of the two writers, so that a caller can hold their texts against each other.
// std::to_chars puts no zero after the text, so the string is cut at the returned ptr.
std::string Written(float v, bool portable) {
  char buf[64];
  auto r = portable ? PortableFloatToChars(buf, buf + sizeof buf, v)
                    : std::to_chars(buf, buf + sizeof buf, v);
  EXPECT_EQ(r.ec, std::errc());
  return std::string(buf, r.ptr);
}

TEST(FloatText, WritesAsTheStandardLibrary) {
  // Without a format, std::to_chars takes the shorter of the plain and the exponent form, and the
  // plain one on a tie: 100 stays "100", 1e7 becomes "1e+07", and 0.001, just as long as "1e-03",
  // stays plain. The rows cover both outcomes, both zeros, subnormals and the largest float.
  const float table[] = {0.0f,
                         -0.0f,
                         1.0f,
                         -1.5f,
                         0.1f,
                         3.9f,
                         100.0f,
                         1e7f,
                         1.5e7f,
                         123456789.0f,
                         1e-5f,
                         0.001f,
                         1.25e-4f,
                         3.4028235e38f,
                         1.1754944e-38f,
                         1.4e-45f,
                         -2.5e-40f,
                         16777216.0f,
                         1e21f,
                         1e22f,
                         std::numeric_limits<float>::max(),
                         std::numeric_limits<float>::infinity()};
  for (float v : table) EXPECT_EQ(Written(v, true), Written(v, false)) << v;

  // Random bit patterns reach every exponent; every finite one must match digit for digit.
  std::mt19937 gen(7);
  for (int i = 0; i < 200000; ++i) {
    const float v = std::bit_cast<float>(static_cast<uint32_t>(gen()));
    if (!std::isfinite(v)) continue;
    // The message shows the bit pattern because a float streamed in decimal has six digits by
    // default, too few to tell neighbouring values apart. ASSERT ends the test at the first
    // mismatch.
    ASSERT_EQ(Written(v, true), Written(v, false)) << std::bit_cast<uint32_t>(v);
  }
}

TEST(FloatText, ShortBufferIsTooSmall) {
  // 3.14159 takes seven characters, so four cannot hold it.
  char buf[4];
  EXPECT_EQ(PortableFloatToChars(buf, buf + sizeof buf, 3.14159f).ec, std::errc::value_too_large);
}

template <class T>
void ExpectReadsAsStandard(const std::string& text) {
  // Both start from the same value: a text such as "x" stores nothing, so both must still hold 42
  // afterwards.
  T mine = 42, theirs = 42;
  const char* first = text.data();
  const char* last = first + text.size();
  const auto a = PortableFloatFromChars(first, last, mine);
  const auto b = std::from_chars(first, last, theirs);
  EXPECT_EQ(a.ec, b.ec) << text;
  EXPECT_EQ(a.ptr - first, b.ptr - first) << text;
  // NaNs may differ in their bits, so here only being NaN counts. Other values are compared by
  // bits, because == would take -0 for 0.
  if (std::isnan(theirs)) {
    EXPECT_TRUE(std::isnan(mine)) << text;
  } else {
    using Bits = std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>;
    EXPECT_EQ(std::bit_cast<Bits>(mine), std::bit_cast<Bits>(theirs)) << text;
  }
}

TEST(FloatText, ReadsAsTheStandardLibrary) {
  // Each text is read as both types because their limits differ: 1e39 overflows float but not
  // double. 340282356779733661637539395458142568448 lies exactly halfway between the largest float
  // and 2^128, so it tests the rounding at that limit. Texts with a tail test where reading stops:
  // "1e+" reads as 1, with ptr just after that digit.
  const char* table[] = {"0",
                         "-0",
                         "1",
                         "1.5",
                         ".5",
                         "5.",
                         "-.5",
                         "0.1",
                         "3.9",
                         "1e10",
                         "1E-10",
                         "1e",
                         "1e+",
                         "1.5e3x",
                         "12abc",
                         "",
                         "-",
                         "+1",
                         " 1",
                         ".",
                         "x",
                         "0x1p3",
                         "inf",
                         "-Infinity",
                         "infinit",
                         "nan",
                         "nan(123)",
                         "nan(",
                         "1e39",
                         "-1e39",
                         "1e-50",
                         "1e-46",
                         "1.4e-45",
                         "1e400",
                         "1e-400",
                         "0e999",
                         "0.0000000000000000000000000000000000000000000001",
                         "3.4028236e38",
                         "340282356779733661637539395458142568448",
                         "123456789012345678901234567890",
                         "0.1000000000000000055511151231257827021181583404541015625"};
  for (const char* text : table) {
    ExpectReadsAsStandard<float>(text);
    ExpectReadsAsStandard<double>(text);
  }
  // Every float's own shortest text reads back to the same float.
  std::mt19937 gen(11);
  for (int i = 0; i < 50000; ++i) {
    const float v = std::bit_cast<float>(static_cast<uint32_t>(gen()));
    if (!std::isfinite(v)) continue;
    ExpectReadsAsStandard<float>(Written(v, false));
  }
}

}  // namespace
}  // namespace mk
