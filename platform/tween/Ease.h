#pragma once
// Eases: Penner's easing equations as the tweening library the game was tuned with evaluates
// them (Back overshoot 1.70158, the same value doubling as the Elastic amplitude, Elastic period
// 0.3). They map a normalised time t in [0, 1] to progress, 0 at t = 0 and 1 at t = 1 (Back and
// Elastic leave [0, 1] in between). Usable on their own, without any tween.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

enum class Ease : uint8_t {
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
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InElastic,
  OutElastic,
  InOutElastic,
  InBack,
  OutBack,
  InOutBack,
  InBounce,
  OutBounce,
  InOutBounce,
};

inline constexpr Ease kDefaultEase = Ease::OutQuad;
// Back's overshoot and Elastic's amplitude share one parameter, as in the library.
inline constexpr float kDefaultOvershoot = 1.70158f;

// Every ease in declaration order (ease pickers, tests).
inline constexpr std::array<Ease, 31> kAllEases = {
    Ease::Linear,      Ease::InSine,    Ease::OutSine,    Ease::InOutSine,  Ease::InQuad,
    Ease::OutQuad,     Ease::InOutQuad, Ease::InCubic,    Ease::OutCubic,   Ease::InOutCubic,
    Ease::InQuart,     Ease::OutQuart,  Ease::InOutQuart, Ease::InQuint,    Ease::OutQuint,
    Ease::InOutQuint,  Ease::InExpo,    Ease::OutExpo,    Ease::InOutExpo,  Ease::InCirc,
    Ease::OutCirc,     Ease::InOutCirc, Ease::InElastic,  Ease::OutElastic, Ease::InOutElastic,
    Ease::InBack,      Ease::OutBack,   Ease::InOutBack,  Ease::InBounce,   Ease::OutBounce,
    Ease::InOutBounce,
};

// Progress at normalised time `t` (0..1). `overshootOrAmplitude` is Back's overshoot or
// Elastic's amplitude; `period` is Elastic's period (0 = the ease's default).
float Evaluate(Ease ease, float t, float overshootOrAmplitude = kDefaultOvershoot,
               float period = 0.0f);

// "OutQuad" etc.; matching ignores letter case. Unknown names give nothing.
std::optional<Ease> EaseFromName(std::string_view name);
const char* EaseName(Ease ease);

}  // namespace engine
