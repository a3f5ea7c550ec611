#pragma once
// The one place where floats become integers: truncate toward zero, saturate at the
// ends of the target range; +infinity and NaN give the smallest value (the behaviour the
// balance tables were tuned against).
#include <cstdint>

namespace mk {

int32_t FloatToInt32(float v);
int64_t FloatToInt64(float v);
int32_t FloatToInt32(double v);
int64_t FloatToInt64(double v);

// 32-bit integer arithmetic that wraps like the original tables expect, without UB.
constexpr int32_t WrapAdd(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
constexpr int32_t WrapSub(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
constexpr int32_t WrapMul(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}
constexpr int64_t WrapAdd64(int64_t a, int64_t b) {
  return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b));
}
constexpr int64_t WrapMul64(int64_t a, int64_t b) {
  return static_cast<int64_t>(static_cast<uint64_t>(a) * static_cast<uint64_t>(b));
}

// 64-bit sums and differences that stop at the ends of the range (hit points and gold taken
// from a damaged record must not wrap around).
constexpr int64_t SatAdd64(int64_t a, int64_t b) {
  int64_t r = 0;
  if (__builtin_add_overflow(a, b, &r)) return b > 0 ? INT64_MAX : INT64_MIN;
  return r;
}
constexpr int64_t SatSub64(int64_t a, int64_t b) {
  int64_t r = 0;
  if (__builtin_sub_overflow(a, b, &r)) return b < 0 ? INT64_MAX : INT64_MIN;
  return r;
}

}  // namespace mk
