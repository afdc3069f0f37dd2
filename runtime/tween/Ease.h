#pragma once
// Easing curves: map a tween's linear progress t in [0, 1] to the eased progress.
//
//   float k = EvaluateEase(Ease::OutBack, 0.5f);
//
// `Ease::Default` stands for the library's default ease, which is OutQuad (kDefaultEase) unless
// the TweenManager is told otherwise (SetDefaultEase). Back curves overshoot with 1.70158,
// elastic ones use a period of 0.3 and amplitude 1; both may leave [0, 1] between the ends.
#include <cstdint>
#include <optional>
#include <string_view>

namespace devour {

enum class Ease : uint8_t {
    Default,
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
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

// What Ease::Default means when nobody changed it.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// Eased progress at t (clamped to [0, 1]); Ease::Default evaluates as kDefaultEase.
float EvaluateEase(Ease ease, float t);
// "OutQuad" -> Ease::OutQuad; "Default" is accepted too. Unknown names give nothing.
std::optional<Ease> ParseEase(std::string_view name);
std::string_view EaseName(Ease ease);

}  // namespace devour
