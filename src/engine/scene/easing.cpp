/*
 * Turns tween progress into eased values and samples keyed curves. ParseEase maps a text name to a
 * choice of curve, and ApplyEase computes that curve at progress t by a closed formula, with one
 * helper behind its three bounce cases; neither keeps state. AnimationCurve stands apart: its
 * constructor sorts the keys once, and Evaluate relies on that order to find the segment around t.
 */
#include "engine/scene/easing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace mk {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// Sets the overshoot of the back curves: InBack dips to about -0.1 near t = 0.42, and OutBack
// mirrors it with a peak of about 1.1.
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;

// Four parabolas of equal steepness, each shifted so that neighbours meet at 1. At t = 1/2.75 the
// first gives 7.5625 * t * t = 1, and the second starts at 0.25 + 0.75 = 1. Changing one constant
// alone makes the curve jump.
float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

}  // namespace

// t is not clamped here, so most formulas extrapolate: Linear at 1.2 gives 1.2.
float ApplyEase(Ease ease, float t) {
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine:
      return std::sin(t * kPi / 2);
    case Ease::InOutSine:
      return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad:
      // The second half is the first one mirrored, and both give 0.5 at the middle. At t = 0.75
      // the result is 1 - 0.25 / 2 = 0.875.
      return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic:
      return 1 - std::pow(1 - t, 3.0f);
    case Ease::InOutCubic:
      return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
    case Ease::InQuart:
      return t * t * t * t;
    case Ease::OutQuart:
      return 1 - std::pow(1 - t, 4.0f);
    case Ease::InOutQuart:
      return t < 0.5f ? 8 * t * t * t * t : 1 - std::pow(-2 * t + 2, 4.0f) / 2;
    case Ease::InExpo:
      // The power alone would give 2^-10, about 0.001, at t = 0, so the start is pinned to exactly
      // 0.
      return t <= 0 ? 0 : std::pow(2.0f, 10 * t - 10);
    case Ease::OutExpo:
      return t >= 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
    case Ease::InOutExpo:
      if (t <= 0) return 0;
      if (t >= 1) return 1;
      return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
    case Ease::InBack:
      return (kBack + 1) * t * t * t - kBack * t * t;
    case Ease::OutBack: {
      const float u = t - 1;
      return 1 + (kBack + 1) * u * u * u + kBack * u * u;
    }
    case Ease::InOutBack:
      return t < 0.5f
                 ? (std::pow(2 * t, 2.0f) * ((kBackInOut + 1) * 2 * t - kBackInOut)) / 2
                 : (std::pow(2 * t - 2, 2.0f) * ((kBackInOut + 1) * (t * 2 - 2) + kBackInOut) + 2) /
                       2;
    case Ease::InElastic:
      // The ends are pinned because the decaying sine leaves a small residue at the far end.
      if (t <= 0) return 0;
      if (t >= 1) return 1;
      return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * (2 * kPi / 3));
    case Ease::OutElastic:
      if (t <= 0) return 0;
      if (t >= 1) return 1;
      return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * (2 * kPi / 3)) + 1;
    case Ease::InOutElastic: {
      if (t <= 0) return 0;
      if (t >= 1) return 1;
      const float c = 2 * kPi / 4.5f;
      return t < 0.5f ? -(std::pow(2.0f, 20 * t - 10) * std::sin((20 * t - 11.125f) * c)) / 2
                      : (std::pow(2.0f, -20 * t + 10) * std::sin((20 * t - 11.125f) * c)) / 2 + 1;
    }
    case Ease::InBounce:
      // Flips both progress and result, so the small bounces come first.
      return 1 - OutBounce(1 - t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
  }
  // Reached only by a value that matches no enumerator; it then acts as linear.
  return t;
}

// Exact, case-sensitive match. On failure out keeps its old value, so a caller's default survives.
// A new enumerator needs a row here before text can name it.
bool ParseEase(std::string_view name, Ease& out) {
  static constexpr std::pair<std::string_view, Ease> kNames[] = {
      {"linear", Ease::Linear},           {"inSine", Ease::InSine},
      {"outSine", Ease::OutSine},         {"inOutSine", Ease::InOutSine},
      {"inQuad", Ease::InQuad},           {"outQuad", Ease::OutQuad},
      {"inOutQuad", Ease::InOutQuad},     {"inCubic", Ease::InCubic},
      {"outCubic", Ease::OutCubic},       {"inOutCubic", Ease::InOutCubic},
      {"inQuart", Ease::InQuart},         {"outQuart", Ease::OutQuart},
      {"inOutQuart", Ease::InOutQuart},   {"inExpo", Ease::InExpo},
      {"outExpo", Ease::OutExpo},         {"inOutExpo", Ease::InOutExpo},
      {"inBack", Ease::InBack},           {"outBack", Ease::OutBack},
      {"inOutBack", Ease::InOutBack},     {"inElastic", Ease::InElastic},
      {"outElastic", Ease::OutElastic},   {"inOutElastic", Ease::InOutElastic},
      {"inBounce", Ease::InBounce},       {"outBounce", Ease::OutBounce},
      {"inOutBounce", Ease::InOutBounce},
  };
  for (auto& [n, e] : kNames) {
    if (n == name) {
      out = e;
      return true;
    }
  }
  return false;
}

AnimationCurve::AnimationCurve(std::vector<CurveKey> keys) : keys_(std::move(keys)) {
  // std::sort is not stable, so keys with equal times may end up in either order.
  std::sort(keys_.begin(), keys_.end(),
            [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
}

float AnimationCurve::Evaluate(float t) const {
  // A curve without keys acts as the identity.
  if (keys_.empty()) return t;
  if (t <= keys_.front().time) return keys_.front().value;
  if (t >= keys_.back().time) return keys_.back().value;
  // A numeric t that passes both checks lies strictly between the first and last times, so there
  // are at least two keys and the search stops by the last one.
  size_t i = 1;
  while (keys_[i].time < t) ++i;
  const CurveKey& a = keys_[i - 1];
  const CurveKey& b = keys_[i];
  const float span = b.time - a.time;
  if (span <= 0) return b.value;
  const float u = (t - a.time) / span;
  const float u2 = u * u, u3 = u2 * u;
  // Cubic Hermite weights. The slopes are per unit of time while u runs from 0 to 1, hence the
  // factor span below. Keys (0, 0) and (2, 10) with flat slopes give u = 0.5 and h01 = 0.5 at t =
  // 1, so the value is 5.
  const float h00 = 2 * u3 - 3 * u2 + 1;
  const float h10 = u3 - 2 * u2 + u;
  const float h01 = -2 * u3 + 3 * u2;
  const float h11 = u3 - u2;
  return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

}  // namespace mk
