/*
 * Computes easing progress and converts eases to and from their names. Evaluate picks the formula
 * by ease and rescales its own copy of t as it goes, so later lines of a case see the shifted
 * value. Bounce and Elastic lean on the helpers above it; nothing is stored between calls.
 * EaseFromName walks kAllEases and compares against EaseName, so a new ease needs an entry in the
 * enum, in that table and in both switches.
 */
#include "platform/tween/Ease.h"

#include <cctype>
#include <cmath>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kHalfPi = kPi * 0.5f;
constexpr float kTwoPi = kPi * 2.0f;

// Four parabolas of equal steepness, each shifted to its own lowest point and lifted so that
// neighbours meet at 1. At t = 1/2.75 the first gives 7.5625 / 2.75² = 1, and the second gives
// 0.25 + 0.75 = 1.
float BounceOut(float t) {
  if (t < 1.0f / 2.75f) return 7.5625f * t * t;
  if (t < 2.0f / 2.75f) {
    t -= 1.5f / 2.75f;
    return 7.5625f * t * t + 0.75f;
  }
  if (t < 2.5f / 2.75f) {
    t -= 2.25f / 2.75f;
    return 7.5625f * t * t + 0.9375f;
  }
  t -= 2.625f / 2.75f;
  return 7.5625f * t * t + 0.984375f;
}

// BounceOut turned round in time and value, so the small bounces come first.
float BounceIn(float t) {
  return 1.0f - BounceOut(1.0f - t);
}

// Phase shift of the elastic sine. An amplitude below 1 cannot reach the end value, so it is
// raised to 1 with a quarter-period shift, as Penner's original does.
float ElasticShift(float& amplitude, float period) {
  if (amplitude < 1.0f) {
    // The amplitude is a reference: the caller must multiply by the raised value too, or the curve
    // would miss its end.
    amplitude = 1.0f;
    return period / 4.0f;
  }
  // Chosen so that amplitude * sin(shift * 2π / period) is 1, which cancels the offset at the
  // curve's far end. Amplitude 1 gives asin(1) = π/2, again a quarter period.
  return period / kTwoPi * std::asin(1.0f / amplitude);
}

}  // namespace

// t is not clamped: InCirc above 1, for one, takes the root of a negative number and gives NaN.
// Only Back and Elastic read `a`, and only Elastic reads `period`.
float Evaluate(Ease ease, float t, float a, float period) {
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1.0f - std::cos(t * kHalfPi);
    case Ease::OutSine:
      return std::sin(t * kHalfPi);
    case Ease::InOutSine:
      return -0.5f * (std::cos(kPi * t) - 1.0f);
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return -t * (t - 2.0f);
    case Ease::InOutQuad:
      // Doubling t gives each half its own 0..1 run. For t = 0.75: 1.5, then 0.5, and the result
      // is -0.5 * (-0.75 - 1) = 0.875.
      t *= 2.0f;
      if (t < 1.0f) return 0.5f * t * t;
      t -= 1.0f;
      return -0.5f * (t * (t - 2.0f) - 1.0f);
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic:
      // t now runs from -1 to 0. An odd power keeps the sign, so 1 is added; the even power in
      // OutQuart has to be negated instead.
      t -= 1.0f;
      return t * t * t + 1.0f;
    case Ease::InOutCubic:
      t *= 2.0f;
      if (t < 1.0f) return 0.5f * t * t * t;
      t -= 2.0f;
      return 0.5f * (t * t * t + 2.0f);
    case Ease::InQuart:
      return t * t * t * t;
    case Ease::OutQuart:
      t -= 1.0f;
      return -(t * t * t * t - 1.0f);
    case Ease::InOutQuart:
      t *= 2.0f;
      if (t < 1.0f) return 0.5f * t * t * t * t;
      t -= 2.0f;
      return -0.5f * (t * t * t * t - 2.0f);
    case Ease::InQuint:
      return t * t * t * t * t;
    case Ease::OutQuint:
      t -= 1.0f;
      return t * t * t * t * t + 1.0f;
    case Ease::InOutQuint:
      t *= 2.0f;
      if (t < 1.0f) return 0.5f * t * t * t * t * t;
      t -= 2.0f;
      return 0.5f * (t * t * t * t * t + 2.0f);
    case Ease::InExpo:
      // The power alone would give 2^-10, about 0.001, at t = 0, so the end point is returned
      // exactly.
      return t == 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f));
    case Ease::OutExpo:
      return t == 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
    case Ease::InOutExpo:
      if (t == 0.0f) return 0.0f;
      if (t == 1.0f) return 1.0f;
      t *= 2.0f;
      if (t < 1.0f) return 0.5f * std::pow(2.0f, 10.0f * (t - 1.0f));
      t -= 1.0f;
      return 0.5f * (2.0f - std::pow(2.0f, -10.0f * t));
    case Ease::InCirc:
      return -(std::sqrt(1.0f - t * t) - 1.0f);
    case Ease::OutCirc:
      t -= 1.0f;
      return std::sqrt(1.0f - t * t);
    case Ease::InOutCirc:
      t *= 2.0f;
      if (t < 1.0f) return -0.5f * (std::sqrt(1.0f - t * t) - 1.0f);
      t -= 2.0f;
      return 0.5f * (std::sqrt(1.0f - t * t) + 1.0f);
    case Ease::InElastic: {
      if (t == 0.0f) return 0.0f;
      if (t == 1.0f) return 1.0f;
      // Zero selects the default, which also keeps the division by p below valid.
      const float p = period == 0.0f ? 0.3f : period;
      const float s = ElasticShift(a, p);
      t -= 1.0f;
      return -(a * std::pow(2.0f, 10.0f * t) * std::sin((t - s) * kTwoPi / p));
    }
    case Ease::OutElastic: {
      if (t == 0.0f) return 0.0f;
      if (t == 1.0f) return 1.0f;
      const float p = period == 0.0f ? 0.3f : period;
      const float s = ElasticShift(a, p);
      return a * std::pow(2.0f, -10.0f * t) * std::sin((t - s) * kTwoPi / p) + 1.0f;
    }
    case Ease::InOutElastic: {
      if (t == 0.0f) return 0.0f;
      t *= 2.0f;
      // t is already doubled, so the end is 2 here, not 1.
      if (t == 2.0f) return 1.0f;
      const float p = period == 0.0f ? 0.3f * 1.5f : period;
      const float s = ElasticShift(a, p);
      t -= 1.0f;
      // Both halves give 0.5 where they meet at t = 0, because the shifted sine times a is -1
      // there.
      if (t < 0.0f) return -0.5f * (a * std::pow(2.0f, 10.0f * t) * std::sin((t - s) * kTwoPi / p));
      return a * std::pow(2.0f, -10.0f * t) * std::sin((t - s) * kTwoPi / p) * 0.5f + 1.0f;
    }
    case Ease::InBack:
      // Negative until t = a / (a + 1), about 0.63 with the default overshoot: that is the pull
      // back.
      return t * t * ((a + 1.0f) * t - a);
    case Ease::OutBack:
      t -= 1.0f;
      return t * t * ((a + 1.0f) * t + a) + 1.0f;
    case Ease::InOutBack: {
      // Each half is drawn at half height, so a larger overshoot keeps the dip near 0.1 for the
      // default, as in InBack.
      const float s = a * 1.525f;
      t *= 2.0f;
      if (t < 1.0f) return 0.5f * (t * t * ((s + 1.0f) * t - s));
      t -= 2.0f;
      return 0.5f * (t * t * ((s + 1.0f) * t + s) + 2.0f);
    }
    case Ease::InBounce:
      return BounceIn(t);
    case Ease::OutBounce:
      return BounceOut(t);
    case Ease::InOutBounce:
      if (t < 0.5f) return BounceIn(t * 2.0f) * 0.5f;
      return BounceOut(t * 2.0f - 1.0f) * 0.5f + 0.5f;
  }
  // Reached only by a value outside the enum, which is treated as linear.
  return t;
}

