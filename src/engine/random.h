#pragma once
// The game's only source of randomness. Tests script it: queued values are handed out
// first, in order, so every branch of a rule can be reached.
#include <cstddef>
#include <cstdint>
#include <deque>

namespace mk {

class Random {
 public:
  explicit Random(uint64_t seed = 0x6d75726b686f6c64ULL);

  void Seed(uint64_t seed);

  // a <= r < b. With b <= a the result is a.
  int32_t RandInt(int32_t a, int32_t b);
  // a <= r <= b, both ends included.
  float RandFloat(float a, float b);

  // Queue exact results for the next calls (an int result for RandInt, a float result for
  // RandFloat). A queued value outside the requested range throws std::logic_error: the
  // script no longer matches the rule it drives.
  void Script(std::initializer_list<double> values);
  void ScriptValue(double v);
  size_t ScriptedLeft() const { return script_.size(); }
  void ClearScript() { script_.clear(); }

  uint64_t NextU64();

 private:
  uint64_t s_[4];
  std::deque<double> script_;
};

}  // namespace mk
