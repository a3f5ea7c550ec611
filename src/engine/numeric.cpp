#include "engine/numeric.h"

#include <cmath>
#include <limits>

namespace mk {
namespace {

template <class I, class F>
I Convert(F v) {
  constexpr I lo = std::numeric_limits<I>::min();
  constexpr I hi = std::numeric_limits<I>::max();
  if (std::isnan(v) || std::isinf(v)) return lo;
  F t = std::trunc(v);
  // Compare in long double so the bounds are exact for both widths.
  long double lt = static_cast<long double>(t);
  if (lt >= static_cast<long double>(hi)) return hi;
  if (lt <= static_cast<long double>(lo)) return lo;
  return static_cast<I>(lt);
}

}  // namespace

int32_t FloatToInt32(float v) { return Convert<int32_t>(v); }
int64_t FloatToInt64(float v) { return Convert<int64_t>(v); }
int32_t FloatToInt32(double v) { return Convert<int32_t>(v); }
int64_t FloatToInt64(double v) { return Convert<int64_t>(v); }

}  // namespace mk