const char* EaseName(Ease ease) {
  switch (ease) {
    case Ease::Linear:
      return "Linear";
    case Ease::InSine:
      return "InSine";
    case Ease::OutSine:
      return "OutSine";
    case Ease::InOutSine:
      return "InOutSine";
    case Ease::InQuad:
      return "InQuad";
    case Ease::OutQuad:
      return "OutQuad";
    case Ease::InOutQuad:
      return "InOutQuad";
    case Ease::InCubic:
      return "InCubic";
    case Ease::OutCubic:
      return "OutCubic";
    case Ease::InOutCubic:
      return "InOutCubic";
    case Ease::InQuart:
      return "InQuart";
    case Ease::OutQuart:
      return "OutQuart";
    case Ease::InOutQuart:
      return "InOutQuart";
    case Ease::InQuint:
      return "InQuint";
    case Ease::OutQuint:
      return "OutQuint";
    case Ease::InOutQuint:
      return "InOutQuint";
    case Ease::InExpo:
      return "InExpo";
    case Ease::OutExpo:
      return "OutExpo";
    case Ease::InOutExpo:
      return "InOutExpo";
    case Ease::InCirc:
      return "InCirc";
    case Ease::OutCirc:
      return "OutCirc";
    case Ease::InOutCirc:
      return "InOutCirc";
    case Ease::InElastic:
      return "InElastic";
    case Ease::OutElastic:
      return "OutElastic";
    case Ease::InOutElastic:
      return "InOutElastic";
    case Ease::InBack:
      return "InBack";
    case Ease::OutBack:
      return "OutBack";
    case Ease::InOutBack:
      return "InOutBack";
    case Ease::InBounce:
      return "InBounce";
    case Ease::OutBounce:
      return "OutBounce";
    case Ease::InOutBounce:
      return "InOutBounce";
  }
  return "Linear";
}

std::optional<Ease> EaseFromName(std::string_view name) {
  for (Ease ease : kAllEases) {
    const std::string_view candidate = EaseName(ease);
    // Equal lengths keep candidate[i] in range below and stop a prefix such as "In" from matching.
    if (candidate.size() != name.size()) continue;
    bool same = true;
    for (size_t i = 0; i < name.size() && same; ++i) {
      // tolower is undefined for negative values, which a plain char may hold, hence the casts.
      same = std::tolower(static_cast<unsigned char>(name[i])) ==
             std::tolower(static_cast<unsigned char>(candidate[i]));
    }
    if (same) return ease;
  }
  return std::nullopt;
}

}  // namespace engine
