/*
 * Works out the easing curves that need powers, bounces or an overshoot, and turns eases into
 * names and back. EvaluateEase clamps t and answers the simpler curves itself, then hands the
 * others to EvaluateCurve, which relies on that clamp. The in-out curves here squeeze an in curve
 * into the first half and an out curve into the second, meeting at 0.5.
 */
#include "runtime/tween/Ease.h"

#include <array>
#include <cmath>
#include <numbers>

namespace devour {

namespace {

constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;
constexpr float kElasticPeriod = 0.3f;
constexpr float kPi = std::numbers::pi_v<float>;

// Four parabolas of equal steepness, each reaching 1 where the next begins. The shift centres a
// parabola on its low point and the added constant is its height there: t = 0.5 falls in the
// second and gives about 0.0156 + 0.75 = 0.766.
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

// Elastic with amplitude 1: the phase shift is a quarter period.
float OutElastic(float t) {
    // The ends are returned exactly; at t = 1 the formula alone would give about 1.0005.
    if (t <= 0 || t >= 1) return t <= 0 ? 0.0f : 1.0f;
    const float s = kElasticPeriod / 4;
    return std::pow(2.0f, -10 * t) * std::sin((t - s) * (2 * kPi) / kElasticPeriod) + 1;
}

float InElastic(float t) {
    if (t <= 0 || t >= 1) return t <= 0 ? 0.0f : 1.0f;
    const float s = kElasticPeriod / 4;
    const float u = t - 1;
    return -(std::pow(2.0f, 10 * u) * std::sin((u - s) * (2 * kPi) / kElasticPeriod));
}

float InOutElastic(float t) {
    if (t <= 0 || t >= 1) return t <= 0 ? 0.0f : 1.0f;
    const float period = kElasticPeriod * 1.5f;  // the usual in-out period: 0.3 x 1.5 over [0, 1]
    const float s = period / 4;
    // u runs from -1 to 1. At u = 0 the sine is -1, so both formulas give 0.5 and the halves join.
    const float u = 2 * t - 1;
    if (u < 0) return -0.5f * std::pow(2.0f, 10 * u) * std::sin((u - s) * (2 * kPi) / period);
    return 0.5f * std::pow(2.0f, -10 * u) * std::sin((u - s) * (2 * kPi) / period) + 1;
}

// The name at index i must belong to the enumerator of value i, because ParseEase and EaseName
// only cast between the two.
constexpr std::array<std::string_view, 23> kNames = {
    "Default",    "Linear",       "InQuad",   "OutQuad",   "InOutQuad",   "InCubic",
    "OutCubic",   "InOutCubic",   "InSine",   "OutSine",   "InOutSine",   "InExpo",
    "OutExpo",    "InOutExpo",    "InBack",   "OutBack",   "InOutBack",   "InElastic",
    "OutElastic", "InOutElastic", "InBounce", "OutBounce", "InOutBounce",
};

}  // namespace

float EvaluateCurve(Ease ease, float t) {
    switch (ease) {
        case Ease::InExpo:
            // Without the guard the curve would start at 2^-10, about 0.001, instead of 0.
            return t <= 0 ? 0.0f : std::pow(2.0f, 10 * (t - 1));
        case Ease::OutExpo:
            return t >= 1 ? 1.0f : 1 - std::pow(2.0f, -10 * t);
        case Ease::InOutExpo:
            if (t <= 0 || t >= 1) return t;
            return t < 0.5f ? 0.5f * std::pow(2.0f, 20 * t - 10)
                            : 1 - 0.5f * std::pow(2.0f, -20 * t + 10);
        case Ease::InBack:
            // Dips below 0 before rising: t = 0.5 gives 0.25 x (1.35079 - 1.70158), about -0.088.
            return t * t * ((kBack + 1) * t - kBack);
        case Ease::OutBack: {
            const float u = t - 1;
            return u * u * ((kBack + 1) * u + kBack) + 1;
        }
        case Ease::InOutBack: {
            float u = 2 * t;
            if (u < 1) return 0.5f * (u * u * ((kBackInOut + 1) * u - kBackInOut));
            u -= 2;
            return 0.5f * (u * u * ((kBackInOut + 1) * u + kBackInOut) + 2);
        }
        case Ease::InElastic:
            return InElastic(t);
        case Ease::OutElastic:
            return OutElastic(t);
        case Ease::InOutElastic:
            return InOutElastic(t);
        case Ease::InBounce:
            return 1 - OutBounce(1 - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? 0.5f * (1 - OutBounce(1 - 2 * t))
                            : 0.5f * OutBounce(2 * t - 1) + 0.5f;
        default:
            return EvaluateEase(ease, t);  // the inline ones
    }
}

std::optional<Ease> ParseEase(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<Ease>(i);
    return std::nullopt;
}

std::string_view EaseName(Ease ease) {
    const auto i = static_cast<size_t>(ease);
    // A value outside the table reads as "Linear" instead of indexing past its end.
    return i < kNames.size() ? kNames[i] : std::string_view("Linear");
}

}  // namespace devour
