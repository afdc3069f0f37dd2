#pragma once
// Easing curves: map a tween's linear progress t in [0, 1] to the eased progress.
//
//   float k = EvaluateEase(Ease::OutBack, 0.5f);
//
// `Ease::Default` stands for the library's default ease, which is OutQuad (kDefaultEase) unless
// the TweenManager is told otherwise (SetDefaultEase). Back curves overshoot with 1.70158,
// elastic ones use a period of 0.3 and amplitude 1; both may leave [0, 1] between the ends.
#include <cmath>
#include <cstdint>
#include <numbers>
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
inline constexpr Ease kDefaultEase = Ease::OutQuad;  // EvaluateEase's Default case follows it

// The curves EvaluateEase does not work out inline, at t already in [0, 1].
float EvaluateCurve(Ease ease, float t);

// Eased progress at t (clamped to [0, 1]); Ease::Default evaluates as kDefaultEase. The
// polynomial and sine curves are inline: every running tween asks for one each frame.
inline float EvaluateEase(Ease ease, float t) {
    constexpr float kPi = std::numbers::pi_v<float>;
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::Default:  // kDefaultEase
        case Ease::OutQuad:
            return t * (2 - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            const float u = t - 1;
            return u * u * u + 1;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4 * t * t * t;
            const float u = 2 * t - 2;
            return 0.5f * u * u * u + 1;
        }
        case Ease::InSine:
            return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine:
            return std::sin(t * kPi / 2);
        case Ease::InOutSine:
            return -0.5f * (std::cos(kPi * t) - 1);
        default:
            return EvaluateCurve(ease, t);
    }
}
static_assert(kDefaultEase == Ease::OutQuad, "EvaluateEase works out Default as OutQuad");
// "OutQuad" -> Ease::OutQuad; "Default" is accepted too. Unknown names give nothing.
std::optional<Ease> ParseEase(std::string_view name);
std::string_view EaseName(Ease ease);

}  // namespace devour
