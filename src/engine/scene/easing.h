#pragma once
// Easing functions for tweens (t from 0 to 1; back and elastic overshoot) and a keyed curve.
#include <string_view>
#include <vector>

namespace mk {

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InExpo,
  OutExpo,
  InOutExpo,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

float ApplyEase(Ease ease, float t);
// "linear", "outExpo", "inOutBack"...; false for an unknown name (layout files use these).
bool ParseEase(std::string_view name, Ease& out);

// A curve through keys (time, value) with in and out slopes, evaluated with cubic Hermite
// segments; outside the keys it holds the first or last value.
struct CurveKey {
  float time = 0, value = 0, inTangent = 0, outTangent = 0;
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<CurveKey> keys);
  float Evaluate(float t) const;
  const std::vector<CurveKey>& keys() const { return keys_; }
  bool empty() const { return keys_.empty(); }

 private:
  std::vector<CurveKey> keys_;
};

}  // namespace mk
